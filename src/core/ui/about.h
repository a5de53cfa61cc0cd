// About: the program's title, version, description and legal notice, and
// the button that starts the system information tool. The only modal
// window; Enter, Esc and a double-click on its background close it.
#pragma once

#include "window_host.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace qv {

class About : public QDialog {
    Q_OBJECT
  public:
    explicit About(Window_Context& context, QWidget* parent = nullptr);
    // The caller's icon, for the window and its picture box.
    void Set_Icon(const QIcon& icon);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    QLabel* picIcon_;
};

} // namespace qv
