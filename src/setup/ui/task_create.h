// The task editor window Task_Create: the turnpoint and task grids, the
// task-type, cylinder and time controls and the two saves. The rules live
// in Task_Editor_Model; the window hands each change of a control to it
// and shows the controls as the model leaves them.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "setup/setup_hooks.h"
#include "setup/task_editor_model.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <utility>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTableView;
class QTableWidget;
class QTimeEdit;
class QToolBar;

namespace qv {

class AddaTP;

class Task_Create : public QWidget {
    Q_OBJECT
  public:
    // Creating the window runs its opening (the grids are filled from disk).
    Task_Create(Program_State& state, Services& services, Setup_Hooks& hooks,
                QWidget* parent = nullptr);
    ~Task_Create() override;

    Task_Editor_Model& Model() { return model_; }
    // After a turnpoint was added: the waypoint grid read again.
    void Refill_Waypoint_Grid();
    // Shows every control as the model has it (after a change made to the
    // model from outside, such as the RACE task reader's rows).
    void Show_Model();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Program_State& state_;
    Services& services_;
    Task_Editor_Model model_;
    bool showing_ = false;                   // Show_Model is writing the controls
    bool toggled_ = false;                   // an option's rule ran on its toggle already
    std::pair<int, int> shown_edit_{-1, -1}; // the cell the in-place box covers

    QScrollArea* scroll_ = nullptr;
    QWidget* page_ = nullptr; // the controls, inside scroll_
    QToolBar* tbrMain_ = nullptr;
    QLabel* lbl1_ = nullptr;
    QTableWidget* wptsgrid_ = nullptr;
    QTableWidget* tskgrid_ = nullptr;
    QTableView* heads_ = nullptr;      // column 0 of tskgrid_, fixed in place
    QTableView* wpts_heads_ = nullptr; // column 0 of wptsgrid_, fixed in place
    QLineEdit* txtEdit_ = nullptr;
    QLineEdit* tday_ = nullptr;
    QLineEdit* tz_ = nullptr;
    QDateEdit* DTP1_ = nullptr;
    std::array<QTimeEdit*, Picker_Count> pickers_{};
    std::array<QRadioButton*, 5> type_options_{};
    QRadioButton* useCyl_ = nullptr;
    QRadioButton* optht_ = nullptr;
    QRadioButton* useCylgoal_ = nullptr;
    QRadioButton* usegoalline_ = nullptr;
    QRadioButton* ssoutside_ = nullptr;
    QRadioButton* ssinside_ = nullptr;
    QRadioButton* esoutside_ = nullptr;
    QRadioButton* esinside_ = nullptr;
    QRadioButton* r2g_ = nullptr;
    QRadioButton* elt_ = nullptr;
    QCheckBox* fssc_ = nullptr;
    QGroupBox* ssframe_ = nullptr;
    QGroupBox* esc_ = nullptr;
    QGroupBox* goalframe_ = nullptr;
    QGroupBox* SSOption_ = nullptr;
    QGroupBox* Frame2_ = nullptr;
    QPushButton* fromRace_ = nullptr;
    QPushButton* tsktimes_ = nullptr;
    QLabel* tskdir_ = nullptr;
    QPointer<AddaTP> addatp_;

    void Build();
    void Fit_To_Screen();
    QTableView* Build_Row_Heads(QTableWidget* grid, std::function<void(int row)> clicked);
    void Place_Row_Heads();
    QTimeEdit* Make_Picker(Picker picker, const char* tip, QWidget* parent);
    QRadioButton* Make_Option(QWidget* parent, const char* name, const char* caption,
                              const char* tip, std::function<void()> rule);
    void Run(const std::function<void()>& action); // a rule, then the controls shown
    void Show_Grids();
    void Show_Edit_Box();
    void Show_AddaTP();
};

} // namespace qv
