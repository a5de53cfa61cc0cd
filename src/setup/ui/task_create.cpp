/*
 * Puts the task editor on the screen and keeps it equal to model_, which holds the values and the
 * rules. Build makes the controls and connects them; a handler passes its rule to Run, which calls
 * the model and then Show_Model, which writes the model's values back into the controls. While it
 * writes, showing_ and signal blockers keep these changes from coming back as the operator's. The
 * first column of each grid is covered by a second view that stays in place, and one floating box
 * edits a task cell until the focus leaves it.
 */
#include "task_create.h"

#include "adda_tp.h"
#include "core/date_time.h"
#include "core/ui/qt_seams.h"
#include "core/ui/screen_place.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace qv {

namespace {

// Backgrounds of the task grid's first column: Show_Grids paints a row red when the model flags it
// and cyan otherwise.
const QColor Head_Cyan(0, 255, 255);
const QColor Head_Red(255, 0, 0);

const char* const Time_Tip_1130 = "HH:mm:ss 11:30:00 for example, make sure your computer is using "
                                  "HH:mm:ss , no PM or AM can be used";
const char* const Time_Tip_1530 = "HH:mm:ss 15:30:00 for example, make sure your computer is using "
                                  "HH:mm:ss , no PM or AM can be used";

QGroupBox* Frame(const char* name, const char* caption, QWidget* parent) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Returns the control it was given, so that it can be made, named and stored in one expression. A
// null tip leaves the tooltip unset.
template <class W> W* Named(W* w, const char* name, const char* tip = nullptr) {
    w->setObjectName(QString::fromLatin1(name));
    if (tip) w->setToolTip(QString::fromLatin1(tip));
    return w;
}

// Starts without rows, as Show_Grids takes their number from the model. Editing in the cells is
// off because a changed text has to go through the model's rules.
QTableWidget* Make_Grid(const char* name, const char* tip, QWidget* parent) {
    auto* grid = Named(new QTableWidget(0, Grid_Columns, parent), name, tip);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    return grid;
}

// Makes the item when a cell is first written and reuses it later, so the head colouring in
// Show_Grids can rely on it. An equal text is not written again, which spares a change signal and
// a repaint.
void Set_Cell(QTableWidget* grid, int row, int column, const std::string& text) {
    QTableWidgetItem* item = grid->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, column, item);
    }
    const QString q = To_Q(text);
    if (item->text() != q) item->setText(q);
}

// Seconds since midnight, the unit the model takes: 11:30:00 gives 11 * 3600 + 30 * 60 = 41400.
int Seconds_Of(const QTime& t) {
    return QTime(0, 0).secsTo(t);
}
// QTime wraps at midnight, so 86400 seconds come out as 00:00:00 and 90000 as 01:00:00.
QTime Time_Of(int seconds) {
    return QTime(0, 0).addSecs(seconds);
}
QDate Q_Date(Date_Time d) {
    const Date_Parts p = Split_Date(d);
    return QDate(p.Year, p.Month, p.Day);
}

// Shows an option as selected or, for none, the whole frame unselected.
void Show_Option(QRadioButton* button, bool on) {
    if (button->isChecked() == on) return;
    const QSignalBlocker block(button);
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so the exclusion
    // is lifted for that moment. Otherwise the frame would go on showing an option the model no
    // longer holds.
    if (!on && button->autoExclusive()) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    } else {
        button->setChecked(on);
    }
}

// The open window of this kind and name; null when none is open.
template <class W> W* Open_Top_Level(const char* name) {
    // A hidden window is passed over even when its name fits, and the cast turns down a widget of
    // another class with the same name.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == QLatin1String(name))
            if (auto* w = qobject_cast<W*>(top)) return w;
    return nullptr;
}

} // namespace

Task_Create::Task_Create(Program_State& state, Services& services, Setup_Hooks& hooks,
                         QWidget* parent)
    : QWidget(parent), state_(state), services_(services), model_(state, services, hooks) {
    setObjectName("Task_Create");
    // Closing destroys the editor, so code that may run later, such as the callback in
    // Show_AddaTP, must not rely on a plain pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Create a Task - make sure your Time in Regional Settings is set to HH:mm:ss  "
                   "and Date dd-MMM-yy");
    // The order matters: Show_Model writes to controls that Build has made and shows the model as
    // Open leaves it. The size comes last because the page's wanted size depends on the texts and
    // frames shown.
    Build();
    model_.Open();
    Show_Model();
    Fit_To_Screen();
}

void Task_Create::Fit_To_Screen() {
    // The whole page when the screen has room for it, else the screen less
    // the window manager's title bar and border.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for a scroll bar is added both ways, so that one bar does not take space from the page
    // and call up the other.
    QSize want = page_->sizeHint() + QSize(bar, bar);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        // An available area of 1366 by 768 and a title bar of 24 pixels give a limit of 1358 by
        // 736. A smaller page keeps its own size.
        want = want.boundedTo(screen->availableGeometry().size() - QSize(8, title + 8));
    }
    resize(want);
}

Task_Create::~Task_Create() = default;

// Files the new picker in pickers_ under its enum value. Show_Model uses the slots up to
// Picker_Count without a null test, so Build has to make a picker for each of them.
QTimeEdit* Task_Create::Make_Picker(Picker picker, const char* tip, QWidget* parent) {
    auto* edit = Named(new QTimeEdit(parent), Picker_Name(picker), tip);
    // Fixed format, never the machine's locale.
    edit->setLocale(QLocale::c());
    edit->setDisplayFormat("HH:mm:ss");
    pickers_[static_cast<int>(picker)] = edit;
    connect(edit, &QTimeEdit::timeChanged, this, [this, picker](const QTime& t) {
        if (showing_) return;
        Run([&] { model_.Change_Time(picker, Seconds_Of(t)); });
    });
    return edit;
}

QRadioButton* Task_Create::Make_Option(QWidget* parent, const char* name, const char* caption,
                                       const char* tip, std::function<void()> rule) {
    auto* button = Named(new QRadioButton(QString::fromLatin1(caption), parent), name, tip);
    // The rule runs on every selection: when the option becomes selected,
    // and when the selected option is clicked again.
    connect(button, &QRadioButton::toggled, this, [this, rule](bool on) {
        if (showing_ || !on) return;
        // A click on an unselected option sends toggled first and clicked second; the flag tells
        // the second handler that the rule has already run. A click on the selected option sends
        // clicked alone, and the rule runs there.
        toggled_ = true;
        Run(rule);
    });
    connect(button, &QRadioButton::clicked, this, [this, rule] {
        if (showing_) return;
        if (!toggled_) Run(rule);
        // Cleared after the click, or the next click on an already selected option would be
        // skipped.
        toggled_ = false;
    });
    return button;
}

// A rule can affect more than the control that was used, for example hide a frame or clear an
// option, so the whole display is written again once the action is done.
void Task_Create::Run(const std::function<void()>& action) {
    action();
    Show_Model();
}

void Task_Create::Build() {
    // The controls sit on a page inside a scroll area: on a small screen
    // (a laptop's 1366x768) the window shrinks to the screen and the rest
    // of the page, the Save buttons too, is reached by scrolling.
    auto* window_layout = new QVBoxLayout(this);
    window_layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    // The page follows the window's size down to the page's minimum; below that the scroll bars
    // appear.
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    window_layout->addWidget(scroll_);
    page_ = new QWidget;
    scroll_->setWidget(page_);
    auto* outer = new QVBoxLayout(page_);

    tbrMain_ =
        Named(new QToolBar(this), "tbrMain", "Use Insert or Delete Icon to modify the task table");
    for (const char* key : {"InsertRow", "DelRow"}) {
        QAction* action =
            tbrMain_->addAction(key == std::string("InsertRow") ? "Insert Row" : "Remove Row");
        // The handler below passes this object name to Toolbar_Button as the key, so renaming an
        // action changes what the model is told.
        action->setObjectName(key);
        action->setToolTip(action->text());
    }
    connect(tbrMain_, &QToolBar::actionTriggered, this, [this](QAction* action) {
        // Both model calls share one Run, so the grid is not shown again between taking the typed
        // text and changing the rows.
        Run([&] {
            // A toolbar button takes no focus: the radius being typed goes
            // into its own cell before the rows move under the box.
            if (txtEdit_->isVisible()) model_.Edit_Lost_Focus(From_Q(txtEdit_->text()));
            model_.Toolbar_Button(From_Q(action->objectName()));
        });
    });
    outer->addWidget(tbrMain_);

    auto* body = new QHBoxLayout;
    outer->addLayout(body);

    // Left: the waypoints and the task table.
    auto* left = new QVBoxLayout;
    body->addLayout(left, 3);
    auto* waypoints =
        Frame("Waypoints", " Turnpoint List created by GARMIN  Score a Pilot +  COPY ", this);
    auto* wl = new QVBoxLayout(waypoints);
    lbl1_ = Named(new QLabel(waypoints), "lbl1");
    wl->addWidget(lbl1_);
    wptsgrid_ = Make_Grid("wptsgrid",
                          " select a waypoint row  and it will get added to the task definition "
                          "table",
                          waypoints);
    wl->addWidget(wptsgrid_);
    auto* wgps = Named(new QPushButton("Click here if the list above is empty or wrong", waypoints),
                       "wgps", "How to get or fix the compid.csv file");
    auto* cmdatp = Named(new QPushButton("Add a Turnpoint", waypoints), "cmdatp",
                         "Add a turnpoint by typing in the coordinates");
    auto* wb = new QHBoxLayout;
    wb->addWidget(wgps);
    wb->addWidget(cmdatp);
    wl->addLayout(wb);
    left->addWidget(waypoints, 3);
    // The column is dropped, so a click anywhere in a waypoint's row has the same effect.
    connect(wptsgrid_, &QTableWidget::cellClicked, this,
            [this](int row, int) { Run([&] { model_.Waypoint_Grid_Click(row); }); });
    connect(wgps, &QPushButton::clicked, this, [this] { model_.Turnpoint_File_Help(); });
    connect(cmdatp, &QPushButton::clicked, this, [this] { Show_AddaTP(); });

    tskgrid_ = Make_Grid(
        "tskgrid",
        "Task - Select a Radius orSS/ES column to change it. Select the first column, which turns "
        "red, to overwrite it by choosing another waypoint. Or use the insert or delete icon at "
        "the top. An SS is NOT a turnpoint. If an SS is also a turnpoint it has to appear twice in "
        "this table.",
        this);
    left->addWidget(tskgrid_, 2);
    // Column 0 lies under the row heads, so clicks on it arrive through heads_ below, as
    // Task_Col_Label.
    connect(tskgrid_, &QTableWidget::cellClicked, this,
            [this](int row, int column) { Run([&] { model_.Task_Grid_Click(row, column); }); });
    // The keyboard moves the current row too; the toolbar works on it.
    connect(tskgrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Handed over without Run: a redisplay would put the current cell back into the column
        // given by Clicked_Column and so undo a keyboard move along the row.
        if (!showing_) model_.Set_Current_Row(row);
    });
    heads_ =
        Build_Row_Heads(tskgrid_, [this](int row) { model_.Task_Grid_Click(row, Task_Col_Label); });
    wpts_heads_ = Build_Row_Heads(wptsgrid_, [this](int row) { model_.Waypoint_Grid_Click(row); });
    // The box belongs to the page but to no layout, since Show_Edit_Box lays it over a cell. The
    // event filter reports the loss of focus that ends an edit.
    txtEdit_ = Named(new QLineEdit(page_), "txtEdit");
    txtEdit_->hide();
    txtEdit_->installEventFilter(this);
    // Every row is as tall as the in-place box, so the box covers a cell.
    tskgrid_->verticalHeader()->setMinimumSectionSize(txtEdit_->sizeHint().height());
    tskgrid_->verticalHeader()->setDefaultSectionSize(txtEdit_->sizeHint().height());
    // The heads are a view with row heights of its own. They must equal the grid's, or the heads
    // would drift away from their rows further down.
    heads_->verticalHeader()->setMinimumSectionSize(txtEdit_->sizeHint().height());
    heads_->verticalHeader()->setDefaultSectionSize(txtEdit_->sizeHint().height());
    // The waypoint grid's heads keep its rows' height.
    wpts_heads_->verticalHeader()->setDefaultSectionSize(
        wptsgrid_->verticalHeader()->defaultSectionSize());

    // Right: the task's number, date, type and times.
    auto* right = new QVBoxLayout;
    body->addLayout(right, 2);
    auto* top = new QHBoxLayout;
    right->addLayout(top);
    auto* day = Frame("Day", "Task", this);
    day->setToolTip("This task does not match the taskid that RACE will assign. It will create a "
                    "directory called TASKxx , using the number that you type in here");
    // The starting text is put in before the signal is connected, so no model rule runs for it.
    tday_ = Named(new QLineEdit("01", day), "tday",
                  "Creates TASKxx directory when you hit one of the Save buttons");
    tday_->setMaxLength(2);
    (new QVBoxLayout(day))->addWidget(tday_);
    top->addWidget(day);
    // The signal comes with each keystroke: typing 12 into an empty box calls the rule with "1"
    // and then with "12", so it meets unfinished numbers too.
    connect(tday_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (showing_) return;
        Run([&] { model_.Change_Task_Number(From_Q(text)); });
    });

    auto* datef = Frame("Datef", "Date", this);
    DTP1_ = Named(new QDateEdit(datef), "DTP1", "Use the calendar and choose the day");
    // The C locale gives English month names whatever the computer's language is.
    DTP1_->setLocale(QLocale::c());
    DTP1_->setDisplayFormat("dd-MMM-yyyy");
    DTP1_->setCalendarPopup(true);
    // Set before the signal is connected, because a date outside the range is moved to the nearest
    // limit, and that change is not the operator's.
    DTP1_->setDateRange(Q_Date(Date_Picker_Min()), Q_Date(Date_Picker_Max()));
    (new QVBoxLayout(datef))->addWidget(DTP1_);
    top->addWidget(datef);
    connect(DTP1_, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (showing_) return;
        Run([&] { model_.Change_Date(Make_Date(d.year(), d.month(), d.day())); });
    });

    auto* tzf = Frame("tzf", "Time Zone", this);
    tz_ = Named(new QLineEdit("02", tzf), "tz",
                "Time Zone in hours, adjusts the GPS time (UTC) to local time");
    // Three characters hold a sign and two digits, such as -10.
    tz_->setMaxLength(3);
    (new QVBoxLayout(tzf))->addWidget(tz_);
    top->addWidget(tzf);
    connect(tz_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (showing_) return;
        Run([&] { model_.Change_Time_Zone(From_Q(text)); });
    });

    auto* types = new QHBoxLayout;
    right->addLayout(types);
    // Radio buttons with the same parent exclude one another in Qt. The frame is that parent, so
    // the task types form one group, apart from the options in other frames.
    auto* frame8 = Frame("Frame8", "", this);
    frame8->setToolTip("Type of Task");
    auto* f8 = new QVBoxLayout(frame8);
    struct Type_Def {
        Task_Type_Option option;
        const char* name;
        const char* caption;
        const char* tip;
    };
    const Type_Def type_defs[] = {
        {Task_Type_Option::optgoal, "optgoal", "Goal",
         "Goal based task, typical task used in a FAI/CIVL comp"},
        {Task_Type_Option::optfree, "optfree", "Free XC",
         "RACE Free Type Task, just fly away as far as possible"},
        {Task_Type_Option::optheading, "optheading", "AXIS  XC",
         "RACE Heading type task, follow a heading defined by a start and a direction point"},
        {Task_Type_Option::optopen, "optopen", "SS TP Free XC",
         "Follow a task defined by SS and optional TPs,  then Open cross country, no goal, "
         "measure furthest from takeoff"},
        {Task_Type_Option::TaskAxis, "TaskAxis", "SS TP Free Axis",
         "First follow a task defined by a SS and optional TPs, then open XC, measured against "
         "an axis from takeoff and last task point"},
    };
    for (const auto& t : type_defs) {
        // The rule is called long after this loop and its table are gone, so it captures a copy of
        // the option.
        const Task_Type_Option option = t.option;
        auto* b = Make_Option(frame8, t.name, t.caption, t.tip,
                              [this, option] { model_.Select_Task_Type(option); });
        f8->addWidget(b);
        // Show_Model compares this index with the number of the model's task type for 0 to 4, so
        // the table's five entries have to fill those five slots.
        type_options_[static_cast<int>(option)] = b;
    }
    types->addWidget(frame8);

    auto* frame4 = Frame("Frame4", "", this);
    frame4->setToolTip("Old FAI Sector or use Cylinder Turnpoints? Or is it a fun Hand Tow event? "
                       "Mostly you will use a Cylinder based task for FAI/CIVL comps");
    auto* f4 = new QVBoxLayout(frame4);
    useCyl_ = Make_Option(frame4, "useCyl", "Use Cylinder", "Use Cylinders instead of FAI Sectors",
                          [this] { model_.Select_Comp_Type(Comp_Type_Option::useCyl); });
    optht_ =
        Make_Option(frame4, "optht", "Hand Tow", "Hand Towing Record attempt, a fun comp event",
                    [this] { model_.Select_Comp_Type(Comp_Type_Option::optht); });
    for (auto* b : {useCyl_, optht_}) {
        f4->addWidget(b);
    }
    types->addWidget(frame4);

    auto* frame5 = Frame("Frame5", "Take Off", this);
    auto* f5 = new QGridLayout(frame5);
    f5->addWidget(new QLabel("Opens", frame5), 0, 0);
    f5->addWidget(Make_Picker(Picker::too, nullptr, frame5), 0, 1);
    f5->addWidget(new QLabel("Closes", frame5), 1, 0);
    f5->addWidget(Make_Picker(Picker::toc, nullptr, frame5), 1, 1);
    right->addWidget(frame5);

    // Show_Model hides this block by the model's ssframe flag, but goes on filling the pickers and
    // options inside it.
    ssframe_ = Frame("ssframe", "Speed Section", this);
    auto* ss = new QGridLayout(ssframe_);
    ss->addWidget(new QLabel("Opens", ssframe_), 0, 0);
    ss->addWidget(Make_Picker(Picker::sto, Time_Tip_1130, ssframe_), 0, 1);
    ss->addWidget(new QLabel("Closes", ssframe_), 1, 0);
    ss->addWidget(Make_Picker(Picker::stc, Time_Tip_1530, ssframe_), 1, 1);
    auto* default_label = new QLabel("Default", ssframe_);
    default_label->setToolTip("If a pilot is after that time he gets set as crossing at this time");
    ss->addWidget(default_label, 2, 0);
    ss->addWidget(Make_Picker(Picker::STDefault, Time_Tip_1530, ssframe_), 2, 1);
    fssc_ = Named(new QCheckBox("Use first SS Crossing ", ssframe_), "fssc",
                  "Tick means first  crossing of pilot over  SS line is used. No tick means last "
                  "crossing of pilot over SS line is used");
    ss->addWidget(fssc_, 3, 0, 1, 2);
    connect(fssc_, &QCheckBox::toggled, this, [this](bool on) {
        if (showing_) return;
        Run([&] { model_.Set_First_SS_Only(on); });
    });
    auto* frame7 = Frame("Frame7", "Starting from", ssframe_);
    auto* f7 = new QVBoxLayout(frame7);
    ssoutside_ = Make_Option(
        frame7, "ssoutside", "Outside",
        "Pilot has to cross from the outside towards the inside of the SS Cylinder after it opens",
        [this] { model_.Select_SS_Approach(Approach_Option::outside); });
    ssinside_ = Make_Option(
        frame7, "ssinside", "Inside",
        "Pilot has to cross the  SS Cylinder from the inside to the outside after it opens",
        [this] { model_.Select_SS_Approach(Approach_Option::inside); });
    for (auto* b : {ssoutside_, ssinside_}) {
        f7->addWidget(b);
    }
    // Spans rows 0 and 1 beside Opens and Closes; SSOption_ below spans rows 2 and 3 beside
    // Default and the tick.
    ss->addWidget(frame7, 0, 2, 2, 1);
    SSOption_ = Frame("SSOption", "SS Option ", ssframe_);
    auto* so = new QVBoxLayout(SSOption_);
    r2g_ = Make_Option(SSOption_, "r2g", "Race to Goal",
                       "All pilots are using the same SS open time, first one in Goal wins",
                       [this] { model_.Select_Start(Start_Option::r2g); });
    elt_ = Make_Option(SSOption_, "elt", "Elapsed Time",
                       "When Pilot is crossing SS, that  Time is used to calculate his elapsed "
                       "time until he gets to goal",
                       [this] { model_.Select_Start(Start_Option::elt); });
    for (auto* b : {r2g_, elt_}) {
        so->addWidget(b);
    }
    ss->addWidget(SSOption_, 2, 2, 2, 1);
    right->addWidget(ssframe_);

    // Holds the frames for ES, goal, cut-off and stop flying. Hiding it hides these four whatever
    // the flags for esc_ and goalframe_ say.
    Frame2_ = Frame("Frame2", "", this);
    auto* f2 = new QGridLayout(Frame2_);
    esc_ = Frame("esc", "ES Closes", Frame2_);
    esc_->setToolTip("End of Speed Section Closes");
    auto* es = new QVBoxLayout(esc_);
    es->addWidget(Make_Picker(Picker::eos, Time_Tip_1530, esc_));
    esoutside_ =
        Make_Option(esc_, "esoutside", "Outside", "Approaching ES from outside, the usual ",
                    [this] { model_.Select_ES_Approach(Approach_Option::outside); });
    esinside_ = Make_Option(esc_, "esinside", "Inside",
                            "Approaching ES from inside, no idea how that would work in real life",
                            [this] { model_.Select_ES_Approach(Approach_Option::inside); });
    // The operator cannot choose this option, but Show_Model can still show it as selected,
    // because a disabled button takes setChecked.
    esinside_->setEnabled(false);
    for (auto* b : {esoutside_, esinside_}) {
        es->addWidget(b);
    }
    f2->addWidget(esc_, 0, 0);
    goalframe_ = Frame("goalframe", "Goal Closes", Frame2_);
    auto* gf = new QVBoxLayout(goalframe_);
    gf->addWidget(Make_Picker(Picker::gc,
                              "HH:mm:ss 17:30:00 for example, make sure your computer is using "
                              "HH:mm:ss , no PM or AM can be used",
                              goalframe_));
    usegoalline_ = Make_Option(goalframe_, "usegoalline", "Use Goal Line",
                               "Use a Goal Line perpendicular to track to cross over, crossing "
                               "time will be interpolated",
                               [this] { model_.Select_Goal(Goal_Option::usegoalline); });
    useCylgoal_ = Make_Option(
        goalframe_, "useCylgoal", "Use Cylinder ",
        "Use a Cylinder to cross over for goal time, crossing time will be interpolated",
        [this] { model_.Select_Goal(Goal_Option::useCylgoal); });
    for (auto* b : {usegoalline_, useCylgoal_}) {
        gf->addWidget(b);
    }
    f2->addWidget(goalframe_, 0, 1);
    auto* frame6 = Frame("Frame6", "Cut Off", Frame2_);
    (new QVBoxLayout(frame6))
        ->addWidget(Make_Picker(Picker::coff,
                                "Score pilot up to this time. For example when a task got "
                                "stopped. Or when goal closes.",
                                frame6));
    f2->addWidget(frame6, 1, 0);
    auto* frame3 = Frame("Frame3", "Stop Flying", Frame2_);
    (new QVBoxLayout(frame3))
        ->addWidget(Make_Picker(Picker::sf,
                                "Score pilot 0 if still airborne after that time. Idea is to "
                                "have pilots on the ground and  report down and safe , and get "
                                "them collected. ",
                                frame3));
    f2->addWidget(frame3, 1, 1);
    right->addWidget(Frame2_);

    auto* frame1 = Frame("Frame1", "", this);
    auto* f1 = new QVBoxLayout(frame1);
    auto* savetask = Named(new QPushButton("Save the Task Coordinates", frame1), "savetask",
                           "Waypoint Coordinates that define the Task get saved");
    // Kept as a member, unlike savetask, because Show_Model can replace its tooltip.
    tsktimes_ = Named(new QPushButton("Save the Task Times", frame1), "tsktimes",
                      "Task Times and Settings get saved and make it the default Task that gets "
                      "loaded next time");
    auto* label3 =
        Named(new QLabel("Save then Exit and restart QV. Then check if the Task looks ok", frame1),
              "Label3");
    f1->addWidget(savetask);
    f1->addWidget(tsktimes_);
    f1->addWidget(label3);
    right->addWidget(frame1);
    connect(savetask, &QPushButton::clicked, this,
            [this] { Run([&] { model_.Save_Task_Coordinates(); }); });
    connect(tsktimes_, &QPushButton::clicked, this,
            [this] { Run([&] { model_.Save_Task_Times(); }); });

    fromRace_ =
        Named(new QPushButton("Get Task Info from a RACE XML Export Task file", this), "fromRace",
              "Read Task Data from a RACE XML file Export Task, , this requires that "
              "RACE has been loaded with a task and an xml file got exported from RACE");
    right->addWidget(fromRace_);
    connect(fromRace_, &QPushButton::clicked, this,
            [this] { Run([&] { model_.Get_Task_From_Race(); }); });
    // Stays empty here; Show_Model fills in the text and the tooltip from the model.
    tskdir_ = Named(new QLabel(this), "tskdir");
    right->addWidget(tskdir_);
}

QTableView* Task_Create::Build_Row_Heads(QTableWidget* grid, std::function<void(int row)> clicked) {
    // Column 0 (the task grid's TO, 1, 2, ..., GOAL; the waypoint grid's
    // names) stays in place while the grid scrolls right: a second view of
    // the same cells, showing only that column, lies over the grid's left
    // edge.
    auto* heads = new QTableView(grid);
    // With the model shared, a text or colour written to the grid shows in the heads without being
    // copied.
    heads->setModel(grid->model());
    // Must follow setModel, which gives the view a new selection model of its own. Sharing the
    // grid's keeps one current cell for both views.
    heads->setSelectionModel(grid->selectionModel());
    heads->horizontalHeader()->hide();
    heads->verticalHeader()->hide();
    for (int c = 1; c < Grid_Columns; ++c)
        heads->setColumnHidden(c, true);
    heads->setEditTriggers(QAbstractItemView::NoEditTriggers);
    heads->setSelectionMode(QAbstractItemView::SingleSelection);
    // The heads take no focus, which leaves the arrow keys to the grid beneath.
    heads->setFocusPolicy(Qt::NoFocus);
    heads->setFrameShape(QFrame::NoFrame);
    heads->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heads->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    heads->setToolTip(grid->toolTip());
    connect(heads, &QTableView::clicked, this,
            [this, clicked](const QModelIndex& index) { Run([&] { clicked(index.row()); }); });
    // The two bars drive each other, so scrolling works over either view. It does not go round in
    // circles, since setValue sends no signal when the value is unchanged.
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, heads->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(heads->verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(),
            &QScrollBar::setValue);
    // The header is an object of its own, so blocking the grid's signals in Show_Model does not
    // stop this one, and the heads follow when columns are fitted to their texts.
    connect(grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this] { Place_Row_Heads(); });
    // Lets eventFilter see the grid being resized, as the height of the heads depends on it.
    grid->installEventFilter(this);
    return heads;
}

void Task_Create::Place_Row_Heads() {
    for (auto [grid, heads] : {std::pair{tskgrid_, heads_}, std::pair{wptsgrid_, wpts_heads_}}) {
        // A call can come before Build has made the second overlay; a missing one is skipped.
        if (!heads) continue;
        const int frame = grid->frameWidth();
        const int width = grid->columnWidth(0);
        heads->setColumnWidth(0, width);
        // Starts inside the grid's frame and ends with its viewport, above a horizontal scroll
        // bar. A frame of 1, a first column of 80 and a viewport 300 high give 80 by 300 at (1,
        // 1).
        heads->setGeometry(frame, frame, width, grid->viewport()->height());
        // Set after the geometry, since the range the bar accepts depends on the view's height.
        heads->verticalScrollBar()->setValue(grid->verticalScrollBar()->value());
    }
}

// ---------------------------------------------------------------- showing

void Task_Create::Show_Grids() {
    const auto& rows = model_.Task_Rows();
    const int n = static_cast<int>(rows.size());
    if (tskgrid_->rowCount() != n) tskgrid_->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < Grid_Columns; ++c)
            Set_Cell(tskgrid_, r, c, rows[r].Cells[c]);
        // The loop above has made this item through Set_Cell, so it is not null.
        tskgrid_->item(r, Task_Col_Label)->setBackground(rows[r].Head_Red ? Head_Red : Head_Cyan);
    }
    // An empty table is left out because clamp would get 0 and -1, an upper limit below the lower
    // one.
    if (n > 0) {
        // Column 1 at least, so that the selection colour does not cover the red or cyan of the
        // head.
        const int column = std::max(model_.Clicked_Column(), 1);
        // A row outside the table is brought to the nearest end: with 5 rows, -1 gives row 0 and 7
        // gives row 4. The grid's signals are blocked, so the model is not told of the corrected
        // row.
        tskgrid_->setCurrentCell(std::clamp(model_.Current_Row(), 0, n - 1), column);
    }

    const auto& wpts = model_.Waypoint_Rows();
    const int m = static_cast<int>(wpts.size());
    if (wptsgrid_->rowCount() != m) wptsgrid_->setRowCount(m);
    for (int r = 0; r < m; ++r)
        for (int c = 0; c < Grid_Columns; ++c)
            Set_Cell(wptsgrid_, r, c, wpts[r][c]);
    // Names and numbers are shown whole.
    wptsgrid_->resizeColumnsToContents();
    tskgrid_->resizeColumnsToContents();
    // Needed even after the fitting above: when no column changes its width, no sectionResized
    // arrives to place the heads.
    Place_Row_Heads();
}

void Task_Create::Show_Edit_Box() {
    const Cell_Edit& edit = model_.Edit();
    if (!edit.Visible) {
        txtEdit_->hide();
        return;
    }
    // A box already open on this cell is left alone, or a redisplay would replace the text typed
    // so far. One that was closed in between is filled anew, even on the same cell.
    if (txtEdit_->isVisible() && shown_edit_ == std::pair{edit.Row, edit.Column}) return;
    shown_edit_ = {edit.Row, edit.Column};
    if (QTableWidgetItem* item = tskgrid_->item(edit.Row, edit.Column)) {
        // Scrolling comes before measuring, as the cell's rectangle is relative to the visible
        // part of the grid.
        tskgrid_->scrollToItem(item);
        const QRect cell = tskgrid_->visualItemRect(item);
        // The box is a child of the page, so the corner is translated to it: with the viewport at
        // (20, 300), a cell at (80, 60) puts the box at (100, 360).
        const QPoint at = tskgrid_->viewport()->mapTo(page_, cell.topLeft());
        txtEdit_->setGeometry(at.x(), at.y(), cell.width(), txtEdit_->sizeHint().height());
    }
    txtEdit_->setText(To_Q(edit.Text));
    txtEdit_->show();
    txtEdit_->raise();
    // The box has to hold the focus, because its text reaches the model when the focus leaves it.
    txtEdit_->setFocus();
}

void Task_Create::Show_Model() {
    // Covers what the blockers below miss: checking one radio button makes Qt uncheck its
    // neighbour, whose signals are not blocked.
    showing_ = true;
    const Task_Editor_Controls& c = model_.Controls();
    {
        // setRowCount and setCurrentCell could send currentCellChanged as if the operator had
        // moved. The braces end the blocking once the grids are filled.
        const QSignalBlocker b1(tskgrid_), b2(wptsgrid_);
        Show_Grids();
    }
    lbl1_->setText(Message_To_Q(c.lbl1));
    tskdir_->setText(Message_To_Q(c.tskdir_Caption));
    tskdir_->setToolTip(Message_To_Q(c.tskdir_Tip));
    // An empty tip from the model leaves the present tooltip, at first the one from Build.
    if (!c.tsktimes_Tip.empty()) tsktimes_->setToolTip(Message_To_Q(c.tsktimes_Tip));
    for (auto [box, text] : {std::pair{tday_, &c.tday}, std::pair{tz_, &c.tz}}) {
        // Compared first because setText moves the cursor to the end. When the model holds just
        // what the operator typed, the cursor stays where it is.
        if (box->text() != To_Q(*text)) {
            const QSignalBlocker block(box);
            box->setText(To_Q(*text));
        }
    }
    {
        const QSignalBlocker block(DTP1_);
        // The picker shows a date outside its range as the nearest limit; with the signals
        // blocked, the model keeps its own.
        DTP1_->setDate(Q_Date(c.DTP1));
    }
    for (int i = 0; i < Picker_Count; ++i) {
        const QSignalBlocker block(pickers_[i]);
        pickers_[i]->setTime(Time_Of(c.Times[i]));
    }
    for (int i = 0; i < 5; ++i)
        Show_Option(type_options_[i], static_cast<int>(c.Task_Type) == i);
    // When the model's value is neither of the two, both calls clear their button and the frame
    // shows no choice. The pairs below work the same way.
    Show_Option(useCyl_, c.Comp_Type == Comp_Type_Option::useCyl);
    Show_Option(optht_, c.Comp_Type == Comp_Type_Option::optht);
    Show_Option(useCylgoal_, c.Goal == Goal_Option::useCylgoal);
    Show_Option(usegoalline_, c.Goal == Goal_Option::usegoalline);
    Show_Option(ssoutside_, c.SS_Approach == Approach_Option::outside);
    Show_Option(ssinside_, c.SS_Approach == Approach_Option::inside);
    Show_Option(esoutside_, c.ES_Approach == Approach_Option::outside);
    Show_Option(esinside_, c.ES_Approach == Approach_Option::inside);
    Show_Option(r2g_, c.Start == Start_Option::r2g);
    Show_Option(elt_, c.Start == Start_Option::elt);
    if (fssc_->isChecked() != c.fssc) {
        const QSignalBlocker block(fssc_);
        fssc_->setChecked(c.fssc);
    }
    ssframe_->setVisible(c.ssframe);
    esc_->setVisible(c.esc);
    goalframe_->setVisible(c.goalframe);
    SSOption_->setVisible(c.SSOption);
    Frame2_->setVisible(c.Frame2);
    pickers_[static_cast<int>(Picker::STDefault)]->setEnabled(c.STDefault_Enabled);
    fromRace_->setEnabled(c.fromRace_Enabled);
    showing_ = false;
    // Comes last because the place of the box depends on the rows and column widths set above.
    Show_Edit_Box();
}

// ---------------------------------------------------------------- events

bool Task_Create::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == tskgrid_ || watched == wptsgrid_) && event->type() == QEvent::Resize)
        Place_Row_Heads();
    // The focus also goes when another window becomes active, which ends the edit as well. Hiding
    // the box takes its focus too, and the test for visible keeps that from counting as a second
    // end.
    if (watched == txtEdit_ && event->type() == QEvent::FocusOut && txtEdit_->isVisible()) {
        // Copied before Run, whose redisplay may hide or refill the box.
        const std::string text = From_Q(txtEdit_->text());
        Run([&] { model_.Edit_Lost_Focus(text); });
    }
    // The events are only watched: the base class returns false, so the control still handles them
    // itself.
    return QWidget::eventFilter(watched, event);
}

// Comes for the window's background and for children that ignore the click. No save rule is called
// before closing.
void Task_Create::mouseDoubleClickEvent(QMouseEvent*) {
    close();
}

// Called from the callback that Show_AddaTP hands out; Run brings the model's new rows into the
// grid.
void Task_Create::Refill_Waypoint_Grid() {
    Run([&] { model_.Refill_Waypoint_Grid(); });
}

void Task_Create::Show_AddaTP() {
    // The add-a-turnpoint window exists once, also when it was opened from
    // an editor that has been closed since.
    if (!addatp_) addatp_ = Open_Top_Level<AddaTP>("AddaTP");
    if (!addatp_) {
        // The other window can outlive this editor. The QPointer turns null when the editor is
        // destroyed, and host is copied because the callback could not reach services_ without the
        // editor.
        QPointer<Task_Create> opener(this);
        Window_Host* host = services_.host;
        addatp_ = new AddaTP(state_, services_, [opener, host] {
            // This editor, or the one open now when it was closed; with no
            // editor open one is opened, and its opening reads the file.
            Task_Create* editor =
                opener ? opener.data() : Open_Top_Level<Task_Create>("Task_Create");
            if (editor)
                editor->Refill_Waypoint_Grid();
            else if (host)
                host->Show_Window("Task_Create");
        });
    }
    // Placed only while it is not showing, so a window the operator has moved stays there when the
    // button is pressed again.
    if (!addatp_->isVisible()) Place_On_Screen(addatp_);
    addatp_->show();
    addatp_->raise();
}

} // namespace qv
