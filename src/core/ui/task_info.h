// Task_Info: the listing of the loaded task, with the button that opens
// the task map.
#pragma once

#include "window_host.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace qv {

class Task_Info : public QWidget {
    Q_OBJECT
  public:
    explicit Task_Info(Window_Context& context, QWidget* parent = nullptr);
    // Shows the listing's caption and lines again.
    void Refresh();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void DrawTask_Click();

    Window_Context& context_;
    QListWidget* lst_;
    QPushButton* DrawTask_;
};

} // namespace qv
