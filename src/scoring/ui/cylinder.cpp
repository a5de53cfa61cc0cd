/*
 * Runs the scoring window: the operator picks a track file, a scoring button scans it into the
 * shared Program_State, and Show_Walk lays out the result as verdict boxes, lines and map marks.
 * Ticking a verdict box changes the state, after which Redo works out the display again from it
 * without a new scan. Accept hands the score on, and is tied by scored_pilot_ and no_score_ to the
 * pilot it was made for. While a run goes on, a Busy object locks the main controls, and Enable,
 * closeEvent and event hold back changes, closing and deletion until it ends.
 */
#include "cylinder.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_id.h"
#include "core/text.h"
#include "scoring/best_pilot.h"
#include "scoring/score_file.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace qv {

namespace {

constexpr const char* CRLF = "\r\n";

// Twips (1/1440 inch) as pixels at 96 dots per inch.
int Pixels(double twips) {
    // 1440 / 96 = 15 twips make one pixel. The cast drops the fraction, so 4680 gives 312 and 4690
    // gives 312 as well.
    return static_cast<int>(twips / 15.0);
}

constexpr int Box_Width = 240;
constexpr int Box_Height = 20;

QCheckBox* Check_Box(QWidget* parent, const char* name, const char* caption,
                     const char* tip = nullptr) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    if (tip) box->setToolTip(QString::fromLatin1(tip));
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption, const char* tip) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromLatin1(tip));
    // Without auto-default a button does not become the default just by getting the focus;
    // Set_Scoring_Buttons and Show_Walk choose the default by hand.
    button->setAutoDefault(false);
    return button;
}

QListWidget* List(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

// A button's face colour.
void Set_Button_Colour(QPushButton* b, Long bgr) {
    // palette() gives a read-only reference, so a copy is changed and set back; the other colour
    // roles stay as they were.
    QPalette p = b->palette();
    p.setColor(QPalette::Button, Colour_Of(bgr));
    b->setPalette(p);
}

void Set_Text_Colour(QWidget* w, Long bgr) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Colour_Of(bgr));
    w->setPalette(p);
}

} // namespace

// Keeps the window's controls disabled while a run goes on; see Enable.
class Cylinder::Busy {
  public:
    explicit Busy(Cylinder& window) : w_(window) {
        // A nested guard does nothing but count. Recording again would note the controls as
        // disabled, since the outer guard has switched them off, and they would stay so after the
        // run.
        if (w_.busy_++ > 0) return;
        w_.setProperty(Busy_Property, true);
        for (QWidget* c : w_.Busy_Controls()) {
            // Noted before the control is switched off; Enable may overwrite the note while the
            // run goes on.
            w_.wanted_enabled_[c] = c->isEnabled();
            c->setEnabled(false);
        }
    }
    ~Busy() {
        if (--w_.busy_ > 0) return;
        w_.setProperty(Busy_Property, false);
        // The notes are taken out and cleared before they are applied, so nothing set off by
        // setEnabled meets the notes of a finished run. With busy_ at 0, Enable acts on a control
        // directly again.
        const auto wanted = std::move(w_.wanted_enabled_);
        w_.wanted_enabled_.clear();
        for (const auto& [control, enabled] : wanted)
            control->setEnabled(enabled);
        // Comes last, once the controls have their state back: the guard does not use the window
        // after asking it to close.
        if (w_.close_when_done_) w_.Close_After_Run();
    }
    // The destructor of a copy would lower busy_ without having raised it, and so end the run
    // early.
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

  private:
    Cylinder& w_;
};

Cylinder::Cylinder(Window_Context& context, const Scoring_Links& links, QWidget* parent)
    : QWidget(parent), context_(context), state_(context.state), services_(context.services),
      links_(links), map_(context.host) {
    setObjectName("Cylinder");
    setWindowTitle("Score Cylinder based Task");
    Make_Controls();
    // The qv:: prefix is needed because the member function of the same name hides the free one.
    qv::Reset_Score_Display(shown_);
    Form_Load();
}

void Cylinder::Make_Controls() {
    resize(760, 640);

    filPilot_ = List(this, "filPilot");
    filPilot_->setGeometry(0, 0, Box_Width, 130);
    // A mouse click makes the row current before it selects it, and keys
    // select it before making it current: only the selection change comes
    // after both, whichever way the file was chosen.
    connect(filPilot_, &QListWidget::itemSelectionChanged, this, [this] {
        // A change that ends on the file already handled is dropped, so the signal does not ask
        // for its pilot number again.
        if (Selected_File() != handled_file_) filPilot_Click();
    });

    option3_ = Button(this, "option3", "Score Goal based Task",
                      "Preferred way of scoring with most options. More flexible, caters for  "
                      "inside/outside Start of Speed Section and a TP before a SS");
    option3_->setGeometry(0, 135, Box_Width, 24);
    connect(option3_, &QPushButton::clicked, this, [this] { option3_Click(); });
    opnxc_ = Button(this, "opnxc", "Score this Track as an Open XC",
                    "Score an Open Cross Country task. ");
    opnxc_->setGeometry(0, 160, Box_Width, 24);
    connect(opnxc_, &QPushButton::clicked, this, [this] { opnxc_Click(); });

    old_methods_area_ = new QWidget(this);
    old_methods_area_->setObjectName("old_methods_area");
    old_methods_area_->setGeometry(0, 185, Box_Width, 50);
    auto* old_layout = new QVBoxLayout(old_methods_area_);
    old_layout->setContentsMargins(0, 0, 0, 0);
    old_layout->setSpacing(1);
    Cyl_Score_ = Button(old_methods_area_, "Cyl_Score", "Score Track  older code",
                        "SS must be immediately after TO, SS a turnpoint. Very fixed, inflexible "
                        "and first way of Cylinder scoring. Replaced by Method 3 scoring.");
    connect(Cyl_Score_, &QPushButton::clicked, this, [this] { Cyl_Score_Click(); });
    CylScore2_ = Button(old_methods_area_, "CylScore2", "Score Track old code",
                        "Does not check on correct sequence. Only checks if any trackpoint matches "
                        "any turnpoint. Old way of scoring. Allows for overruling the computer "
                        "score.  Do not use. Replaced by Method 3 scoring.");
    connect(CylScore2_, &QPushButton::clicked, this, [this] { CylScore2_Click(); });
    // Both buttons start disabled and are hidden by Form_Load; problem_Click brings them up for a
    // goal task. The vector lets the other methods treat them alike.
    for (QPushButton* b : {Cyl_Score_, CylScore2_}) {
        b->setEnabled(false);
        old_layout->addWidget(b);
        old_method_buttons_.push_back(b);
    }

    Redo_ = Button(this, "Redo", "Redo the Score",
                   "In case the score got changed, recalculate the values");
    Redo_->setGeometry(0, 238, 118, 24);
    connect(Redo_, &QPushButton::clicked, this, [this] { Redo_Click(); });
    Accept_ =
        Button(this, "Accept", "Accept this Score ?", "Press this button to accept this Score");
    Accept_->setGeometry(122, 238, 118, 24);
    connect(Accept_, &QPushButton::clicked, this, [this] { Accept_Click(); });
    problem_ = Button(this, "problem", "Problem?",
                      "In case you reckon there is a problem with this track, click here and we "
                      "keep a reminder in the problem.csv file ");
    problem_->setGeometry(0, 264, 118, 24);
    connect(problem_, &QPushButton::clicked, this, [this] { problem_Click(); });

    ceiling_ = new QLabel(this);
    ceiling_->setObjectName("ceiling");
    ceiling_->setGeometry(122, 264, 56, 24);
    speed_ = new QLabel(this);
    speed_->setObjectName("speed");
    speed_->setGeometry(180, 264, 60, 24);

    // The verdict boxes; each result places the ones it shows.
    tocheck_ = Check_Box(this, "tocheck", "Take off accepted");
    sscheck_ = Check_Box(this, "sscheck", "SS accepted");
    for (int i = 0; i < static_cast<int>(tpcheck_.size()); ++i) {
        const std::string name = "tpcheck(" + std::to_string(i) + ")";
        // Check_Box turns the characters into a QString of its own, so the local name may end with
        // this pass of the loop.
        tpcheck_[static_cast<size_t>(i)] = Check_Box(this, name.c_str(), "Turnpoint  accepted");
    }
    goalcheck_ = Check_Box(this, "goalcheck", "Goal accepted");
    goaltimecheck_ = Check_Box(this, "goaltimecheck", "Goal Time accepted");
    std::vector<QCheckBox*> verdicts{tocheck_, sscheck_, goalcheck_, goaltimecheck_};
    verdicts.insert(verdicts.end(), tpcheck_.begin(), tpcheck_.end());
    for (QCheckBox* box : verdicts) {
        // A starting place, 312 pixels down, until Show_Verdict_Controls moves the box to the Top
        // given by a result.
        box->setGeometry(0, Pixels(4680), Box_Width, Box_Height);
        // The box's back colour shows the verdict.
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
        box->hide();
    }
    // The verdict boxes answer the operator's clicks only.
    connect(tocheck_, &QCheckBox::clicked, this, [this](bool t) { tocheck_Click(t); });
    connect(sscheck_, &QCheckBox::clicked, this, [this](bool t) { sscheck_Click(t); });
    // Box 0 gets no handler: turnpoints count from 1, and Verdict_Control picks among 1 to 9.
    for (int i = 1; i < static_cast<int>(tpcheck_.size()); ++i)
        connect(tpcheck_[static_cast<size_t>(i)], &QCheckBox::clicked, this,
                [this, i](bool t) { tpcheck_Click(i, t); });
    connect(goalcheck_, &QCheckBox::clicked, this, [this](bool t) { goalcheck_Click(t); });
    connect(goaltimecheck_, &QCheckBox::clicked, this, [this](bool t) { goaltimecheck_Click(t); });

    Cyl_List1_ = List(this, "Cyl_List1");
    Cyl_List1_->setGeometry(250, 0, 250, 300);
    PilotData_ = List(this, "PilotData");
    PilotData_->setGeometry(510, 272, 250, 30);
    analist_ = List(this, "analist");
    analist_->setGeometry(250, 310, 510, 330);
    // Bound as soon as the list exists, so that lines added to analysis_ during a scan have a
    // place to appear.
    analysis_.Bind(analist_);

    aredo_ = Check_Box(this, "aredo", "Redo All",
                       "If ticked all tracks will be processed one after the other, starting from "
                       "the top");
    ascore_ =
        Check_Box(this, "ascore", "Auto Score", "When ticked, score will be accepted immediately");
    EnableAutoRedo_ = Check_Box(this, "EnableAutoRedo", "Check2",
                                "Enable Redo and Auto Mode. Do not use it during initial scoring");
    multitrack_ = Check_Box(this, "multitrack", "All Tracks joined",
                            "When disabled, each track is processed one by one. When enabled, all "
                            "tracks are joined together into one big track");
    cft_ = Check_Box(this, "cft", "Check for TakeOff",
                     "If on, pilot needs a track point in takeoff area");
    Check1_ = Check_Box(this, "Check1", "Stationary Check",
                        "If Pilot track shows black, disable this and score again. Enabled means "
                        "checking for pilot having come to a standstill after taking off.");
    int top = 0;
    for (QCheckBox* box : {aredo_, ascore_, EnableAutoRedo_, multitrack_, cft_, Check1_}) {
        box->setGeometry(510, top, 250, Box_Height);
        top += 22;
    }
    // These rules run on every change of the box, the window's own included.
    connect(aredo_, &QCheckBox::toggled, this, [this](bool t) { aredo_Click(t); });
    connect(ascore_, &QCheckBox::toggled, this, [this](bool t) { ascore_Click(t); });
    connect(EnableAutoRedo_, &QCheckBox::toggled, this,
            [this](bool t) { EnableAutoRedo_Click(t); });
    connect(multitrack_, &QCheckBox::toggled, this, [this](bool t) { multitrack_Click(t); });
    connect(cft_, &QCheckBox::toggled, this, [this](bool t) { cft_Click(t); });
    // "Stationary Check" answers the operator's clicks only.
    connect(Check1_, &QCheckBox::clicked, this, [this](bool t) { Check1_Click(t); });

    ptfr_ = new QGroupBox("Pause Time", this);
    ptfr_->setObjectName("ptfr");
    ptfr_->setGeometry(510, top + 2, 250, 50);
    pt_ = new QLineEdit("1", ptfr_);
    pt_->setObjectName("pt");
    pt_->setToolTip("How long will a score be displayed before the next pilot gets scored");
    pt_->setGeometry(8, 20, 60, 22);
    // textChanged comes for single keystrokes and for setText alike, so pt_Change meets half-typed
    // numbers as well as values set by the window.
    connect(pt_, &QLineEdit::textChanged, this, [this](const QString& t) { pt_Change(t); });
    Slider1_ = new QSlider(Qt::Horizontal, this);
    Slider1_->setObjectName("Slider1");
    Slider1_->setToolTip("Speed up or slow down the Pause Time, how long a score gets displayed");
    Slider1_->setRange(0, Pause_Slider_Max);
    Slider1_->setSingleStep(1);
    Slider1_->setPageStep(5);
    Slider1_->setGeometry(510, top + 56, 250, 22);
    connect(Slider1_, &QSlider::valueChanged, this, [this](int v) { Slider1_Click(v); });

    zoomfr_ = new QGroupBox("Zoom Factor", this);
    zoomfr_->setObjectName("zoomfr");
    zoomfr_->setToolTip("Display Zoom Factor that shows extra area around the task");
    zoomfr_->setGeometry(510, top + 82, 250, 50);
    zoomval_ = new QLineEdit("1.2", zoomfr_);
    zoomval_->setObjectName("zoomval");
    zoomval_->setToolTip("1.2 for Goal task, more for Open task, type and Enter");
    zoomval_->setGeometry(8, 20, 60, 22);
    connect(zoomval_, &QLineEdit::textChanged, this,
            [this](const QString& t) { zoomval_Change(t); });
}

// The controls a run must lock. The pause box, its slider and the zoom box are left out and stay
// usable meanwhile. A new control that starts a run, changes the choice of file or alters the
// score belongs in this list.
std::vector<QWidget*> Cylinder::Busy_Controls() const {
    std::vector<QWidget*> controls{filPilot_,       option3_,    opnxc_,     Redo_,
                                   Accept_,         problem_,    aredo_,     ascore_,
                                   EnableAutoRedo_, multitrack_, cft_,       Check1_,
                                   tocheck_,        sscheck_,    goalcheck_, goaltimecheck_};
    controls.insert(controls.end(), tpcheck_.begin(), tpcheck_.end());
    controls.insert(controls.end(), old_method_buttons_.begin(), old_method_buttons_.end());
    return controls;
}

// During a run the wish is written down for a locked control and takes effect when the Busy guard
// ends: an Accept enabled by Update_Accept in mid-run becomes clickable only afterwards. A control
// without a note, such as one outside Busy_Controls, is set at once.
void Cylinder::Enable(QWidget* control, bool enabled) {
    auto it = wanted_enabled_.find(control);
    if (busy_ > 0 && it != wanted_enabled_.end())
        it->second = enabled;
    else
        control->setEnabled(enabled);
}

void Cylinder::Show_Pause_Controls(bool shown) {
    ptfr_->setVisible(shown);
    Slider1_->setVisible(shown);
}

// The steps depend on their order: the list is filled before it is narrowed to the current pilot,
// auto mode scores after that, and a lone file is handled last. Boxes wired to toggled run their
// rules while they are set here, so one step can change state that a later one reads.
void Cylinder::Form_Load() {
    Program_State& s = state_;

    // 1. The pause and zoom boxes (their rules run as they are filled).
    pt_->setText(To_Q(Format_Double(s.Pause_Time)));
    EnableAutoRedo_->setChecked(false);
    // The flag keeps Slider1_Click from writing the slider's whole position back over the exact
    // pause. The slider is set by hand because setText sends no signal when the box already holds
    // that text.
    setting_slider_ = true;
    Slider1_->setValue(Pause_Slider_Position(s.Pause_Time));
    setting_slider_ = false;
    Show_Pause_Controls(false);
    zoomval_->setText(To_Q(Format_Double(s.Zoom_Factor)));

    // 2. "Stationary Check" only shows the state.
    Check1_->setChecked(s.Max_Non_Move != 0);
    // Anything but N counts as on. Ticking the box runs cft_Click, so an unset value is stored as
    // Y from here on.
    cft_->setChecked(!Is_Set(s.Check_For_Takeoff, 'N'));

    // 3.
    option3_->hide();
    opnxc_->hide();
    for (QPushButton* b : old_method_buttons_)
        b->hide();
    Set_Scoring_Buttons();
    move(0, 0);
    Enable(Redo_, false);
    Redo_->hide();
    ceiling_->clear();
    speed_->clear();

    // 4. The file list shows the task's pilot-data folder.
    std::error_code ec;
    // With the error code argument is_directory reports a failure as false instead of throwing.
    // Without a folder the window stays open with an empty list, and the later steps, automatic
    // scoring included, are skipped.
    if (s.Pilotdata_Directory.empty() ||
        !std::filesystem::is_directory(s.Pilotdata_Directory, ec)) {
        services_.prompter->Message_Box(
            std::string("No PILOTDATA Directory found") + CRLF +
                " Use Menu SETUP/TASK/LOAD and ensure that the Taskxx is selected " + CRLF +
                " Do NOT select the pilotdata directory ",
            Buttons::OK, "No Pilotdata");
        loaded_ = false;
        return;
    }
    folder_ = s.Pilotdata_Directory;
    std::vector<std::string> files = List_Track_Files(folder_);

    // 5.
    {
        // With signals on, a selection change here could run filPilot_Click, which sets the pilot
        // number to 0, and step 10 still needs that number.
        const QSignalBlocker block(filPilot_);
        filPilot_->clear();
        handled_file_.reset();
        for (const auto& f : files)
            filPilot_->addItem(Path_To_Q(f));
    }
    setWindowTitle(Message_To_Q(" Pilot csv file count " + std::to_string(files.size())));
    Set_Back_Colour(this, Button_Face_Colour);

    // 6.
    Enable(aredo_, false);
    if (Is_Set(s.Auto_Mode, 'Y')) {
        Enable(ascore_, false);
        Enable(aredo_, false);
        ascore_->setChecked(false);
        aredo_->setChecked(false);
        // Written directly, because unticking a box that is already off sends no signal and its
        // rule would not run.
        s.Auto_Score = "N";
        s.Auto_Redo = "N";
    } else {
        Enable(ascore_, false);
        Enable(aredo_, false);
    }
    // Accept is offered once a score is on screen: a window just opened
    // holds none, and the score state may still be an earlier pilot's.
    Update_Accept();

    // 7.
    if (Is_Set(s.Multi_Track, 'Y')) multitrack_->setChecked(true);
    if (Is_Set(s.Multi_Track, 'N')) multitrack_->setChecked(false);

    // 8.
    if (!Is_Set(s.Auto_Redo, 'Y')) {
        aredo_->setChecked(false);
        s.Auto_Score = "N";
        Show_Pause_Controls(false);
        Enable(ascore_, false);
    } else {
        aredo_->setChecked(true);
        // The box shows that the batch mode is on but cannot be changed directly; ticking
        // EnableAutoRedo_ unlocks it.
        Enable(aredo_, false);
        Enable(ascore_, true);
        Show_Pause_Controls(true);
    }

    // 9.
    ascore_->setChecked(Is_Set(s.Auto_Score, 'Y'));

    // 10. A current pilot: the list narrows to his track file.
    const Pilot_State& p = s.Current_Pilot;
    if (p.Pilot_Number != 0) {
        // The number is padded to five digits: pilot 42 looks for 00042TRK.csv.
        const std::string own = Format_Pattern(p.Pilot_Number, "00000") + "TRK.csv";
        const QSignalBlocker block(filPilot_);
        filPilot_->clear();
        handled_file_.reset();
        for (const auto& f : files)
            if (Equals_Ignore_Case(f, own)) filPilot_->addItem(Path_To_Q(f));
        // The row becomes current and selected without filPilot_Click, as signals are blocked;
        // auto mode can score it in step 13, and step 14 then handles the choice properly.
        if (filPilot_->count() > 0) filPilot_->setCurrentRow(0);
        setWindowTitle(Message_To_Q(Pilot_Caption()));
    }

    // 11.
    if (s.Task_Loaded) {
        Set_Scoring_Buttons();
    } else {
        Enable(option3_, false);
        for (QPushButton* b : old_method_buttons_)
            Enable(b, false);
        services_.prompter->Message_Box(
            std::string("No Task has been loaded to analyze a pilot track") + CRLF +
                " Use Menu SETUP/TASK/LOAD",
            Buttons::OK, "No Task");
    }

    // 12.
    Accept_->setDefault(false);

    // 13. Auto mode scores the downloaded pilot at once.
    if (Is_Set(s.Auto_Mode, 'Y')) {
        // Calls the click handlers directly, so automatic scoring takes the same path as the
        // operator's click. A task type without an open method is scored as a goal task.
        if (Open_Scoring_Method(s.Task_Type) == Scoring_Method::None)
            option3_Click();
        else
            opnxc_Click();
    }

    // 14.
    if (filPilot_->count() == 1) Select_File(0);
}

// Offers one of the two main scoring buttons by task type: Open_Button_Text gives a text for the
// types scored as open, and without one the goal button is used. The changes go through Enable, so
// a call during a run waits for its end.
void Cylinder::Set_Scoring_Buttons() {
    for (QPushButton* b : old_method_buttons_)
        Enable(b, false);
    if (const auto text = Open_Button_Text(state_.Task_Type)) {
        opnxc_->setText(To_Q(text->Caption));
        opnxc_->setToolTip(To_Q(text->Tool_Tip));
        opnxc_->show();
        Enable(opnxc_, true);
        option3_->setDefault(false);
        opnxc_->setDefault(true);
        Enable(option3_, false);
    } else {
        option3_->setText("Score Goal based Task");
        Enable(option3_, true);
        option3_->show();
        opnxc_->setDefault(false);
        option3_->setDefault(true);
        // Disabled but not hidden; hiding both is done once, in Form_Load.
        Enable(opnxc_, false);
    }
}

// ---- the file list ----

std::optional<std::string> Cylinder::Selected_File() const {
    const QListWidgetItem* item = filPilot_->currentItem();
    // A list can have a current row that is not selected, for instance after the selection was
    // cleared; that counts as no file.
    if (!item || !item->isSelected()) return std::nullopt;
    return Q_To_Path(item->text());
}

std::string Cylinder::Pilot_Caption() const {
    const Pilot_State& p = state_.Current_Pilot;
    return "  file count " + std::to_string(filPilot_->count()) + " Pilot " +
           Format_Long(p.Pilot_Number) + " " + Fixed(p.Pilot_Name, 20);
}

void Cylinder::filPilot_Click() {
    Pilot_State& p = state_.Current_Pilot;
    // Cleared before anything else, so that leaving early cannot keep the previous pilot's number
    // beside a new choice.
    p.Pilot_Number = 0;
    p.Pilot_Name = Fixed("", 20);
    const auto file = Selected_File();
    // Recorded before any question is put, so a selection signal arriving while the prompt is open
    // does not start the same handling again.
    handled_file_ = file;
    if (!file) {
        // Nothing chosen: no pilot, so nothing on screen may be accepted.
        Not_Scored();
        Update_Accept();
        return;
    }
    p.Pilot_Number = Pilot_Number_From_File(*file);
    // The name of the file gave no usable number. Should the answer not be positive either,
    // Score_Track asks once more before it scans.
    if (p.Pilot_Number <= 0)
        p.Pilot_Number = Ask_Pilot_Number(*services_.prompter, *file + " Enter Pilot Number",
                                          " Pilot Number Required ");
    p.Pilot_Name = Fixed(Lookup_Pilot_Name(state_, p.Pilot_Number), 20);
    for (QPushButton* b : old_method_buttons_)
        Enable(b, false);
    // What is on screen belongs to another file: it must not be accepted
    // under this pilot's number before this file is scored. A score changed
    // up to the cursor kept the scoring button off for its own pilot only.
    if (*file != scored_file_ || p.Pilot_Number != scored_pilot_) {
        Not_Scored();
        if (p.Cursor_Scored) {
            // The score up to the cursor was the last pilot's: this one is
            // scored afresh, with the scoring buttons back.
            p.Cursor_Scored = False_Flag;
            if (state_.Task_Loaded) Set_Scoring_Buttons();
        }
        Update_Accept();
    }
    if (p.Pilot_Number != 0) setWindowTitle(Message_To_Q(Pilot_Caption()));
}

int Cylinder::File_Count() {
    return filPilot_->count();
}

std::string Cylinder::File_Name(int index) {
    const QListWidgetItem* item = filPilot_->item(index);
    // item() gives null for an index outside the list, which comes back as an empty name.
    return item ? Q_To_Path(item->text()) : std::string();
}

void Cylinder::Select_File(int index) {
    if (index < 0 || index >= filPilot_->count()) return;
    // setCurrentRow on the row that is already current changes nothing and sends no signal, so the
    // pilot would not be looked up. This case therefore calls the handler itself, as a batch needs
    // when its first file is the chosen one.
    if (filPilot_->currentRow() == index) {
        filPilot_->item(index)->setSelected(true);
        filPilot_Click();
    } else {
        filPilot_->setCurrentRow(index);
    }
}

bool Cylinder::Ask_For_File() {
    if (!Selected_File()) {
        // The request appears as the list's tool tip, not as a message box, and is removed at the
        // next attempt with a file selected.
        filPilot_->setToolTip(" Please Select a Pilot Track ");
        return false;
    }
    filPilot_->setToolTip(QString());
    return true;
}

// ---- scoring ----

void Cylinder::Take_Focus() {
    activateWindow();
}

// Ties the score in the state to the file and pilot it came from. filPilot_Click compares both to
// decide whether the result may stay, Accept_Click compares the pilot.
void Cylinder::Scored(const std::string& file) {
    no_score_ = false;
    scored_file_ = file;
    scored_pilot_ = state_.Current_Pilot.Pilot_Number;
}

void Cylinder::Not_Scored() {
    // File and pilot are cleared together with the flag, so no later choice of file can match an
    // old score.
    no_score_ = true;
    scored_file_.clear();
    scored_pilot_ = 0;
}

void Cylinder::Update_Accept() {
    // Three conditions must hold together: a score is there, Auto Score is off, since it accepts
    // by itself, and the score was not cut off at the cursor. Call this after Scored or
    // Not_Scored, as it reads what they set.
    Enable(Accept_, !no_score_ && !ascore_->isChecked() && !state_.Current_Pilot.Cursor_Scored);
}

void Cylinder::Scored_Up_To_Cursor() {
    // Keeps the goal button off for this pilot; filPilot_Click gives it back when another file or
    // pilot is chosen.
    Enable(option3_, false);
    Enable(Accept_, false);
}

void Cylinder::Report_Unreadable(const std::string& file) {
    // The message goes both to the analysis list, where it remains, and to a box the operator has
    // to answer.
    const std::string path = Join(folder_, file);
    analysis_.Add(" Can not read the track file " + path);
    services_.prompter->Message_Box(std::string(" Can not read the track file ") + CRLF + path +
                                        CRLF +
                                        " Nothing was scored and there is nothing to accept ",
                                    Buttons::OK, " Track file");
}

// Scores the selected file by the method in Scoring_Method_, which the caller must have set. True
// means a result is on screen; false means that no file was selected, no pilot number was given or
// the file could not be read.
bool Cylinder::Score_Track() {
    const auto file = Selected_File();
    if (!file) return false;
    Program_State& s = state_;
    Pilot_State& p = s.Current_Pilot;
    // filPilot_Click normally has set the number already; this covers a question that was left
    // without a usable answer.
    if (p.Pilot_Number <= 0) {
        p.Pilot_Number = Pilot_Number_From_File(*file);
        if (p.Pilot_Number < 1)
            p.Pilot_Number =
                Ask_Pilot_Number(*services_.prompter, Fixed(s.Comp_ID, 6) + " Enter Pilot Number",
                                 " Pilot Number Required");
        if (p.Pilot_Number < 1) {
            // Without a pilot number there is no scan, and the score of an earlier pilot must not
            // stay acceptable.
            Not_Scored();
            Update_Accept();
            return false;
        }
    }
    p.Pilot_Name = Fixed(Lookup_Pilot_Name(s, p.Pilot_Number), 20);
    // The display and the map are emptied before the scan, because the scan itself draws the new
    // track on the map.
    Reset_Score_Display();
    map_.Unload();
    const bool goal = Scoring_Method_ == Scoring_Method::Goal;
    // Goal scoring starts a fresh analysis list; the open methods add their lines below those
    // already there.
    if (goal) analysis_.Clear();

    Scan_Context ctx{s, analysis_, services_, map_};
    const File_Score score = Score_Track_File(ctx, folder_, *file, links_.race_pilot_data);
    // Hands over the lines the map still holds back, so the track is complete before Show_Walk
    // adds its marks.
    map_.Flush_Lines();

    // A fresh score carries no overrides, so there is nothing to redo until Verdict_Overridden
    // offers the button again.
    Enable(Redo_, false);
    Redo_->hide();
    // A goal score takes the focus when auto mode is N; of the other methods, Free alone leaves
    // the focus where it is.
    if (goal ? Is_Set(s.Auto_Mode, 'N') : Scoring_Method_ != Scoring_Method::Free) Take_Focus();
    if (score.End == Scan_End::Unreadable) {
        // The display stays cleared: nothing of the previous pilot may be
        // accepted under this pilot's number.
        Not_Scored();
        Update_Accept();
        Report_Unreadable(*file);
        return false;
    }
    // Must come before Update_Accept, which would otherwise still see the window as unscored.
    Scored(*file);
    Show_Walk(score.Display);
    Update_Accept();
    return true;
}

// Entry point for the batch loops, which select a file and then call this. Both scoring functions
// work by Scoring_Method_, not by this argument, so the click handler has to set that before the
// batch starts.
bool Cylinder::Score_Selected(Batch_Method method) {
    switch (method) {
    case Batch_Method::Goal:
        return Score_Track();
    case Batch_Method::Open:
        // An unsuitable task type ends here with false, before the file is touched.
        return Open_Scoring_Method(state_.Task_Type) != Scoring_Method::None && Score_Track();
    case Batch_Method::Fixed_Order:
    case Batch_Method::Any_Order:
        return Score_Old_Track(true);
    }
    // Needed for a value outside the enumeration; the cases above all return.
    return false;
}

void Cylinder::Show_Result() {
    // The pause handles no events: the pilot's lines go in before it.
    analysis_.Flush();
    map_.Repaint();
    // repaint() draws at once, while update() would wait for the event loop, which does not run
    // during the pause.
    repaint();
    Take_Focus();
}

void Cylinder::option3_Click() {
    // A second run inside one still going on would work on the same score state.
    if (busy_) return;
    Scoring_Method_ = Scoring_Method::Goal;
    if (!Ask_For_File()) return;
    Busy busy(*this);
    // Any value but N starts the batch over the whole list. The guard lives until this function
    // returns, so the controls stay locked across all its pilots.
    if (!Is_Set(state_.Auto_Redo, 'N')) {
        Redo_All_Goal(Batch_Run{state_, services_, *this,
                                Accept_Links{links_.race, links_.ozi, this, &map_}, progress_});
        return;
    }
    // The best pilot file follows single goal-task scores only.
    if (Score_Track()) Update_Best_Pilot(state_, services_);
}

void Cylinder::opnxc_Click() {
    if (busy_) return;
    if (!Ask_For_File()) return;
    const Scoring_Method method = Open_Scoring_Method(state_.Task_Type);
    if (method == Scoring_Method::None) return;
    // Stored only after the task type proved to have an open method, so a refused click leaves the
    // previous method, and with it Redo, unchanged.
    Scoring_Method_ = method;
    Busy busy(*this);
    if (!Is_Set(state_.Auto_Redo, 'N')) {
        Redo_All_Open(Batch_Run{state_, services_, *this,
                                Accept_Links{links_.race, links_.ozi, this, &map_}, progress_});
        return;
    }
    Score_Track();
}

void Cylinder::Redo_Click() {
    if (busy_) return;
    Busy busy(*this);
    // The score state is not reset, so the operator's overrides count.
    if (Scoring_Method_ == Scoring_Method::Goal) Show_Cyl3_Score();
    // The other methods have no redo; Verdict_Overridden offers the button for the same two
    // methods.
    if (Scoring_Method_ == Scoring_Method::Any_Order) Show_Old_Score();
}

void Cylinder::Cyl_Score_Click() {
    Old_Method_Click(Scoring_Method::Fixed_Order);
}

void Cylinder::CylScore2_Click() {
    Old_Method_Click(Scoring_Method::Any_Order);
}

// Shared path of both old buttons: they differ in the scan chosen in Score_Old_Track and in the
// batch loop called here. The method is stored first, since both read it.
void Cylinder::Old_Method_Click(Scoring_Method method) {
    if (busy_) return;
    Scoring_Method_ = method;
    if (!Ask_For_File()) return;
    Busy busy(*this);
    Enable(Accept_, false);
    map_.Unload();
    if (!Is_Set(state_.Auto_Redo, 'N')) {
        const Batch_Run run{state_, services_, *this,
                            Accept_Links{links_.race, links_.ozi, this, &map_}, progress_};
        if (method == Scoring_Method::Fixed_Order)
            Redo_All_Fixed_Order(run);
        else
            Redo_All_Any_Order(run);
        return;
    }
    Score_Old_Track(false);
}

// Counterpart of Score_Track for the two old methods; batch tells whether a loop is calling. It
// does not ask for a missing pilot number, and works with the one filPilot_Click left.
bool Cylinder::Score_Old_Track(bool batch) {
    const auto file = Selected_File();
    if (!file) return false;
    Scan_Context ctx{state_, analysis_, services_, map_};
    const Scan_End end = Scoring_Method_ == Scoring_Method::Fixed_Order
                             ? Scan_Track_Fixed_Order(ctx, folder_, *file)
                             : Scan_Track_Any_Order(ctx, folder_, *file);
    map_.Flush_Lines();
    // Only a single method-2 score may be redone after the operator's overrides.
    const bool redo = !batch && Scoring_Method_ == Scoring_Method::Any_Order;
    Enable(Redo_, redo);
    Redo_->setVisible(redo);
    Take_Focus();
    if (end == Scan_End::Unreadable) {
        // As for every method: nothing of the previous pilot stays to accept.
        Reset_Score_Display();
        Not_Scored();
        Enable(Accept_, false);
        Report_Unreadable(*file);
        return false;
    }
    Scored(*file);
    Show_Old_Score();
    return true;
}

void Cylinder::Show_Old_Score() {
    const Old_Score_Display display = qv::Show_Old_Score(state_, links_.race_pilot_data);
    Show_Walk(display);
    // Has to follow Show_Walk, whose reset puts the standard caption and colour back on the
    // button.
    Accept_->setText(To_Q(display.Accept_Caption));
    Set_Button_Colour(Accept_, display.Accept_Colour);
}

void Cylinder::Show_Cyl3_Score() {
    Show_Walk(qv::Show_Cyl3_Score(state_, links_.race_pilot_data));
}

void Cylinder::Accept_Click() {
    if (busy_) return;
    // The score on screen is accepted only under the pilot it was scored for.
    if (no_score_ || scored_pilot_ <= 0 || state_.Current_Pilot.Pilot_Number != scored_pilot_) {
        Update_Accept();
        return;
    }
    Busy busy(*this);
    Accept_Score(state_, services_, Accept_Links{links_.race, links_.ozi, this, &map_}, progress_);
}

void Cylinder::problem_Click() {
    context_.host.Show_Window("AddaProblem");
    // For a goal task a doubtful track may also be tried with the old methods. Their buttons stay
    // enabled until the next choice of file disables them.
    if (Is_Set(state_.Task_Type, 'G'))
        for (QPushButton* b : old_method_buttons_) {
            b->show();
            Enable(b, true);
        }
}

// ---- the result on screen ----

QCheckBox* Cylinder::Verdict_Control(Verdict_Kind kind, Integer number) const {
    switch (kind) {
    case Verdict_Kind::Takeoff:
        return tocheck_;
    case Verdict_Kind::Start:
        return sscheck_;
    case Verdict_Kind::Turnpoint:
        // Keeps the index among the turnpoint boxes: 0 becomes 1 and 12 becomes 9. The array needs
        // at least ten boxes for this.
        return tpcheck_[static_cast<size_t>(std::clamp<int>(number, 1, 9))];
    case Verdict_Kind::Goal:
        return goalcheck_;
    case Verdict_Kind::Goal_Time:
        return goaltimecheck_;
    }
    // Reached for a value outside the enumeration, so that callers can use the pointer without a
    // test.
    return tocheck_;
}

void Cylinder::Set_Caption(const std::string& caption) {
    setWindowTitle(Message_To_Q(caption));
}

// Empties what is on screen and resets shown_ with it, but leaves no_score_ and the enabling of
// Accept alone; callers settle those through Scored or Not_Scored and Update_Accept.
void Cylinder::Reset_Score_Display() {
    qv::Reset_Score_Display(shown_);
    Cyl_List1_->clear();
    Accept_->setText(" Accept Score ?");
    Set_Button_Colour(Accept_, Button_Face_Colour);
    for (QCheckBox* box : {tocheck_, sscheck_, goalcheck_, goaltimecheck_})
        box->hide();
    for (QCheckBox* box : tpcheck_)
        box->hide();
    ceiling_->clear();
    speed_->clear();
    Set_Back_Colour(this, Button_Face_Colour);
}

void Cylinder::Show_Verdict_Controls(const Walk_Display& display) {
    for (const Verdict_Box& box : display.Boxes) {
        QCheckBox* control = Verdict_Control(box.Kind, box.Number);
        // Top is in twips: 4680 puts the box 312 pixels down.
        control->move(0, Pixels(box.Top));
        control->setVisible(box.Visible);
        // During a run this is merely noted, and the box answers clicks once the run has ended.
        Enable(control, true);
        control->setChecked(box.Ticked);
        if (box.Colour) Set_Back_Colour(control, *box.Colour);
        // A box whose caption the result does not give keeps its own.
        if (!box.Caption.empty()) control->setText(To_Q(box.Caption));
    }
}

void Cylinder::Show_Walk(const Walk_Display& display) {
    // The reset comes first because it also goes over shown_; the other way round the new result
    // would be lost at once.
    Reset_Score_Display();
    shown_ = display;
    option3_->setDefault(false);
    // After a result, Accept takes over as default from the scoring button; Set_Scoring_Buttons
    // does not take it away again.
    Accept_->setDefault(true);
    PilotData_->clear();
    for (const auto& line : display.Lines)
        Cyl_List1_->addItem(Message_To_Q(line));
    Show_Verdict_Controls(display);

    ceiling_->setText(To_Q(display.Ceiling_Caption));
    Set_Back_Colour(ceiling_, Walk_Magenta);
    Set_Text_Colour(ceiling_, Walk_Black);
    speed_->setText(To_Q(display.Speed_Caption));
    Set_Back_Colour(speed_, Walk_Red);
    Set_Text_Colour(speed_, Walk_Black);
    // Without a caption in the result the title keeps its last text, usually the pilot's.
    if (display.Window_Caption) setWindowTitle(Message_To_Q(*display.Window_Caption));
    Set_Back_Colour(this, display.Window_Back_Colour);

    map_.Draw_Marks(display.Marks);
    if (!display.Map_Caption.empty()) map_.Set_Caption(display.Map_Caption);
}

void Cylinder::Draw_Closest_Line_to_next_TP() {
    // The score as it stands now decides: a pilot put in goal since the
    // result was shown has no line to his next point.
    if (state_.Current_Pilot.In_Goal) return;
    // Picks from the result on screen the exclusive-or lines and the solid cyan circles and draws
    // just these again, in their old order. After a reset shown_ has no result to pick from.
    std::vector<Map_Mark> marks;
    for (const Map_Mark& mark : shown_.Marks)
        if (mark.Kind == Map_Mark::Shape::Xor_Line ||
            (mark.Kind == Map_Mark::Shape::Solid_Circle && mark.Colour == Walk_Cyan))
            marks.push_back(mark);
    map_.Draw_Marks(marks);
}

// ---- the operator's overrides ----

void Cylinder::Verdict_Overridden() {
    // Redo_Click can recompute these two methods, so the button is offered for them alone. The
    // override itself is already in the state by now.
    if (Scoring_Method_ != Scoring_Method::Goal && Scoring_Method_ != Scoring_Method::Any_Order)
        return;
    Redo_->show();
    Enable(Redo_, true);
}

void Cylinder::tocheck_Click(bool ticked) {
    Override_Takeoff(state_, ticked);
    Verdict_Overridden();
}

void Cylinder::sscheck_Click(bool ticked) {
    Override_Start(state_, ticked);
    Verdict_Overridden();
}

void Cylinder::tpcheck_Click(int index, bool ticked) {
    // Gets the result on screen as well as the state, because the box's new caption and colour
    // depend on it. When nothing comes back, the look stays and no redo is offered.
    const auto look = Override_Turnpoint(state_, shown_, static_cast<Integer>(index), ticked);
    if (!look) return;
    QCheckBox* box = tpcheck_[static_cast<size_t>(index)];
    box->setText(To_Q(look->Caption));
    Set_Back_Colour(box, look->Colour);
    Verdict_Overridden();
}

void Cylinder::goalcheck_Click(bool ticked) {
    Override_Goal(state_, ticked);
    Verdict_Overridden();
}

void Cylinder::goaltimecheck_Click(bool ticked) {
    Override_Goal_Time(state_, ticked);
    Verdict_Overridden();
}

// ---- the settings boxes ----

void Cylinder::Check1_Click(bool ticked) {
    Set_Stationary_Check(state_, ticked);
}

void Cylinder::cft_Click(bool ticked) {
    state_.Check_For_Takeoff = ticked ? "Y" : "N";
}

void Cylinder::multitrack_Click(bool ticked) {
    state_.Multi_Track = ticked ? "Y" : "N";
}

void Cylinder::aredo_Click(bool ticked) {
    // The scoring buttons read this value to choose between one track and the whole list.
    state_.Auto_Redo = ticked ? "Y" : "N";
    Enable(ascore_, ticked);
}

void Cylinder::ascore_Click(bool ticked) {
    if (ticked) {
        state_.Auto_Score = "Y";
        // Automatic acceptance works with joined tracks, so the setting is forced on and its box
        // locked. It stays on when Auto Score is switched off; the box is merely unlocked.
        state_.Multi_Track = "Y";
        multitrack_->setChecked(true);
        Enable(multitrack_, false);
        Enable(Accept_, false);
        Show_Pause_Controls(true);
    } else {
        state_.Auto_Score = "N";
        Enable(multitrack_, true);
        // By the time toggled arrives the box already reads as off, so Accept can come back here
        // if there is a score.
        Update_Accept();
        Show_Pause_Controls(false);
    }
}

void Cylinder::EnableAutoRedo_Click(bool ticked) {
    // Ticking unlocks the two boxes and shows the pause controls, but does not start or store
    // either mode.
    if (ticked) {
        Enable(aredo_, true);
        Enable(ascore_, true);
        Show_Pause_Controls(true);
        return;
    }
    // Runs aredo_Click if the box was on, which stores N for Auto_Redo. Auto_Score is written
    // separately below for the case that its box is already off.
    aredo_->setChecked(false);
    state_.Auto_Score = "N";
    // Its rule gives Accept back: a box left ticked would keep Accept
    // disabled with no way to untick it.
    ascore_->setChecked(false);
    Show_Pause_Controls(false);
    // Locked at the end, after the rules of both boxes have run, so none of them can leave a box
    // enabled.
    Enable(aredo_, false);
    Enable(ascore_, false);
}

void Cylinder::pt_Change(const QString& text) {
    const auto pause = Pause_From_Text(From_Q(text));
    // Text that gives no pause, as while a number is being typed, leaves the last good value in
    // force.
    if (!pause) return;
    state_.Pause_Time = *pause;
    // Without the flag the slider would answer by rewriting the text under the operator's cursor.
    setting_slider_ = true;
    Slider1_->setValue(Pause_Slider_Position(*pause));
    setting_slider_ = false;
}

void Cylinder::Slider1_Click(int position) {
    if (setting_slider_) return;
    state_.Pause_Time = Pause_From_Slider(position);
    // Setting the text runs pt_Change, which moves the slider under the flag, so the two do not
    // call each other in circles.
    pt_->setText(To_Q(Pause_Text(position)));
}

void Cylinder::zoomval_Change(const QString& text) {
    // A text that gives no zoom factor is ignored and the stored one stays.
    if (const auto zoom = Zoom_From_Text(From_Q(text))) state_.Zoom_Factor = *zoom;
}

void Cylinder::mouseDoubleClickEvent(QMouseEvent*) {
    if (!busy_) close();
}

void Cylinder::closeEvent(QCloseEvent* event) {
    // The request is remembered and refused for now; the Busy destructor carries it out through
    // Close_After_Run.
    if (busy_ > 0) {
        close_when_done_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void Cylinder::Close_After_Run() {
    // busy_ is 0 by now, so closeEvent lets this through.
    close();
    // The deletion asked for during the run was held back, and Qt takes no
    // second request while one is pending: the window goes once the run's
    // handler has returned.
    QMetaObject::invokeMethod(
        this, [this] { delete this; }, Qt::QueuedConnection);
}

bool Cylinder::event(QEvent* event) {
    // The run is still using the window: it goes once the run has ended.
    if (event->type() == QEvent::DeferredDelete && busy_ > 0) {
        // Returning true marks the deletion as handled without doing it. The flag makes the end of
        // the run close and delete the window instead.
        close_when_done_ = true;
        return true;
    }
    return QWidget::event(event);
}

} // namespace qv
