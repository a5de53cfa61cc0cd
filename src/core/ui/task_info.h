// Task_Info: the listing of the loaded task, with the button that opens
// the task map.
#pragma once

#include "window_host.h"

#include <QWidget>

class QListWidget;
class QPushButton;

namespace qv {

struct Core_Window_Data;

class Task_Info : public QWidget {
    Q_OBJECT
  public:
    Task_Info(Window_Context& context, Core_Window_Data& data, QWidget* parent = nullptr);
    // Shows the caption and lines of the data again.
    void Refresh();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void DrawTask_Click();

    Window_Context& context_;
    Core_Window_Data& data_;
    QListWidget* lst_;
    QPushButton* DrawTask_;
};

} // namespace qv
