// The window AddaTP: one turnpoint typed by hand in degrees and decimal
// minutes is appended to the competition's turnpoint file.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "setup/task_editor_add_turnpoint.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace qv {

class AddaTP : public QWidget {
    Q_OBJECT
  public:
    // refill fills the task editor's waypoint grid again after an addition.
    AddaTP(const Program_State& state, Services& services, std::function<void()> refill,
           QWidget* parent = nullptr);

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    const Program_State& state_;
    Services& services_;
    std::function<void()> refill_;
    QLineEdit* txtid_ = nullptr;
    QLineEdit* txtdesc_ = nullptr;
    QLineEdit* txtns1_ = nullptr;
    QLineEdit* txtns2_ = nullptr;
    QLineEdit* txtns3_ = nullptr;
    QLineEdit* txtew1_ = nullptr;
    QLineEdit* txtew2_ = nullptr;
    QLineEdit* txtew3_ = nullptr;
    QLineEdit* txtalt_ = nullptr;
    QPushButton* Addit_ = nullptr;

    Add_Turnpoint_Boxes Boxes() const;
};

} // namespace qv
