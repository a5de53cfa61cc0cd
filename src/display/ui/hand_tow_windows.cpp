/*
 * Scores a hand-tow track as a timed run or a distance and shows the scan in a second window.
 * Score puts the chosen pilot and the view into the shared Program_State, has the host build a new
 * HandTowTrack, which draws itself from that state, and then scans the file. The scan fills a
 * View_Sketch that is handed to the track window, and the finished run goes to the log. The
 * windows know each other only by their registered names, so Register_Hand_Tow_Windows has to run
 * before either can be opened.
 */
#include "hand_tow_windows.h"

#include "core/files.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/text.h"
#include "display/full_screen_zoom.h"
#include "display/hand_tow.h"
#include "scoring/flight_measures.h"
#include "scoring/score_file.h"
#include "scoring/task_map.h"
#include "scoring/track_colours.h"
#include "view_canvas.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

// ---- HandTowTrack ----

HandTowTrack::HandTowTrack(Window_Context& context, QWidget* parent)
    : View_Window(context, "HandTowTrack", Hand_Tow_Track_Title, parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    stsc_ = Check_Box(this, row, "stsc", "Show Timestamps", "GPS time of each track point");
    shwgrd_ = Check_Box(this, row, "shwgrd", "Show 10m Grid", "Shows a 10 meter grid");
    shwalt_ = Check_Box(this, row, "shwalt", "Altitude");
    shsp_ = Check_Box(this, row, "shsp", "Speed");
    Redraw_ = Button(this, row, "Redraw", "Redraw");
    row->addStretch();

    // A square of 0.9 of the screen's height at the top right of the screen.
    const int side = Square_Side(0.9);
    // The 100 is a floor for very small screens: side 120 with a row 24 high would leave 80, and
    // 100 is used instead.
    const int picture_side = std::max(100, side - row->sizeHint().height() - 16);
    Make_Picture(layout, picture_side);
    Use_Rubber_Band(Hand_Tow_Track_Title);
    resize(side, side);
    Place_At_Top_Right();

    Program_State& s = context_.state;
    // All four boxes use clicked, which only the operator's action emits. The setChecked calls in
    // Form_Load and in the two handlers below therefore do not run these lambdas.
    connect(stsc_, &QCheckBox::clicked, this, [&s](bool on) { s.Show_Timestamp = on ? "Y" : "N"; });
    connect(shwgrd_, &QCheckBox::clicked, this, [&s](bool on) { s.Show_Grid = To_Flag(on); });
    // Altitude and Speed exclude each other. Unticking the other box by setChecked does not run
    // its own handler, so its flag in the state has to be cleared here too. Unticking one leaves
    // the other as it is, so both may be off.
    connect(shwalt_, &QCheckBox::clicked, this, [this, &s](bool on) {
        s.Show_Altitude = To_Flag(on);
        if (on) {
            s.Show_Speed = False_Flag;
            shsp_->setChecked(false);
        }
    });
    connect(shsp_, &QCheckBox::clicked, this, [this, &s](bool on) {
        s.Show_Speed = To_Flag(on);
        if (on) {
            s.Show_Altitude = False_Flag;
            shwalt_->setChecked(false);
        }
    });
    connect(Redraw_, &QPushButton::clicked, this, [this] { Reopen(); });

    Form_Load();
}

void HandTowTrack::Form_Load() {
    Program_State& s = context_.state;
    Tick_From(stsc_, s.Show_Timestamp);
    shwgrd_->setChecked(s.Show_Grid);
    shwalt_->setChecked(s.Show_Altitude);
    shsp_->setChecked(s.Show_Speed);
    // Worked out once and used for both the picture and the drawing, so that the two agree on the
    // right edge.
    const View_Scale scale = Hand_Tow_Scale(s);
    Show_View(scale, Draw_Hand_Tow_View(s, scale.Right).Ops);
}

// Adds to the picture on the scale Form_Load has set, so the ops must be in the coordinates of
// that same view.
void HandTowTrack::Draw(const std::vector<View_Op>& ops) {
    Draw_View(*picture_, ops);
}

// ---- HandTowScore ----

HandTowScore::HandTowScore(Window_Context& context, QWidget* parent)
    : QWidget(parent), context_(context) {
    setObjectName("HandTowScore");
    setWindowTitle(Hand_Tow_Score_Title);
    auto* layout = new QVBoxLayout(this);
    filPilot_ = new QListWidget(this);
    filPilot_->setObjectName("filPilot");
    layout->addWidget(filPilot_);
    auto* buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    auto* time_score =
        Button(this, buttons, "TimeScore", "Speed Run",
               "Score the time from crossing the start line to crossing the finish line");
    auto* open_score = Button(this, buttons, "OpenScore", "Open Distance",
                              "Measure the distance from take off to where the pilot landed");
    analist_ = new QListWidget(this);
    analist_->setObjectName("analist");
    layout->addWidget(analist_, 1);
    // Score and the scans write through analist_lines_, not to the widget, so the two are joined
    // before a button can be pressed.
    analist_lines_.Bind(analist_);
    const char* texts[] = {
        "Hand Tow Score was designed for a Guinness Book of Record attempt.",
        "You have to define a Task with a Take Off and a Goal",
        "The Record can either be a speed run from Take Off to Goal. Or an Open Distance, go as "
        "far as possible",
        "Speed run scores the time between crossing the start and finish line",
        "Open Distance scores the distance  from crossing a start line  along aheading normal to "
        "the start line"};
    // The 5 has to match the number of texts; the labels are named Label1 to Label5.
    for (int i = 0; i < 5; ++i) {
        auto* label = new QLabel(texts[i], this);
        label->setObjectName(QString("Label%1").arg(i + 1));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // Tall and narrow, within a laptop screen.
    resize(320, 640);
    connect(time_score, &QPushButton::clicked, this, [this] { Score(true); });
    connect(open_score, &QPushButton::clicked, this, [this] { Score(false); });
    Form_Load();
}

void HandTowScore::Form_Load() {
    const Program_State& s = context_.state;
    Prompter& prompter = *context_.services.prompter;
    if (!Is_Directory(s.Pilotdata_Directory)) {
        prompter.Message_Box(No_Pilotdata_Message, Buttons::OK, Hand_Tow_Score_Title);
        // Form_Load runs inside the constructor, so the close is queued and takes effect once the
        // window is complete and the event loop runs.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    for (const std::string& file : List_Track_Files(s.Pilotdata_Directory))
        filPilot_->addItem(Path_To_Q(file));
    if (s.Current_Pilot.Pilot_Number != 0) {
        // MatchFixedString compares the whole name without regard to case. If the pilot has no
        // such file nothing is preselected, and Score will ask for a choice.
        const auto found = filPilot_->findItems(
            Path_To_Q(Five_Digit_Number(s.Current_Pilot.Pilot_Number) + "TRK.csv"),
            Qt::MatchFixedString);
        if (!found.isEmpty()) filPilot_->setCurrentItem(found.front());
    }
    // This and the next message exclude each other, so at most one box appears. Both are notices:
    // the window stays open with its list filled.
    if (s.Task_Loaded && s.Comp_Type != "H")
        prompter.Message_Box(Not_Hand_Tow_Message, Buttons::OK, Hand_Tow_Score_Title);
    if (!s.Task_Loaded) prompter.Message_Box(No_Task_Message, Buttons::OK, Hand_Tow_Score_Title);
}

// Both checks come before the first change to the state, so a refused file leaves the current
// pilot and his score as they were.
void HandTowScore::Score(bool speed_run) {
    Program_State& s = context_.state;
    Services& services = context_.services;
    const QListWidgetItem* item = filPilot_->currentItem();
    if (!item) {
        services.prompter->Message_Box(Select_Track_Message, Buttons::OK, Hand_Tow_Score_Title);
        return;
    }
    const std::string file = Q_To_Path(item->text());
    // No attempt is logged under pilot 0: a file without a pilot number is
    // not scored.
    if (Pilot_Number_From_File(file) <= 0) {
        services.prompter->Message_Box(No_Pilot_Number_Message(file), Buttons::OK,
                                       Hand_Tow_Score_Title);
        return;
    }
    // Kept to see whether the file changes the pilot. Going from pilot 7 to a file of pilot 12
    // looks up the name of 12, while another run for pilot 7 keeps the name already there.
    const Integer before = s.Current_Pilot.Pilot_Number;
    Set_Pilot_From_Track_Name(s, file);
    // A pilot chosen from the list is logged under his own name, also when
    // it was typed only as his track was filed.
    if (s.Current_Pilot.Pilot_Number != before)
        s.Current_Pilot.Pilot_Name = Fixed(Known_Pilot_Name(s, s.Current_Pilot.Pilot_Number), 20);
    // Score and view are set before the track window opens, because its constructor draws from the
    // state straight away.
    Reset_Pilot_Score(s);
    Set_Hand_Tow_View(s);
    analist_lines_.Clear();

    Qt_Window_Host& host = context_.host;
    // Unloaded first so that Open_Window has to build the window anew, with a clean picture for
    // this run.
    host.Unload_Window("HandTowTrack");
    // The cast gives null if no such window came back; the run is then scored and logged without a
    // drawing.
    auto* track = qobject_cast<HandTowTrack*>(host.Open_Window("HandTowTrack"));
    // Brings the score window back in front of the track window just opened.
    activateWindow();

    // The scan only collects its drawing here, so the coloured segments appear together once it
    // has ended.
    View_Sketch drawn;
    const Hand_Tow_Run run = speed_run ? Scan_Speed_Run(s, *services.prompter, analist_lines_,
                                                        s.Pilotdata_Directory, file, drawn)
                                       : Scan_Open_Distance(s, *services.prompter, analist_lines_,
                                                            s.Pilotdata_Directory, file, drawn);
    // Added to the same sketch before it is drawn; a speed run has no such lines.
    if (!speed_run) Draw_Open_Distance_Lines(s, drawn);
    if (track) track->Draw(drawn.Ops);
    if (run.Read_Failure) {
        analist_lines_.Add(*run.Read_Failure);
        services.prompter->Message_Box(*run.Read_Failure, Buttons::OK, Hand_Tow_Score_Title);
    }
    const Date_Time now = services.clock->Now();
    // Empty when the log was written, otherwise it holds the name to put in the message.
    const auto failed = speed_run ? Log_Speed_Run(s, now, run) : Log_Distance_Run(s, now, run);
    if (failed)
        services.prompter->Message_Box(" Could not write " + *failed, Buttons::OK,
                                       Hand_Tow_Score_Title);
}

// Gets double clicks on the window's own area and those its child widgets leave unhandled.
void HandTowScore::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

void Register_Hand_Tow_Windows(Qt_Window_Host& host) {
    // The names must match those Score passes to Unload_Window and Open_Window.
    host.Register_Window("HandTowScore",
                         [](Window_Context& c, int) { return new HandTowScore(c); });
    host.Takes_New_Work("HandTowScore");
    host.Register_Window("HandTowTrack",
                         [](Window_Context& c, int) { return new HandTowTrack(c); });
}

} // namespace qv
