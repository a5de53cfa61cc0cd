// The problem report window AddaProblem ("Problem?" in the scoring window):
// the operator's note on a doubtful track goes to the task's problem log,
// and from then on Accept refuses the pilot. A double-click closes it
// without writing.
#pragma once

#include "core/ui/window_host.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class AddaProblem : public QWidget {
    Q_OBJECT
  public:
    explicit AddaProblem(Window_Context& context, QWidget* parent = nullptr);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    Window_Context& context_;
    QLabel* Label1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QPushButton* Command1_ = nullptr;

    void Command1_Click();
};

} // namespace qv
