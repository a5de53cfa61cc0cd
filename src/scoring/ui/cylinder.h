// The scoring window Cylinder ("Score Cylinder based Task"): lists the
// pilot track files of the loaded task, works out the pilot from the file
// chosen, scores it with the method of the task type (the scan, then the
// result walk), shows the reasoning and the verdicts, lets the operator
// override a verdict and redo the result, and offers Accept, the problem
// report and the batch runs. The scoring itself is the engine's (scans,
// result walks, Accept, batch runs, cylinder_rules.h); the window reads its
// controls, calls it and shows what comes back.
//
// While a score, an Accept or a batch run goes on, the window stays
// responsive (message boxes, the pause and the transfers let it repaint)
// and its buttons, the file list and the check boxes stay disabled until
// it ends, so that no second run can start inside the first; the pause
// slider stays usable, to speed up or slow down a batch run.
#pragma once

#include "core/ui/qt_seams.h"
#include "core/ui/window_host.h"
#include "scoring/accept.h"
#include "scoring/batch.h"
#include "scoring/cylinder_rules.h"
#include "scoring/old_methods.h"
#include "scoring/result_walk.h"
#include "task_draw.h"

#include <QWidget>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;

namespace qv {

// What scoring reaches beyond the program state; a null link is not there
// (no RACE interface, no OziExplorer export installed).
struct Scoring_Links {
    Race_Hand_Off* race = nullptr;
    Ozi_Pin_File* ozi = nullptr;
    Race_Pilot_Data* race_pilot_data = nullptr;
};

class Cylinder : public QWidget, public Batch_Window {
    Q_OBJECT
  public:
    Cylinder(Window_Context& context, const Scoring_Links& links, QWidget* parent = nullptr);

    // False when the load step found no pilot-data folder: the window has
    // told the operator and is not to be shown.
    bool Loaded() const { return loaded_; }

    // The method-3 result walk over the score state as it stands, shown.
    void Show_Cyl3_Score();
    // The closest-line marks of the result shown, drawn again (exclusive-or:
    // a second drawing removes the line).
    void Draw_Closest_Line_to_next_TP();
    // The analysis list analist, which the zoom views' checks also write to.
    Message_List& Analysis() { return analysis_; }
    // The score shown was changed up to the cursor in the zoom view: it goes
    // to RACE by hand, so "Score Goal based Task" and Accept are off until
    // another pilot is chosen.
    void Scored_Up_To_Cursor();

    // Score_Window
    void Set_Caption(const std::string& caption) override;
    void Reset_Score_Display() override;

    // Batch_Window
    int File_Count() override;
    std::string File_Name(int index) override;
    void Select_File(int index) override;
    bool Score_Selected(Batch_Method method) override;
    void Show_Result() override;

    Scoring_Method Method() const { return Scoring_Method_; }
    // The result as last shown.
    const Walk_Display& Shown() const { return shown_; }

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // A window closed while a run waits (the task loader closes it) stays
    // until the run ends, then closes.
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    Window_Context& context_;
    Program_State& state_;
    Services& services_;
    Scoring_Links links_;
    Task_Map_Link map_;
    List_Widget_Message_List analysis_;
    Accept_Progress progress_;
    std::string folder_; // the file list's folder
    Walk_Display shown_;
    Scoring_Method Scoring_Method_ = Scoring_Method::None;
    bool loaded_ = true;
    // No score of the selected file is on screen (nothing scored yet since
    // the window opened, another file was chosen, or its track could not be
    // read): Accept stays disabled.
    bool no_score_ = true;
    // The file and pilot whose score is on screen; choosing that file again
    // (the load step's click on the one file listed) keeps it acceptable.
    std::string scored_file_;
    Integer scored_pilot_ = 0;
    // The file the selection steps last ran for, so that one choice runs
    // them once.
    std::optional<std::string> handled_file_;
    void Scored(const std::string& file);
    void Not_Scored();
    // A slider move made by the window itself (not the operator's).
    bool setting_slider_ = false;

    // Controls, by their given names.
    QListWidget* filPilot_ = nullptr;
    QCheckBox* aredo_ = nullptr;
    QCheckBox* ascore_ = nullptr;
    QCheckBox* EnableAutoRedo_ = nullptr;
    QSlider* Slider1_ = nullptr;
    QGroupBox* ptfr_ = nullptr;
    QLineEdit* pt_ = nullptr;
    QGroupBox* zoomfr_ = nullptr;
    QLineEdit* zoomval_ = nullptr;
    QCheckBox* multitrack_ = nullptr;
    QCheckBox* cft_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QPushButton* option3_ = nullptr;
    QPushButton* opnxc_ = nullptr;
    QListWidget* analist_ = nullptr;
    QListWidget* PilotData_ = nullptr;
    QListWidget* Cyl_List1_ = nullptr;
    QLabel* ceiling_ = nullptr;
    QLabel* speed_ = nullptr;
    QCheckBox* tocheck_ = nullptr;
    QCheckBox* sscheck_ = nullptr;
    std::array<QCheckBox*, 10> tpcheck_{};
    QCheckBox* goalcheck_ = nullptr;
    QCheckBox* goaltimecheck_ = nullptr;
    QPushButton* Redo_ = nullptr;
    QPushButton* Accept_ = nullptr;
    QPushButton* problem_ = nullptr;
    QPushButton* Cyl_Score_ = nullptr; // "Score Track  older code" (method 1)
    QPushButton* CylScore2_ = nullptr; // "Score Track old code" (method 2)

    // The old scoring methods' buttons sit in this area of the window; the
    // load step hides and disables them, a file selection disables them and
    // "Problem?" shows and enables them for a goal task.
    QWidget* old_methods_area_ = nullptr;
    std::vector<QPushButton*> old_method_buttons_;

    // While busy_ is above 0 the controls stay disabled; what the run
    // enables or disables is kept here and takes effect when it ends.
    int busy_ = 0;
    bool close_when_done_ = false;
    void Close_After_Run();
    std::map<QWidget*, bool> wanted_enabled_;
    class Busy;
    void Enable(QWidget* control, bool enabled);
    std::vector<QWidget*> Busy_Controls() const;

    void Make_Controls();
    void Form_Load();
    void Set_Scoring_Buttons();
    void Show_Verdict_Controls(const Walk_Display& display);
    void Show_Walk(const Walk_Display& display);
    QCheckBox* Verdict_Control(Verdict_Kind kind, Integer number) const;
    std::optional<std::string> Selected_File() const;
    std::string Pilot_Caption() const;
    void Take_Focus();
    void Update_Accept();
    void Show_Pause_Controls(bool shown);
    bool Ask_For_File();
    bool Score_Track();
    // The old methods: scans the selected file with the method last chosen
    // and shows the old result display (a batch run has already taken the
    // pilot number from the file name).
    bool Score_Old_Track(bool batch);
    void Show_Old_Score();
    void Old_Method_Click(Scoring_Method method);
    void Report_Unreadable(const std::string& file);

    // Event handlers
    void filPilot_Click();
    void option3_Click();
    void opnxc_Click();
    void Cyl_Score_Click();
    void CylScore2_Click();
    void Redo_Click();
    void Accept_Click();
    void problem_Click();
    void aredo_Click(bool ticked);
    void ascore_Click(bool ticked);
    void EnableAutoRedo_Click(bool ticked);
    void multitrack_Click(bool ticked);
    void cft_Click(bool ticked);
    void Check1_Click(bool ticked);
    void tocheck_Click(bool ticked);
    void sscheck_Click(bool ticked);
    void tpcheck_Click(int index, bool ticked);
    void goalcheck_Click(bool ticked);
    void goaltimecheck_Click(bool ticked);
    void pt_Change(const QString& text);
    void Slider1_Click(int position);
    void zoomval_Change(const QString& text);
    // After an operator's override the result is out of date until it is
    // redone.
    void Verdict_Overridden();
};

} // namespace qv
