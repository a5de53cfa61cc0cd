/*
 * Builds the daily task settings window over the shared Program_State and keeps the two in step.
 * The constructor makes the controls, lays them out, attaches the rules that carry edits into the
 * state, and ends by calling Form_Load, which shows the state in the controls. Form_Load and the
 * later handlers find controls by object name, so those names must match the ones given in the
 * constructor. Picking a listed RACE task or a speed colour writes to the state at once; saving
 * works from the state and takes no text from the controls.
 */
#include "task_setup.h"

#include "core/numbers.h"
#include "core/ui/qt_seams.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

// Fires on the press, not the release, and for whichever mouse button was used. Accepting the
// event keeps it from going on to the parent widget.
void Click_Label::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

namespace {

// The lowest byte is red, the next green, the third blue; QColor takes them in that order. For
// example 0xC08040 gives red 64, green 128, blue 192. The top byte is ignored, so the colour is
// always opaque.
QColor Colour_Of(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// palette() gives the label's current palette, so the change is made on a copy and takes effect
// only through setPalette; the other colour roles are kept.
void Set_Text_Colour(QLabel* label, uint32_t bgr) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Colour_Of(bgr));
    label->setPalette(p);
}

void Set_Back_Colour(QLabel* label, uint32_t bgr) {
    // A child label does not paint its Window colour by itself; without this the new background
    // would not show.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Colour_Of(bgr));
    label->setPalette(p);
}

} // namespace

TaskSetup::TaskSetup(Program_State& state, Services& services, Race_Database* race_database,
                     QWidget* parent)
    : Settings_Window(state, services, "TaskSetup", "Daily Task Settings", parent),
      race_database_(race_database) {
    auto& s = state_;
    auto* fssc = Tick("fssc", "First SS Only");
    auto* cft = Tick("cft", "Check for TakeOff");
    auto* multitrack = Tick("multitrack", "All Tracks joined");
    auto* stsc = Tick("stsc", "Show Timestamps");
    auto* use_date = Tick("UseDate", "Use Date");
    auto* usewp = Tick("usewp", "Use Waypoints");
    auto* speed = Tick("speed", "Use Speed Check");
    auto* useclosest = Tick("useclosest", "Use Closest distance to next Turnpoint");

    auto* takeoff_frame = Frame("Takeoff Area");
    auto* takeoffarea = Box("Takeoffarea", "0.3");
    (new QVBoxLayout(takeoff_frame))->addWidget(takeoffarea);
    auto* scan_frame = Frame("Scan Range");
    auto* scanrange = Box("scanrange", "2");
    (new QVBoxLayout(scan_frame))->addWidget(scanrange);
    auto* gps_frame = Frame("GPS Error");
    auto* gpserror = Box("GPSerror", "0.00001");
    (new QVBoxLayout(gps_frame))->addWidget(gpserror);
    auto* ceiling_frame = Frame("Ceiling");
    auto* ceilng = Box("ceilng", "9999");
    auto* clngchk = Tick("clngchk", "Check for Ceiling");
    auto* ceiling_column = new QVBoxLayout(ceiling_frame);
    ceiling_column->addWidget(ceilng);
    ceiling_column->addWidget(clngchk);

    auto* speed_frame = Frame("Speed Limits", "SpeedLimits");
    auto* minspeed = Box("minspeed", "05");
    auto* maxspeed = Box("maxspeed", "80");
    auto* mingoalspeed = Box("mingoalspeed", "30");
    auto* label4 = Label("Minimum Speed", "Label4");
    auto* label8 = Label("Top Speed Limit", "Label8");
    // Created with the window as parent, but the layout below moves it into the speed frame.
    // findChild searches all levels, so it is still found by name, and disabling the frame
    // disables it too.
    auto* minspc = new Click_Label("Choose Minimum Speed Color", this);
    minspc->setObjectName("minspc");
    auto* maxspc = new Click_Label("Choose Maximum Speed Color", this);
    maxspc->setObjectName("maxspc");
    auto* speed_grid = new QGridLayout(speed_frame);
    speed_grid->addWidget(label4, 0, 0);
    speed_grid->addWidget(minspeed, 0, 1);
    speed_grid->addWidget(label8, 1, 0);
    speed_grid->addWidget(maxspeed, 1, 1);
    speed_grid->addWidget(Label("Minimum Goal speed"), 2, 0);
    speed_grid->addWidget(mingoalspeed, 2, 1);
    speed_grid->addWidget(minspc, 3, 0);
    speed_grid->addWidget(maxspc, 3, 1);

    auto* non_move_frame = Frame("Max-Non-Move");
    auto* lb_max_non_move = Box("LB_MAX_NON_MOVE", "180");
    auto* sink = Box("sink", "0.5");
    auto* non_move_column = new QVBoxLayout(non_move_frame);
    non_move_column->addWidget(lb_max_non_move);
    // The frame's caption names the first box; the second, which scorers
    // are told to set by its name, needs its own.
    auto* sink_label = Label("Min height difference", "lblsink");
    sink_label->setBuddy(sink);
    non_move_column->addWidget(sink_label);
    non_move_column->addWidget(sink);
    auto* zoom_frame = Frame("Zoom Factor");
    auto* zoomval = Box("zoomval", "1.2");
    (new QVBoxLayout(zoom_frame))->addWidget(zoomval);
    auto* half_frame = Frame("Half Window");
    auto* hlfwt = Box("hlfwt", "1");
    (new QVBoxLayout(half_frame))->addWidget(hlfwt);

    auto* race_frame = Frame("RACE DATA INTERFACE", "RaceFrame");
    auto* race_label = Label("RACE TASK Name and ID", "RaceLabel");
    auto* race_task = Box("RACETask", "NOTSET");
    auto* racetaskid = Box("racetaskid", "0");
    auto* list1 = new QListWidget(this);
    list1->setObjectName("List1");
    auto* race_grid = new QGridLayout(race_frame);
    race_grid->addWidget(race_label, 0, 0, 1, 2);
    race_grid->addWidget(race_task, 1, 0);
    race_grid->addWidget(racetaskid, 1, 1);
    race_grid->addWidget(list1, 2, 0, 1, 2);

    auto* save = Button("savesettings", "Save SETTINGS.ini");
    save->setDefault(true);

    auto* grid = new QGridLayout(this);
    int row = 0;
    // These eight ticks take rows 0 to 7 of column 0. The ceiling tick is left out because it sits
    // inside its own frame.
    for (QWidget* w : {static_cast<QWidget*>(fssc), static_cast<QWidget*>(cft),
                       static_cast<QWidget*>(multitrack), static_cast<QWidget*>(stsc),
                       static_cast<QWidget*>(use_date), static_cast<QWidget*>(usewp),
                       static_cast<QWidget*>(speed), static_cast<QWidget*>(useclosest)})
        grid->addWidget(w, row++, 0);
    // Column 1 starts again at the top; its six frames take rows 0 to 5, the same height that the
    // frames in columns 2 and 3 span.
    row = 0;
    for (QWidget* w : {takeoff_frame, scan_frame, gps_frame, ceiling_frame, zoom_frame, half_frame})
        grid->addWidget(w, row++, 1);
    grid->addWidget(speed_frame, 0, 2, 4, 1);
    grid->addWidget(non_move_frame, 4, 2, 2, 1);
    grid->addWidget(race_frame, 0, 3, 6, 1);
    // Row 8 is the first one free below the eight ticks, and the button spans all four columns. A
    // ninth tick would land on this row, so the button would have to move down.
    grid->addWidget(save, 8, 0, 1, 4);

    // The rules.
    Bind_Flag(fssc, s.First_SS_Only);
    Bind_Flag(cft, s.Check_For_Takeoff);
    Bind_Flag(multitrack, s.Multi_Track);
    Bind_Flag(stsc, s.Show_Timestamp);
    Bind_Flag(use_date, s.Use_Date);
    Bind_Flag(usewp, s.Use_Waypoints);
    Bind_Flag(useclosest, s.Use_Closest_Distance);
    Bind_Flag(clngchk, s.Check_For_Ceiling);
    // This tick has its own rule because it also switches the whole speed frame. The tick stays
    // outside that frame, otherwise turning it off would disable the control needed to turn it on
    // again. Form_Load enables the frame by the same test, so change both together.
    On_Click(speed, [this, speed_frame](bool on) {
        state_.Use_Speed = Flag_From_Tick(on);
        speed_frame->setEnabled(state_.Use_Speed != "N");
    });
    Bind_Real(takeoffarea, s.Takeoff_Point.Radius);
    Bind_Real(gpserror, s.GPS_Error);
    Bind_Real(hlfwt, s.Half_Square);
    Bind_Real(minspeed, s.Min_Speed);
    Bind_Real(maxspeed, s.Max_Speed);
    Bind_Real(mingoalspeed, s.Min_Goal_Speed);
    Bind_Real(sink, s.Min_Height_Diff);
    Bind_Whole(ceilng, s.Ceiling_Altitude);
    // Boxes with limits of their own get two rules, one for the text as it is typed and one for
    // when the entry is done, whose result goes back to On_Done. The rules are free functions on
    // the state and know nothing of the widgets.
    On_Typed(scanrange, [this](const std::string& t) { Scan_Range_Typed(state_, t); });
    On_Done(scanrange, [this](const std::string& t) { return Scan_Range_Done(state_, t); });
    On_Typed(lb_max_non_move, [this](const std::string& t) { Max_Non_Move_Typed(state_, t); });
    On_Done(lb_max_non_move, [this](const std::string& t) { return Max_Non_Move_Done(state_, t); });
    On_Typed(zoomval, [this](const std::string& t) { Zoom_Typed(state_, t); });
    On_Done(zoomval, [this](const std::string& t) { return Zoom_Done(state_, t); });
    // The name is stored exactly as typed, including an empty one, so it needs no second rule.
    On_Typed(race_task, [this](const std::string& t) { state_.Race_Task_Name = t; });
    On_Typed(racetaskid, [this](const std::string& t) { Race_Task_Id_Typed(state_, t); });
    On_Done(racetaskid, [this](const std::string& t) { return Race_Task_Id_Done(state_, t); });
    connect(minspc, &Click_Label::clicked, this, [this] { Choose_Colour(true); });
    connect(maxspc, &Click_Label::clicked, this, [this] { Choose_Colour(false); });
    // A RACE task is picked by its key and name as listed, whatever its
    // key's length.
    connect(list1, &QListWidget::currentRowChanged, this,
            [this, list1, race_task, racetaskid](int row) {
                // The row is -1 when no line is current; item() then returns null and the state is
                // left alone.
                const QListWidgetItem* item = list1->item(row);
                if (!item || !item->data(Qt::UserRole).isValid())
                    return; // a line saying the list failed
                const std::string key = std::to_string(item->data(Qt::UserRole).toLongLong());
                const std::string name = From_Q(item->data(Qt::UserRole + 1).toString());
                // Fill does not count as an edit, so the typed rules would not run by themselves.
                // The key is therefore handed to the same rule as a typed one, and the name is
                // stored directly below.
                Fill(racetaskid, key);
                Race_Task_Id_Typed(state_, key);
                Fill(race_task, name);
                state_.Race_Task_Name = name;
            });
    connect(save, &QPushButton::clicked, this, [this] { SaveSettings_Click(); });

    Form_Load();
}

void TaskSetup::Form_Load() {
    auto& s = state_;
    // Runs before any control is filled, so that the window shows the state as this call leaves
    // it.
    Open_Task_Setup(s, services_);
    findChild<QPushButton*>("savesettings")->setText(Message_To_Q(Task_Setup_Save_Caption(s)));

    // What the program shows is no edit: the variables stay as they are.
    Fill(findChild<QCheckBox*>("cft"), Ticked_Unless_N(s.Check_For_Takeoff));
    Fill(findChild<QCheckBox*>("fssc"), Ticked_Unless_N(s.First_SS_Only));
    // Set here directly, because filling the tick below does not run its click rule. Any value
    // other than "N", even an empty one, leaves the frame enabled.
    findChild<QGroupBox*>("SpeedLimits")->setEnabled(s.Use_Speed != "N");
    Fill(findChild<QCheckBox*>("speed"), Ticked_When_Y(s.Use_Speed));
    Fill(findChild<QLineEdit*>("minspeed"), Format_Pattern(s.Min_Speed, "00"));
    Fill(findChild<QLineEdit*>("maxspeed"), Format_Pattern(s.Max_Speed, "000"));
    Set_Text_Colour(findChild<QLabel*>("minspc"), static_cast<uint32_t>(s.Min_Speed_Color));
    Set_Text_Colour(findChild<QLabel*>("maxspc"), static_cast<uint32_t>(s.Max_Speed_Color));
    Fill(findChild<QLineEdit*>("mingoalspeed"), Format_Pattern(s.Min_Goal_Speed, "000"));
    Fill(findChild<QLineEdit*>("sink"), Format_Pattern(s.Min_Height_Diff, "0.0"));
    // A value that is neither "Y" nor "N" leaves the tick as it was; the time stamp tick further
    // down is treated the same way.
    if (s.Use_Closest_Distance == "Y") Fill(findChild<QCheckBox*>("useclosest"), true);
    if (s.Use_Closest_Distance == "N") Fill(findChild<QCheckBox*>("useclosest"), false);

    // The id box and the list are inside the frame and are hidden along with it. They are filled,
    // and the tasks fetched, only when RACE is in use.
    const bool race = s.Use_Race == "Y";
    findChild<QGroupBox*>("RaceFrame")->setVisible(race);
    findChild<QLabel*>("RaceLabel")->setVisible(race);
    auto* race_task = findChild<QLineEdit*>("RACETask");
    race_task->setEnabled(race);
    race_task->setVisible(race);
    if (race) {
        Fill(race_task, s.Race_Task_Name);
        Fill(findChild<QLineEdit*>("racetaskid"), std::to_string(s.Race_XML_Task_ID));
        List_RACE_Tasks();
    }

    Fill(findChild<QLineEdit*>("hlfwt"), Format_Double(s.Half_Square));
    // The one place where this method itself corrects the state. Written as a negated test, it
    // catches NaN as well as zero and negative factors: 0 becomes 1.2, while 1.5 is kept.
    if (!(s.Zoom_Factor > 0)) s.Zoom_Factor = 1.2;
    Fill(findChild<QLineEdit*>("zoomval"), Format_Double(s.Zoom_Factor));
    Fill(findChild<QLineEdit*>("GPSerror"), Format_Double(s.GPS_Error));
    Fill(findChild<QLineEdit*>("Takeoffarea"), Format_Double(s.Takeoff_Point.Radius));
    Fill(findChild<QLineEdit*>("LB_MAX_NON_MOVE"), std::to_string(s.Max_Non_Move));
    Fill(findChild<QLineEdit*>("scanrange"), Format_Double(s.Scan_Range));

    Fill(findChild<QCheckBox*>("UseDate"), Ticked_When_Y(s.Use_Date));
    Fill(findChild<QCheckBox*>("usewp"), Ticked_When_Y(s.Use_Waypoints));
    Fill(findChild<QCheckBox*>("multitrack"), Ticked_When_Y(s.Multi_Track));
    if (s.Show_Timestamp == "Y") Fill(findChild<QCheckBox*>("stsc"), true);
    if (s.Show_Timestamp == "N") Fill(findChild<QCheckBox*>("stsc"), false);
    Fill(findChild<QLineEdit*>("ceilng"), Format_Pattern(s.Ceiling_Altitude, "0000"));
    Fill(findChild<QCheckBox*>("clngchk"), s.Check_For_Ceiling == "Y");
}

void TaskSetup::List_RACE_Tasks() {
    auto* list1 = findChild<QListWidget*>("List1");
    list1->clear();
    // The qv:: is needed: inside the class the plain name finds this method, which takes no
    // arguments, and not the free function.
    const Race_Task_Listing listing = qv::List_RACE_Tasks(state_, services_, race_database_);
    // While the lines are added, no row change can reach the handler that overwrites the task id
    // and name in the state.
    const QSignalBlocker quiet(list1);
    for (std::size_t i = 0; i < listing.Lines.size(); ++i) {
        // Passing the list as parent appends the item and gives the list ownership, so clear()
        // deletes it on the next fill.
        auto* item = new QListWidgetItem(Message_To_Q(listing.Lines[i]), list1);
        if (listing.Ok) {
            // On success Lines and Tasks run in parallel, so line i belongs to task i. The key and
            // name go under the two roles the row handler reads; message lines of a failed listing
            // get no data, and that is how the handler knows to skip them.
            item->setData(Qt::UserRole, static_cast<qlonglong>(listing.Tasks[i].Key));
            item->setData(Qt::UserRole + 1, To_Q(listing.Tasks[i].Name));
        }
    }
}

void TaskSetup::Choose_Colour(bool minimum) {
    if (!services_.prompter) return;
    // One last colour serves both limits, so the chooser opens with whichever colour was picked
    // last, for the minimum or the maximum.
    const auto colour = services_.prompter->Choose_Colour(last_colour_);
    if (!colour) return; // cancelled: nothing changes
    last_colour_ = *colour;
    (minimum ? state_.Min_Speed_Color : state_.Max_Speed_Color) = static_cast<Long>(*colour);
    Set_Text_Colour(findChild<QLabel*>(minimum ? "minspc" : "maxspc"), *colour);
    // The caption beside the speed box takes the chosen colour as its background, while the
    // clickable label takes it as text. Form_Load sets only the text colour, so this background
    // appears only after a choice.
    Set_Back_Colour(findChild<QLabel*>(minimum ? "Label4" : "Label8"), *colour);
}

void TaskSetup::SaveSettings_Click() {
    // With any result other than Saved the window stays open and the entries remain on screen.
    if (Save_Task_Setup(state_, services_) == Save_Result::Saved) close();
}

} // namespace qv
