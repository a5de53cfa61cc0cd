// The task editor and the add-a-turnpoint window, offscreen, driven through
// their named controls: a task is typed in, saved, and loaded back.
#include "setup/ui/adda_tp.h"
#include "setup/ui/task_create.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/task_loader.h"
#include "core/time_base.h"
#include "support/qt_app.h"
#include "task_editor_fixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>

#include <clocale>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>

namespace qv {
namespace {

using test::Editor_Fixture;
using test::Test_Data;

// Looks the control up by both type and object name. A miss is reported with the name before null
// is returned, so the output shows which name was wrong even when the caller goes on to use the
// pointer at once.
template <class W> W* Control(QWidget* window, const char* name) {
    W* w = window->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The point is in the target's own coordinates, so clicks in a grid must go to its viewport. Both
// events are delivered synchronously; the release reports no button held because the button is
// already up by then. The last call runs whatever the click has queued.
void Mouse_Click(QWidget* target, QPoint at) {
    const QPointF local(at), global(target->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// ASSERT_NE leaves only this helper, not the calling test, so a missing cell is reported and the
// test goes on without the click.
void Click_Cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    ASSERT_NE(item, nullptr) << grid->objectName().toStdString() << " " << row << "," << column;
    // visualItemRect is relative to the visible part of the grid. Without scrolling first, the
    // centre of an off-screen cell would lie outside the viewport.
    grid->scrollToItem(item);
    // An event sent by hand does not move the focus as a real press does, and the radius box
    // depends on losing the focus to hand its text back to the grid.
    grid->setFocus(); // as the press itself does
    Mouse_Click(grid->viewport(), grid->visualItemRect(item).center());
}

// What the operator types replaces the box's text.
void Type_Into(QLineEdit* box, const std::string& text) {
    // insert() over a full selection is used instead of setText() because it respects the box's
    // validator, as keystrokes do.
    box->setFocus();
    box->selectAll();
    box->insert(QString::fromLatin1(text.c_str()));
    QApplication::processEvents();
}

// The seconds become zero, which the round trip relies on when it compares whole minutes.
void Set_Time(QWidget* window, const char* picker, int hour, int minute) {
    Control<QTimeEdit>(window, picker)->setTime(QTime(hour, minute));
}

std::string Cell(QTableWidget* grid, int row, int column) {
    QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text().toStdString() : "<none>";
}

// The editor shown and active, with a task row taken from each of these
// waypoint rows.
Task_Create* Editor_With_Rows(Editor_Fixture& f, std::initializer_list<int> waypoints) {
    // The window has no parent here, so the caller has to delete it, and must do so while the
    // fixture that owns the state and services is still alive.
    auto* w = new Task_Create(f.state, f.ts.services, f.hooks);
    w->show();
    // Focus changes take effect only in an active window, and closing the radius box depends on
    // them.
    w->activateWindow();
    QApplication::processEvents();
    // The clicks append in list order: {0, 1, 3} gives three task rows, for A01, B02 and E05.
    for (int row : waypoints)
        Click_Cell(Control<QTableWidget>(w, "wptsgrid"), row, Wpt_Col_Name);
    return w;
}

// ---------------------------------------------------------------- round trip

struct Fixture_Point {
    // Names are padded with blanks to six characters, and the comparisons include the padding.
    const char* name;
    // Latitude comes first; south is negative.
    Lat_Lon position;
};
// The waypoint grid's rows of the fixture's turnpoint file.
const Fixture_Point Waypoints[] = {{"A01   ", {-25.75, 28.19}},
                                   {"B02   ", {-25.5, 28.25}},
                                   {"D04   ", {-25.9, 28.4}},
                                   {"E05   ", {-26.0, 28.5}}};

// One task to enter and what must come back. waypoints and labels run in parallel, one entry for
// each task row, and the checks index both with the same row number.
struct Trip_Case {
    // Also the name of the golden directory and part of the test's name, so it must be unique and
    // consist of letters and digits.
    const char* name;
    // This and the next two are object names of radio buttons, clicked in this order.
    const char* comp_option;
    const char* type_option;
    const char* goal_option; // null: the goal frame is not used
    // Rows of the waypoint grid, which are also indexes into Waypoints.
    std::vector<int> waypoints;
    std::vector<std::string> labels; // of the task loaded back
    // Counted from zero in the task grid, not in the waypoint grid; the other rows keep 0.4.
    int radius_row;                  // the row whose radius becomes 1.5
    // The last three are the codes expected in Program_State after a fresh load.
    const char* task_type;
    const char* comp_type;
    const char* use_cyl_es;
};

// The first row is labelled "TO  " whatever the type, and the last takes its label from the type,
// so the one-row Free task has only the take-off label. The cases also move the radius edit
// between first, middle and last rows and skip waypoint rows, so mixing up the two grids' row
// numbers would show.
const Trip_Case Trip_Cases[] = {
    {"GoalCylinder",
     "useCyl",
     "optgoal",
     "useCylgoal",
     {0, 1, 3},
     {"TO  ", "1   ", "GOAL"},
     1,
     "G",
     "N",
     "Y"},
    {"GoalLine",
     "useCyl",
     "optgoal",
     "usegoalline",
     {0, 1, 3},
     {"TO  ", "1   ", "GOAL"},
     1,
     "G",
     "N",
     "N"},
    {"Open", "useCyl", "optopen", nullptr, {0, 2, 3}, {"TO  ", "1   ", "OPEN"}, 2, "O", "N", "Y"},
    {"AlongAnAxis",
     "useCyl",
     "TaskAxis",
     nullptr,
     {0, 1, 3},
     {"TO  ", "1   ", "AXIS"},
     1,
     "A",
     "N",
     "Y"},
    {"Heading", "useCyl", "optheading", nullptr, {0, 3}, {"TO  ", "AXIS"}, 1, "H", "N", "Y"},
    {"Free", "useCyl", "optfree", nullptr, {1}, {"TO  "}, 0, "F", "N", "N"},
    {"HandTow", "optht", "optgoal", nullptr, {0, 3}, {"TO  ", "GOAL"}, 0, "G", "H", "Y"},
};

// One trip under one locale; the whole Trip_Case is copied, so the parameter does not depend on
// the loop that built it.
struct Trip_Param {
    Trip_Case trip;
    bool german;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Trip_Param. Without it a failing parameter could be printed as raw bytes.
void PrintTo(const Trip_Param& p, std::ostream* os) {
    *os << p.trip.name << (p.german ? " German" : "");
}

// The machine's locale as German for the life of the object.
class German_Locale {
  public:
    // With on false neither the constructor nor the destructor touches anything, so a test can
    // declare the object unconditionally.
    explicit German_Locale(bool on) : on_(on) {
        if (!on_) return;
        // Qt, the environment and the C library each keep their own idea of the locale. Changing
        // only one would leave number formatting through the others with a decimal point.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ::setenv("LC_ALL", "de_DE.UTF-8", 1);
        // The C library's locale too, where the machine has it.
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) std::setlocale(LC_ALL, "de_DE");
    }
    // Goes back to the C locale, not to a remembered earlier one, so the tests that follow run
    // with decimal points.
    ~German_Locale() {
        if (!on_) return;
        QLocale::setDefault(QLocale::c());
        ::setenv("LC_ALL", "C", 1);
        std::setlocale(LC_ALL, "C");
    }

  private:
    bool on_;
};

// Holds no state of its own; the seven trips under two locales make fourteen tests.
class Round_Trip : public testing::TestWithParam<Trip_Param> {};

// The task is entered through the controls and saved, the files are compared with golden copies,
// and then a second Program_State loads them. The golden files catch a change in format, the
// second load a value that was lost or altered.
TEST_P(Round_Trip, TypedTaskIsSavedAndLoadsBackAsTyped) {
    const Trip_Case& c = GetParam().trip;
    // Declared before the fixture, so the fixture is built under this locale and destroyed before
    // it is reset. The load at the end runs under it too.
    const German_Locale locale(GetParam().german);
    Editor_Fixture f;
    auto* w = new Task_Create(f.state, f.ts.services, f.hooks);
    w->show();
    w->activateWindow();
    QApplication::processEvents();

    // The two digits give the directory name TASK07 and later the task number 7.
    Type_Into(Control<QLineEdit>(w, "tday"), "07");
    Control<QDateEdit>(w, "DTP1")->setDate(QDate(2005, 11, 5));
    // Fixed display forms, whatever the machine's locale.
    EXPECT_EQ(Control<QDateEdit>(w, "DTP1")->text(), "05-Nov-2005");
    // Shows that the German locale really took hold; otherwise the German runs would pass without
    // testing anything.
    if (GetParam().german) {
        EXPECT_EQ(QLocale().toString(1.5), "1,5");
    }
    Type_Into(Control<QLineEdit>(w, "tz"), "-3");
    Control<QRadioButton>(w, "ssinside")->click();
    Control<QRadioButton>(w, "elt")->click();
    Set_Time(w, "too", 10, 0);
    Set_Time(w, "toc", 13, 30);
    // The order matters: opening the start resets the default crossing and the end of speed resets
    // goal closing. STDefault and gc are therefore set after the picker they follow, or 12:30 and
    // 17:30 would be overwritten.
    Set_Time(w, "sto", 12, 0); // the default crossing follows
    Set_Time(w, "stc", 14, 0);
    Set_Time(w, "STDefault", 12, 30);
    Set_Time(w, "eos", 17, 0); // goal closing follows
    Set_Time(w, "gc", 17, 30);
    Set_Time(w, "coff", 18, 0); // stop flying an hour later
    Control<QRadioButton>(w, c.comp_option)->click();
    Control<QRadioButton>(w, c.type_option)->click();
    if (c.goal_option) Control<QRadioButton>(w, c.goal_option)->click();
    // This picker is not set by the test: 19:00 is the 18:00 cut-off plus the hour.
    EXPECT_EQ(Control<QTimeEdit>(w, "sf")->text(), "19:00:00");

    auto* wpts = Control<QTableWidget>(w, "wptsgrid");
    auto* task = Control<QTableWidget>(w, "tskgrid");
    for (int row : c.waypoints)
        Click_Cell(wpts, row, Wpt_Col_Name);
    // Stops here on a wrong count, since the click on the radius row below needs that row to
    // exist.
    ASSERT_EQ(task->rowCount(), static_cast<int>(c.waypoints.size()));
    // Clicking a radius cell opens the shared edit box with the cell's present value in it.
    Click_Cell(task, c.radius_row, Task_Col_Radius);
    auto* txtEdit = Control<QLineEdit>(w, "txtEdit");
    ASSERT_TRUE(txtEdit->isVisible());
    EXPECT_EQ(txtEdit->text(), "0.4");
    Type_Into(txtEdit, "1.5");
    // Any other control that takes the focus would do; losing it is what writes 1.5 into the cell
    // and hides the box.
    Control<QLineEdit>(w, "tday")->setFocus(); // the box loses the focus
    QApplication::processEvents();
    EXPECT_FALSE(txtEdit->isVisible());
    EXPECT_EQ(Cell(task, c.radius_row, Task_Col_Radius), "1.5");

    // The task and its times have separate save buttons, and the checks below need both to have
    // been pressed.
    Control<QPushButton>(w, "savetask")->click();
    Control<QPushButton>(w, "tsktimes")->click();
    EXPECT_TRUE(f.ts.prompter.Script_Empty());
    EXPECT_EQ(f.ts.host.Windows.back().Name, "TaskSetup");
    // The editor loaded the task it saved.
    EXPECT_EQ(f.state.Task_Loaded, True_Flag);
    EXPECT_EQ(f.state.Task_Row_Count, static_cast<int>(c.labels.size()));
    w->close();
    QApplication::processEvents();

    const std::string golden = "setup/task_editor/" + std::string(c.name) + "/";
    const std::string task_dir = f.Comp_File("TASK07");
    // The two fallback texts differ on purpose: if the saved file and its golden copy were both
    // absent, equal fallbacks would let the comparison pass.
    for (const char* file : {"task.csv", "task_xmlid.csv", "TASK.ini"})
        EXPECT_EQ(Read_File(Find_Existing(task_dir, file).value_or("")).value_or("<missing>"),
                  Read_File(Test_Data(golden + file)).value_or("<no golden>"))
            << file;
    // One golden file serves all trips, because the turnpoint ids do not depend on which task was
    // built.
    EXPECT_EQ(Read_File(f.Comp_File("ABCD  _XMLID.csv")).value_or("<missing>"),
              *Read_File(Test_Data("setup/task_editor/turnpoint_ids.csv")));
    EXPECT_EQ(Read_File(Join(task_dir, "RACE.xml")).value_or("<missing>"),
              "<RACETaskResult><Task ID=\"0\"><Pilots>\r\n");

    // A fresh start of the program loads exactly what was typed.
    test::Test_Services fresh_services;
    // A new state, so that a value can only come from the files and not from what the editor left
    // in memory. The fixture must still be alive, as its temporary directory holds those files.
    Program_State s;
    Init_QV(s, f.dir.File("program"), f.comp, f.ts.clock.Current);
    s.Task_Directory = task_dir;
    ASSERT_TRUE(Setup_Task(s, fresh_services.services));
    EXPECT_EQ(s.Task_Number, 7);
    EXPECT_EQ(s.Time_Zone, -3);
    EXPECT_EQ(s.Task_Date, Make_Date(2005, 11, 5));
    EXPECT_EQ(s.Task_Type, c.task_type);
    EXPECT_EQ(s.Comp_Type, c.comp_type);
    EXPECT_EQ(s.Use_Cyl_ES, c.use_cyl_es);
    EXPECT_EQ(s.SS_From_Inside_Or_Outside, "I");
    EXPECT_EQ(s.SS_R2G_Or_ET, "E");
    // The loop indexes waypoints and labels by the loaded row count, so a wrong count has to end
    // the test here.
    ASSERT_EQ(s.Task_Row_Count, static_cast<int>(c.labels.size()));
    for (int i = 0; i < s.Task_Row_Count; ++i) {
        const Task_Point& row = s.Task_Row_Table[i];
        // For example, in GoalCylinder row 2 has waypoint row 3, so it must load as E05, labelled
        // GOAL, with radius 0.4, while row 1 is B02 with 1.5.
        const Fixture_Point& wp = Waypoints[c.waypoints[i]];
        EXPECT_EQ(row.Label, c.labels[i]);
        EXPECT_EQ(row.Waypoint_Name, wp.name);
        // Compared exactly, with no tolerance: writing the position as text and reading it back
        // must not change it.
        EXPECT_EQ(row.Position, wp.position);
        EXPECT_EQ(row.Radius, i == c.radius_row ? 1.5 : 0.4);
    }
    // Turns a wall clock time on the task day into the seconds the state keeps, using the same
    // zone of -3 that was typed.
    const auto at = [](int hour, int minute) {
        return *Local_Date_To_Seconds(Make_Date(2005, 11, 5, hour, minute, 0), -3);
    };
    EXPECT_EQ(s.Takeoff_Window_Opens_Seconds, at(10, 0));
    EXPECT_EQ(s.Takeoff_Window_Closes_Seconds, at(13, 30));
    EXPECT_EQ(s.SS_Time_Open_Seconds, at(12, 0));
    EXPECT_EQ(s.SS_Time_Close_Seconds, at(14, 0));
    EXPECT_EQ(s.SS_Default_Crossing_Time_Seconds, at(12, 30));
    EXPECT_EQ(s.ES_Time_Seconds, at(17, 0));
    EXPECT_EQ(s.Goal_Closes_Seconds, at(17, 30));
    EXPECT_EQ(s.Cut_Off_Time_Seconds, at(18, 0));
    EXPECT_EQ(s.Stop_Flying_Seconds, at(19, 0));
}

// Times picked while the old date still stood, then the date: after both
// saves the scoring variables in memory are those a fresh load of the saved
// task gives, so the task day's fixes are not after the cut-off.
TEST(Task_Create_Window, TimesPickedBeforeTheDateAreTheSavedTasksAfterTheSaves) {
    // The opposite order to the round trip, which picks the date first. Here each time is first
    // combined with the fixture's old date, and the later date change has to carry through to all
    // of them.
    Editor_Fixture f;
    auto* w = Editor_With_Rows(f, {0, 1, 3});
    Type_Into(Control<QLineEdit>(w, "tday"), "07");
    Set_Time(w, "sto", 12, 0);
    Set_Time(w, "coff", 18, 0);
    Control<QDateEdit>(w, "DTP1")->setDate(QDate(2005, 11, 5));
    Control<QPushButton>(w, "savetask")->click();
    Control<QPushButton>(w, "tsktimes")->click();
    // The state belongs to the fixture, so what the saves left in it can still be read after the
    // window is gone.
    delete w;

    test::Test_Services fresh_services;
    Program_State fresh;
    Init_QV(fresh, f.dir.File("program"), f.comp, f.ts.clock.Current);
    fresh.Task_Directory = f.Comp_File("TASK07");
    ASSERT_TRUE(Setup_Task(fresh, fresh_services.services));
    EXPECT_EQ(fresh.Task_Date, Make_Date(2005, 11, 5));
    // Ties the reference to a known value before it is used: if the old date had been saved too,
    // both states could agree with each other and still be wrong. No zone was typed here, so the
    // one in the state applies.
    EXPECT_EQ(fresh.Cut_Off_Time_Seconds,
              *Local_Date_To_Seconds(Make_Date(2005, 11, 5, 18, 0, 0), f.state.Time_Zone));
    const Program_State& s = f.state;
    EXPECT_EQ(s.Task_Date, fresh.Task_Date);
    // Pointers to members let one loop read the same field from both states, with the name kept
    // for the failure text.
    const std::pair<const char*, Date_Time Program_State::*> dates[] = {
        {"Takeoff_Window_Opens", &Program_State::Takeoff_Window_Opens},
        {"SS_Time_Open", &Program_State::SS_Time_Open},
        {"SS_Open_Date", &Program_State::SS_Open_Date},
        {"SS_Close_Date", &Program_State::SS_Close_Date},
        {"ES_Date", &Program_State::ES_Date},
        {"Cut_Off_Time", &Program_State::Cut_Off_Time}};
    for (const auto& [name, member] : dates)
        EXPECT_EQ(s.*member, fresh.*member) << name;
    const std::pair<const char*, Long Program_State::*> seconds[] = {
        {"Takeoff_Window_Opens_Seconds", &Program_State::Takeoff_Window_Opens_Seconds},
        {"Takeoff_Window_Closes_Seconds", &Program_State::Takeoff_Window_Closes_Seconds},
        {"SS_Time_Open_Seconds", &Program_State::SS_Time_Open_Seconds},
        {"SS_Time_Close_Seconds", &Program_State::SS_Time_Close_Seconds},
        {"SS_Default_Crossing_Time_Seconds", &Program_State::SS_Default_Crossing_Time_Seconds},
        {"ES_Time_Seconds", &Program_State::ES_Time_Seconds},
        {"Goal_Closes_Seconds", &Program_State::Goal_Closes_Seconds},
        {"Cut_Off_Time_Seconds", &Program_State::Cut_Off_Time_Seconds},
        {"Stop_Flying_Seconds", &Program_State::Stop_Flying_Seconds}};
    for (const auto& [name, member] : seconds)
        EXPECT_EQ(s.*member, fresh.*member) << name;
}

// All trips come first in the plain locale and then again in German.
std::vector<Trip_Param> Trip_Params() {
    std::vector<Trip_Param> params;
    for (bool german : {false, true})
        for (const auto& trip : Trip_Cases)
            params.push_back({trip, german});
    return params;
}

INSTANTIATE_TEST_SUITE_P(Task_Editor, Round_Trip, testing::ValuesIn(Trip_Params()),
                         [](const auto& info) {
                             // Gives names such as GoalLine and GoalLine_German. GoogleTest
                             // accepts no blanks in these names, so the underscore stands where
                             // PrintTo writes a space.
                             return std::string(info.param.trip.name) +
                                    (info.param.german ? "_German" : "");
                         });

// ---------------------------------------------------------------- the editor

TEST(Task_Create_Window, ShowsAHandTowTaskAndANegativeZoneAsTheyAre) {
    Editor_Fixture f;
    // The task is written straight to disk instead of through the editor, so this tests reading
    // alone.
    f.dir.Write("comp/TASK02/TASK.ini",
                "[COMP]\r\nCOMP_TYPE=H\r\n[TASK]\r\nTASK_TYPE=G\r\n[TIME]\r\nTASK=2\r\n"
                "TIMEZONE=-7\r\nTASKDATE=22/Oct/2005\r\n");
    // The two row files exist but are empty: a task without turnpoints.
    f.dir.Write("comp/TASK02/task.csv", "");
    f.dir.Write("comp/TASK02/task_xmlid.csv", "");
    // The directory and the loaded flag must be set before the window is built, because the test
    // checks what the constructor shows.
    f.state.Task_Directory = f.Comp_File("TASK02");
    f.state.Task_Loaded = True_Flag;
    auto* w = new Task_Create(f.state, f.ts.services, f.hooks);
    EXPECT_TRUE(Control<QRadioButton>(w, "optht")->isChecked());
    // The window is not shown in this test, so isVisible() would be false for every control.
    // isHidden() tells whether this frame itself was hidden.
    EXPECT_TRUE(Control<QWidget>(w, "Frame2")->isHidden());
    // The sign is kept and the number padded to two digits, so -7 reads "-07".
    EXPECT_EQ(Control<QLineEdit>(w, "tz")->text(), "-07");
    EXPECT_EQ(Control<QLineEdit>(w, "tday")->text(), "02");
    // Opening the window must leave the stored values as the file has them.
    EXPECT_EQ(f.state.Comp_Type, "H");
    EXPECT_EQ(f.state.Time_Zone, -7);
    EXPECT_EQ(Control<QDateEdit>(w, "DTP1")->text(), "22-Oct-2005");
    delete w;
}

TEST(Task_Create_Window, ToolbarAndMarkerColumnWorkOnTheTaskGrid) {
    Editor_Fixture f;
    auto* w = Editor_With_Rows(f, {0, 1, 3});
    auto* wpts = Control<QTableWidget>(w, "wptsgrid");
    auto* task = Control<QTableWidget>(w, "tskgrid");
    // A latitude cell makes row 1 current without opening the radius box or changing the marker.
    Click_Cell(task, 1, Task_Col_Latitude);
    w->findChild<QAction*>("InsertRow")->trigger();
    // The blank row goes in at row 1 and pushes the old row 1 down to row 2. The new row is the
    // marked one, shown red, while row 0 has the ordinary cyan.
    ASSERT_EQ(task->rowCount(), 4);
    EXPECT_EQ(task->item(1, Task_Col_Label)->background().color(), QColor(255, 0, 0));
    EXPECT_EQ(task->item(0, Task_Col_Label)->background().color(), QColor(0, 255, 255));
    // While a row is marked, a waypoint click fills that row instead of appending one: D04 lands
    // in row 1, and the row pushed down is now labelled 2.
    Click_Cell(wpts, 2, Wpt_Col_Name);
    EXPECT_EQ(Cell(task, 1, Task_Col_Name), "D04   ");
    EXPECT_EQ(Cell(task, 2, Task_Col_Label), "2");
    Click_Cell(task, 2, Task_Col_Marker);
    EXPECT_EQ(Cell(task, 2, Task_Col_Marker), "SS");
    EXPECT_EQ(Cell(task, 0, Task_Col_Marker), "");
    // The marker click made row 2 current, so that row goes and takes its SS with it; the marker
    // then falls to row 0.
    w->findChild<QAction*>("DelRow")->trigger();
    EXPECT_EQ(task->rowCount(), 3);
    EXPECT_EQ(Cell(task, 0, Task_Col_Marker), "SS");
    delete w;
}

// Every name and number in both grids is shown whole, not cut at its
// column's edge, in a desktop font larger than the default.
void Expect_Cells_Shown_Whole(QWidget* w) {
    for (const char* name : {"tskgrid", "wptsgrid"}) {
        auto* grid = Control<QTableWidget>(w, name);
        // Without this an empty grid would pass with nothing measured.
        EXPECT_GT(grid->rowCount(), 0) << name;
        // Measured in the grid's own font, so an enlarged application font is taken into account.
        const QFontMetrics metrics(grid->font());
        for (int r = 0; r < grid->rowCount(); ++r) {
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QTableWidgetItem* item = grid->item(r, c);
                // Cells that were never filled have no item, and so nothing that could be cut off.
                if (!item) continue;
                EXPECT_LE(metrics.horizontalAdvance(item->text()), grid->columnWidth(c))
                    << name << " row " << r << " column " << c << ": " << Cell(grid, r, c);
            }
        }
    }
}

// On a laptop's 1366x768 screen the window fits, and both Save buttons are
// reached by scrolling; the task grid's row heads stay while it scrolls right.
TEST(Task_Create_Window, FitsALaptopScreenWithSaveButtonsReachableAndFixedRowHeads) {
    Editor_Fixture f;
    auto* w = Editor_With_Rows(f, {0, 1, 3});
    const QSize laptop(1366, 768);
    // The screen size comes from main(); on any other size the limits below would say nothing
    // about this laptop.
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), laptop);
    EXPECT_LE(w->minimumSizeHint().width(), laptop.width());
    EXPECT_LE(w->minimumSizeHint().height(), laptop.height());
    EXPECT_LE(w->width(), laptop.width());
    EXPECT_LE(w->height(), laptop.height());
    // boundedTo only shrinks: the window ends at most 668 pixels high and keeps its width if that
    // is already smaller.
    w->resize(w->size().boundedTo(QSize(laptop.width(), laptop.height() - 100)));
    QApplication::processEvents();
    auto* scroll = w->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (const char* name : {"savetask", "tsktimes", "fromRace"}) {
        auto* button = Control<QPushButton>(w, name);
        scroll->ensureWidgetVisible(button);
        QApplication::processEvents();
        // The button's rectangle in window coordinates. All of it must lie inside, so a button
        // scrolled only halfway in fails.
        const QRect at(button->mapTo(w, QPoint(0, 0)), button->size());
        EXPECT_TRUE(w->rect().contains(at)) << name;
    }

    auto* task = Control<QTableWidget>(w, "tskgrid");
    // Made narrow so that the columns cannot fit and the grid has to scroll sideways.
    task->resize(160, task->height());
    QApplication::processEvents();
    task->horizontalScrollBar()->setValue(task->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    // Proves that there was something to scroll; otherwise the row heads would be in place for no
    // reason.
    ASSERT_GT(task->horizontalScrollBar()->maximum(), 0);
    // findChild looks only among descendants, so this is the view laid over the grid for its first
    // column and not the grid itself, although a QTableWidget is a QTableView too.
    auto* heads = task->findChild<QTableView*>();
    ASSERT_NE(heads, nullptr);
    EXPECT_TRUE(heads->isVisible());
    // The view still begins just inside the frame although the grid is scrolled fully to the
    // right.
    EXPECT_EQ(heads->geometry().left(), task->frameWidth());
    EXPECT_EQ(heads->model()->index(0, Task_Col_Label).data().toString().toStdString(),
              Cell(task, 0, 0));
    const QRect head = heads->visualRect(heads->model()->index(1, Task_Col_Label));
    EXPECT_EQ(heads->columnWidth(Task_Col_Label), task->columnWidth(Task_Col_Label));
    EXPECT_EQ(heads->width(), task->columnWidth(Task_Col_Label));
    // A click on a head marks its row as on the grid's own column 0.
    Mouse_Click(heads->viewport(), head.center());
    EXPECT_EQ(task->item(1, Task_Col_Label)->background().color(), QColor(255, 0, 0));

    // The waypoint grid's names stay too; a click on one takes the waypoint.
    auto* wpts = Control<QTableWidget>(w, "wptsgrid");
    auto* names = wpts->findChild<QTableView*>();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->width(), wpts->columnWidth(Wpt_Col_Name));
    // Row 1 is still marked from the click on its head, so waypoint row 2 goes into task row 1
    // instead of a new row.
    Mouse_Click(names->viewport(),
                names->visualRect(names->model()->index(2, Wpt_Col_Name)).center());
    EXPECT_EQ(Cell(task, 1, Task_Col_Name), Cell(wpts, 2, Wpt_Col_Name));
    delete w;
}

// The demo competition, where the README sends a new user: Setup/Task/Modify
// opens its task with every row, and saving it unchanged writes the files
// the demo ships, byte for byte.
TEST(Demo, TaskOpensInTheEditorAndIsShippedAsTheEditorSavesIt) {
    // Replaces scripted answers with a fixed one, so the saves can ask as many questions as they
    // like. Each message is still logged, which lets the test fail on what is said while the
    // editor opens.
    struct Saying_Yes : test::Scripted_Prompter {
        Answer Message_Box(const std::string& text, Buttons buttons,
                           const std::string& title) override {
            Log.push_back({"message", text, title, buttons, ""});
            // A box with only an OK button cannot be answered with Yes, so the answer depends on
            // the buttons.
            return buttons == Buttons::OK ? Answer::OK : Answer::Yes;
        }
    };
    test::Temp_Dir dir;
    test::Test_Services ts;
    Saying_Yes prompter;
    // A copy in which only the prompter is replaced. It points to the local object, which
    // therefore has to outlive the editor.
    Services services = ts.services;
    services.prompter = &prompter;
    test::Recording_Setup_Hooks hooks;
    const auto demo = std::filesystem::path(QV_TEST_DATA) / ".." / ".." / "demo";
    // The editor saves into this copy; the shipped files stay as they are and serve as the
    // expected result.
    std::filesystem::copy(demo, dir.Path() / "comp", std::filesystem::copy_options::recursive);
    const std::string comp = dir.File("comp");
    Program_State state;
    ts.clock.Current = Make_Date(2005, 8, 14, 9, 0, 0);
    Init_QV(state, dir.File("program"), comp, ts.clock.Current);
    state.Comp_ID = "DEMOQV";
    state.Turnpoint_File = Join(comp, "DEMOQV.csv");
    state.Turnpoint_XMLID_File = Join(comp, "DEMOQV_XMLID.csv");
    state.Task_Directory = Join(comp, "TASK01");
    ASSERT_TRUE(Setup_Task(state, services).Loaded);
    // Messages from loading the task are dropped, so the log checked below holds only what the
    // editor itself says.
    prompter.Log.clear();

    // A desktop font twice the default, as long as this test runs.
    struct Large_Font {
        // The initialiser runs before the constructor body, so this holds the font from before the
        // change. The destructor puts it back even when an ASSERT leaves the test early.
        const QFont normal = QApplication::font();
        Large_Font() {
            QFont large = normal;
            large.setPointSizeF(normal.pointSizeF() * 2);
            QApplication::setFont(large);
        }
        ~Large_Font() { QApplication::setFont(normal); }
    } large_font;
    // Built after the font change, so its columns are sized for the large text.
    auto* w = new Task_Create(state, services, hooks);
    // Each message becomes a failure showing its text: opening the demo task must be silent.
    for (const auto& said : prompter.Log)
        ADD_FAILURE() << said.Text;
    auto* task = Control<QTableWidget>(w, "tskgrid");
    ASSERT_EQ(task->rowCount(), 6);
    EXPECT_EQ(Cell(task, 0, Task_Col_Label), "TO  ");
    EXPECT_EQ(Cell(task, 5, Task_Col_Label), "GOAL");
    // The demo's long turnpoint names ("Semonzo take-off") and numbers whole.
    Expect_Cells_Shown_Whole(w);
    Control<QPushButton>(w, "savetask")->click();
    Control<QPushButton>(w, "tsktimes")->click();
    delete w;
    for (const char* file :
         {"TASK01/task.csv", "TASK01/task_xmlid.csv", "TASK01/TASK.ini", "DEMOQV_XMLID.csv"})
        EXPECT_EQ(dir.Read("comp/" + std::string(file)),
                  Read_File((demo / file).string()).value_or("(missing)"))
            << file;
}

TEST(Task_Create_Window, RemoveRowTakesTheRowTheKeyboardMovedTo) {
    // The click and the key leave the last clicked row and the current row different, 0 and 1.
    // Removal has to follow the current one, so the first and last names remain.
    Editor_Fixture f;
    auto* w = Editor_With_Rows(f, {0, 1, 3});
    auto* task = Control<QTableWidget>(w, "tskgrid");
    const std::string take_off = Cell(task, 0, Task_Col_Name);
    const std::string goal = Cell(task, 2, Task_Col_Name);
    Click_Cell(task, 0, Task_Col_Latitude);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(task, &down);
    ASSERT_EQ(task->currentRow(), 1);
    w->findChild<QAction*>("DelRow")->trigger();
    ASSERT_EQ(task->rowCount(), 2);
    EXPECT_EQ(Cell(task, 0, Task_Col_Name), take_off);
    EXPECT_EQ(Cell(task, 1, Task_Col_Name), goal);
    delete w;
}

TEST(Task_Create_Window, RadiusBoxGoesBackIntoItsCellWhenAnotherCellIsClicked) {
    // Going straight from one radius cell to another closes the box and opens it again in one
    // click. The typed 2.5 must be written to row 1 before the box takes over row 2's value.
    Editor_Fixture f;
    auto* w = Editor_With_Rows(f, {0, 1, 3});
    auto* task = Control<QTableWidget>(w, "tskgrid");
    Click_Cell(task, 1, Task_Col_Radius);
    auto* txtEdit = Control<QLineEdit>(w, "txtEdit");
    Type_Into(txtEdit, "2.5");
    Click_Cell(task, 2, Task_Col_Radius);
    EXPECT_EQ(Cell(task, 1, Task_Col_Radius), "2.5");
    EXPECT_EQ(Cell(task, 2, Task_Col_Radius), "0.4");
    // The same box serves both cells, so visible here means open again on row 2.
    EXPECT_TRUE(txtEdit->isVisible());
    EXPECT_EQ(txtEdit->text(), "0.4");
    delete w;
}

TEST(Task_Create_Window, RadiusBeingTypedStaysWithItsRowWhenTheToolbarMovesRows) {
    for (const char* key : {"InsertRow", "DelRow"}) {
        SCOPED_TRACE(key);
        Editor_Fixture f;
        // Row 2 lies between other rows, so a radius written to the wrong place would show in a
        // neighbour.
        auto* w = Editor_With_Rows(f, {0, 1, 2, 3});
        auto* task = Control<QTableWidget>(w, "tskgrid");
        // The row is followed by its waypoint name, since inserting or deleting changes its
        // number.
        const std::string edited = Cell(task, 2, Task_Col_Name);
        Click_Cell(task, 2, Task_Col_Radius);
        Type_Into(Control<QLineEdit>(w, "txtEdit"), "3");
        // A toolbar button takes no focus: the box is still open.
        w->findChild<QAction*>(key)->trigger();
        // This click takes the focus from the box, and only then is the 3 written anywhere.
        Click_Cell(task, 0, Task_Col_Latitude);
        int found = -1;
        for (int r = 0; r < task->rowCount(); ++r)
            if (Cell(task, r, Task_Col_Name) == edited) found = r;
        if (std::string(key) == "InsertRow") {
            // The blank row takes position 2 and the edited one moves to 3. The radius must go
            // with it and leave the blank row empty.
            ASSERT_EQ(found, 3);
            EXPECT_EQ(Cell(task, 3, Task_Col_Radius), "3");
            EXPECT_EQ(Cell(task, 2, Task_Col_Radius), "");
        } else {
            // The edited row itself is removed with what was typed into it.
            EXPECT_EQ(found, -1);
            ASSERT_EQ(task->rowCount(), 3);
            // The row that moved up to position 2 keeps its own radius; the typed 3 must not land
            // in it.
            EXPECT_EQ(Cell(task, 2, Task_Col_Radius), "0.4");
        }
        delete w;
    }
}

// ---------------------------------------------------------------- AddaTP

QWidget* Open_AddaTP(Task_Create* editor) {
    // The turnpoint window is a top-level window, not found through the editor, so it is searched
    // for by name among all of them. Hidden ones are passed over. Null means it did not appear,
    // and callers assert on that.
    Control<QPushButton>(editor, "cmdatp")->click();
    QApplication::processEvents();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "AddaTP" && top->isVisible()) return top;
    ADD_FAILURE() << "AddaTP not shown";
    return nullptr;
}

TEST(AddaTP_Window, TurnpointInDegreesAndMinutesIsAppendedAndShown) {
    for (bool last_line_ended : {true, false}) {
        Editor_Fixture f;
        std::string tp = *Read_File(f.state.Turnpoint_File);
        // Cuts the two characters of the final line end, so the new record has to supply one
        // before itself.
        if (!last_line_ended) tp.resize(tp.size() - 2);
        // Must be written before the editor is built, so that it reads this version.
        f.dir.Write("comp/ABCD  .csv", tp);
        auto* editor = new Task_Create(f.state, f.ts.services, f.hooks);
        QWidget* add = Open_AddaTP(editor);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(Control<QPushButton>(add, "Addit")->text().toStdString(),
                  " Add this waypoint to " + f.state.Turnpoint_File);
        // Eight characters are typed, but the saved name has six: F06123.
        Type_Into(Control<QLineEdit>(add, "txtid"), "F0612345");
        Type_Into(Control<QLineEdit>(add, "txtdesc"), "Farm");
        // S makes the latitude negative: 25 degrees 45.5 minutes is 25 + 45.5 / 60 =
        // 25.7583333333333. The longitude letter is left at E, so 28 + 3.5 / 60 stays positive.
        Type_Into(Control<QLineEdit>(add, "txtns1"), "S");
        Type_Into(Control<QLineEdit>(add, "txtns2"), "25");
        Type_Into(Control<QLineEdit>(add, "txtns3"), "45.5");
        Type_Into(Control<QLineEdit>(add, "txtew2"), "28");
        Type_Into(Control<QLineEdit>(add, "txtew3"), "3.5");
        Type_Into(Control<QLineEdit>(add, "txtalt"), "1250");
        f.ts.prompter.Log.clear();
        Control<QPushButton>(add, "Addit")->click();

        const std::string expected = (last_line_ended ? tp : tp + "\r\n") +
                                     "\"F06123\",-25.7583333333333,28.0583333333333,1250,"
                                     "\"Farm\"\r\n";
        EXPECT_EQ(*Read_File(f.state.Turnpoint_File), expected) << last_line_ended;
        auto* wpts = Control<QTableWidget>(editor, "wptsgrid");
        // The fixture's four waypoints and the new one, without reopening the editor.
        ASSERT_EQ(wpts->rowCount(), 5);
        EXPECT_EQ(Cell(wpts, 4, Wpt_Col_Name), "F06123");
        EXPECT_EQ(Cell(wpts, 4, Wpt_Col_DM_Latitude), "S 25 45.500");
        EXPECT_EQ(Cell(wpts, 4, Wpt_Col_DM_Longitude), "E 028 03.500");
        EXPECT_EQ(Cell(wpts, 4, Wpt_Col_Record), "6");
        ASSERT_EQ(f.ts.prompter.Texts().size(), 1u);
        // The first 24 characters are the whole first line with its line end; the rest of the
        // message is not checked.
        EXPECT_EQ(f.ts.prompter.Texts()[0].substr(0, 24), " Waypoint F06123 added\r\n");
        // Picked for the task, it carries its record number.
        Click_Cell(wpts, 4, Wpt_Col_Name);
        EXPECT_EQ(Cell(Control<QTableWidget>(editor, "tskgrid"), 0, Task_Col_Waypoint_Id), "6");
        add->close();
        delete editor;
    }
}

TEST(AddaTP_Window, IsOneWindowAndRefillsTheEditorOpenNow) {
    Editor_Fixture f;
    auto* first = new Task_Create(f.state, f.ts.services, f.hooks);
    first->show();
    QWidget* add = Open_AddaTP(first);
    ASSERT_NE(add, nullptr);
    // From here on the turnpoint window must no longer use this editor, although it was opened
    // from it.
    delete first; // closed while the turnpoint window stays open
    auto* editor = new Task_Create(f.state, f.ts.services, f.hooks);
    editor->show();
    // The same pointer means that the open window was reused instead of a second one being made.
    EXPECT_EQ(Open_AddaTP(editor), add);
    int shown = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        shown += top->objectName() == "AddaTP" && top->isVisible();
    EXPECT_EQ(shown, 1);

    // The fields are untouched, so their placeholders are added. The new row has to appear in the
    // second editor.
    Control<QPushButton>(add, "Addit")->click();
    auto* wpts = Control<QTableWidget>(editor, "wptsgrid");
    ASSERT_EQ(wpts->rowCount(), 5);
    EXPECT_EQ(Cell(wpts, 4, Wpt_Col_Name), "123456");
    add->close();
    delete editor;
}

TEST(AddaTP_Window, RefusesWhatWouldSpoilTheFile) {
    Editor_Fixture f;
    auto* editor = new Task_Create(f.state, f.ts.services, f.hooks);
    QWidget* add = Open_AddaTP(editor);
    ASSERT_NE(add, nullptr);
    const std::string before = *Read_File(f.state.Turnpoint_File);

    f.ts.prompter.Log.clear();
    // A lower-case letter is refused as well. The check comes while typing, before the add button
    // is pressed, and puts the former letter back.
    Type_Into(Control<QLineEdit>(add, "txtns1"), "s");
    EXPECT_EQ(Control<QLineEdit>(add, "txtns1")->text(), "N");
    Type_Into(Control<QLineEdit>(add, "txtew1"), "O");
    EXPECT_EQ(Control<QLineEdit>(add, "txtew1")->text(), "E");
    EXPECT_EQ(f.ts.prompter.Texts(),
              (std::vector<std::string>{" Latitude must be either N or S",
                                        " Longitude must be either E or W"}));

    // A quote inside a field would end the quoted text early, a decimal comma would split one
    // number into two columns, and an empty altitude would leave a column blank.
    const std::pair<const char*, const char*> bad_entries[] = {
        {"txtdesc", "Say \"hi\""}, {"txtid", "A\"1"}, {"txtns3", "12,5"}, {"txtalt", ""}};
    for (auto [box, text] : bad_entries) {
        auto* edit = Control<QLineEdit>(add, box);
        // Put back after each attempt, so that only one field is wrong at a time.
        const QString kept = edit->text();
        Type_Into(edit, text);
        // Cleared after the typing, so the single message counted below comes from the button.
        f.ts.prompter.Log.clear();
        Control<QPushButton>(add, "Addit")->click();
        ASSERT_EQ(f.ts.prompter.Texts().size(), 1u) << box;
        EXPECT_NE(f.ts.prompter.Texts()[0].find("Nothing was added"), std::string::npos) << box;
        EXPECT_EQ(*Read_File(f.state.Turnpoint_File), before) << box;
        edit->setText(kept);
    }
    // The placeholders as they stand are a turnpoint.
    Control<QPushButton>(add, "Addit")->click();
    // Only the text after the old length is compared, which also shows that the refused attempts
    // left nothing in between.
    EXPECT_EQ(Read_File(f.state.Turnpoint_File)->substr(before.size()),
              "\"123456\",12.20575,123.205761166667,1234,\"Description\"\r\n");
    add->close();
    delete editor;
}

} // namespace
} // namespace qv

// The screen size must match the laptop size in the window fitting test, which asserts it.
int main(int argc, char** argv) {
    return qv::test::Run_Qt_Tests_On_Screen(argc, argv, 1366, 768);
}
