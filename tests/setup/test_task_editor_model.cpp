// The task editor's grids, controls and saves, without its window.
#include "setup/task_editor_model.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/time_base.h"
#include "task_editor_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qv {
namespace {

using test::Editor_Fixture;

// ---------------------------------------------------------------- grids

struct Step {
    // kind decides which other fields the replay loop reads: row for Waypoint, row and column for
    // Click, type for Type, and none of them for Insert and Delete.
    enum Kind { Waypoint, Click, Insert, Delete, Type } kind;
    int row = 0;
    int column = 0;
    Task_Type_Option type = Task_Type_Option::optgoal;
};
// Column and type keep their defaults here, which is harmless because the replay passes nothing
// but row to Waypoint_Grid_Click().
Step Wpt(int row) {
    return {Step::Waypoint, row};
}
Step Click(int row, int column) {
    return {Step::Click, row, column};
}
Step Ins() {
    return {Step::Insert};
}
Step Del() {
    return {Step::Delete};
}
// The two zeros fill row and column, since aggregate initialisation is positional and type is the
// last field.
Step Type(Task_Type_Option t) {
    return {Step::Type, 0, 0, t};
}

// A task row as "label|name|marker|waypoint id".
std::vector<std::string> Rows_Of(const Task_Editor_Model& m) {
    // Cells are joined untrimmed, so the padding of labels and names is part of what a case
    // compares. A take-off row reads "TO  |A01   |SS|1", and a freshly inserted empty row reads
    // "|||".
    std::vector<std::string> rows;
    for (const auto& r : m.Task_Rows())
        rows.push_back(r.Cells[Task_Col_Label] + "|" + r.Cells[Task_Col_Name] + "|" +
                       r.Cells[Task_Col_Marker] + "|" + r.Cells[Task_Col_Waypoint_Id]);
    return rows;
}
// Row heads: R red, . cyan.
std::string Heads_Of(const Task_Editor_Model& m) {
    // One character per row in grid order, so ".R.." is a grid of four rows whose second head is
    // red. The length of the string therefore also checks the row count.
    std::string heads;
    for (const auto& r : m.Task_Rows())
        heads += r.Head_Red ? 'R' : '.';
    return heads;
}

// One scenario: the steps are replayed on a newly opened editor, and the other fields describe the
// end state. An empty messages list is a check in itself, because it demands that no step prompted
// the user.
struct Grid_Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> rows;
    std::string heads;
    std::vector<std::string> messages;
};

// Waypoint rows of the fixture: 0 A01 (record 1), 1 B02 (2), 2 D04 (4,
// record 3 is unreadable), 3 E05 (5).
const Grid_Case Grid_Cases[] = {
    {"FirstWaypointIsTheTakeOff", {Wpt(0)}, {"TO  |A01   |SS|1"}, ".", {}},
    {"TakeOffAndGoal", {Wpt(0), Wpt(3)}, {"TO  |A01   |SS|1", "GOAL|E05   |ES|5"}, "..", {}},
    {"MarkedGoalIsNotOverwrittenButFollowed",
     {Wpt(0), Wpt(1), Wpt(3), Click(2, 0), Wpt(2)},
     {"TO  |A01   |SS|1", "1|B02   ||2", "2|E05   ||5", "GOAL|D04   |ES|4"},
     "....",
     {}},
    {"InsertPutsAnEmptyRedRowAtTheCurrentRow",
     {Wpt(0), Wpt(1), Wpt(3), Click(1, 3), Ins()},
     {"TO  |A01   |SS|1", "|||", "1|B02   ||2", "GOAL|E05   |ES|5"},
     ".R..",
     {}},
    {"InsertedRowIsFilledAndRenumbered",
     {Wpt(0), Wpt(1), Wpt(3), Click(1, 3), Ins(), Wpt(2)},
     {"TO  |A01   |SS|1", "1|D04   ||4", "2|B02   ||2", "GOAL|E05   |ES|5"},
     "....",
     {}},
    {"ClickInAPlainColumnMarksTheRowToOverwrite",
     {Wpt(0), Wpt(1), Wpt(3), Click(1, 3), Wpt(2)},
     {"TO  |A01   |SS|1", "1|D04   ||4", "GOAL|E05   |ES|5"},
     "...",
     {}},
    {"RowHeadTurnsRed",
     {Wpt(0), Wpt(1), Wpt(3), Click(1, 0)},
     {"TO  |A01   |SS|1", "1|B02   ||2", "GOAL|E05   |ES|5"},
     ".R.",
     {}},
    {"MarkerClickMovesTheStart",
     {Wpt(0), Wpt(1), Wpt(2), Wpt(3), Click(2, 6)},
     {"TO  |A01   ||1", "1|B02   ||2", "2|D04   |SS|4", "GOAL|E05   |ES|5"},
     "....",
     {}},
    {"NextWaypointPutsTheStartBackOnTheTakeOff",
     {Wpt(0), Wpt(1), Wpt(2), Wpt(3), Click(2, 6), Wpt(0)},
     {"TO  |A01   |SS|1", "1|B02   ||2", "2|A01   ||1", "GOAL|E05   |ES|5"},
     "....",
     {}},
    {"MarkerClickOnTheLastRowChangesNothing",
     {Wpt(0), Wpt(1), Wpt(3), Click(2, 6)},
     {"TO  |A01   |SS|1", "1|B02   ||2", "GOAL|E05   |ES|5"},
     "...",
     {}},
    {"DeleteRemovesTheCurrentRow",
     {Wpt(0), Wpt(1), Wpt(3), Click(1, 3), Del()},
     {"TO  |A01   |SS|1", "GOAL|E05   |ES|5"},
     "..",
     {}},
    {"DeleteKeepsTwoRowsOfAGoalTask",
     {Wpt(0), Wpt(3), Click(0, 3), Del()},
     {"TO  |A01   |SS|1", "GOAL|E05   |ES|5"},
     "..",
     {}},
    {"DeleteKeepsTheOneRowOfAFreeTask",
     {Type(Task_Type_Option::optfree), Wpt(0), Click(0, 3), Del()},
     {"TO  |A01   |SS|1"},
     ".",
     {}},
    {"FreeTaskWarnsButTakesASecondRowThatDeleteRemoves",
     {Type(Task_Type_Option::optfree), Wpt(0), Wpt(3), Click(0, 3), Del()},
     {"TO  |E05   |SS|5"},
     ".",
     {"For a Task Type Free only one take off waypoint is required "}},
    {"HeadingTaskWarnsAtTheThirdRow",
     {Type(Task_Type_Option::optheading), Wpt(0), Wpt(1), Wpt(3)},
     {"TO  |A01   |SS|1", "1|B02   ||2", "AXIS|E05   |ES|5"},
     "...",
     {" For a Task Type Heading only 2 waypoints are required "}},
    {"OpenTaskEndsInOpen",
     {Type(Task_Type_Option::optopen), Wpt(0), Wpt(3)},
     {"TO  |A01   |SS|1", "OPEN|E05   |ES|5"},
     "..",
     {}},
    {"AxisTaskEndsInAxis",
     {Type(Task_Type_Option::TaskAxis), Wpt(0), Wpt(1), Wpt(3)},
     {"TO  |A01   |SS|1", "1|B02   ||2", "AXIS|E05   |ES|5"},
     "...",
     {}},
    {"ClicksOutsideTheGridsDoNothing",
     {Wpt(7), Wpt(0), Click(5, 1)},
     {"TO  |A01   |SS|1"},
     ".",
     {}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Grid_Case. Without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const Grid_Case& c, std::ostream* os) {
    *os << c.name;
}

// The class adds nothing to its base, but it ties the test and its instantiation below to one name
// and one parameter type.
class Task_Grid_Steps : public testing::TestWithParam<Grid_Case> {};

// Example of a full replay: Wpt(0), Wpt(1), Wpt(3) give take-off A01, point 1 B02 and goal E05.
// Click(2, 0) marks the goal, and the following Wpt(2) does not overwrite it: D04 is added behind
// it as the new goal, while E05 loses its ES marker and is renumbered to 2.
TEST_P(Task_Grid_Steps, GiveTheseRows) {
    const Grid_Case& c = GetParam();
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    // Opening can prompt too, for instance about a turnpoint file it does not find. Clearing the
    // log here leaves just the messages caused by the steps.
    f.ts.prompter.Log.clear();
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Waypoint:
            // The index is the row in the waypoint grid and not the record id: Wpt(2) picks D04,
            // whose id is 4.
            m.Waypoint_Grid_Click(s.row);
            break;
        case Step::Click:
            // The column decides the effect. In these cases column 3 marks a row for the next
            // pick, insert or delete, column 0 also turns the row head red, and column 6, the
            // marker column, moves SS to the clicked row unless that is the last one.
            m.Task_Grid_Click(s.row, s.column);
            break;
        case Step::Insert:
            // Buttons are addressed by their key text, so a renamed key in the model has to be
            // changed here as well.
            m.Toolbar_Button("InsertRow");
            break;
        case Step::Delete:
            m.Toolbar_Button("DelRow");
            break;
        case Step::Type:
            // Cases put this step first, because the type decides the label of the closing row
            // (GOAL, OPEN or AXIS) and the number of rows at which a pick starts to warn.
            m.Select_Task_Type(s.type);
            break;
        }
    }
    // These are EXPECTs, so that one run reports rows, heads and messages together even when the
    // first of them differs.
    EXPECT_EQ(Rows_Of(m), c.rows);
    EXPECT_EQ(Heads_Of(m), c.heads);
    EXPECT_EQ(f.ts.prompter.Texts(), c.messages);
}

// The lambda turns the case name into the test's suffix. GoogleTest accepts just letters, digits
// and underscores there, and the names have to be unique within the table.
INSTANTIATE_TEST_SUITE_P(Task_Editor, Task_Grid_Steps, testing::ValuesIn(Grid_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ids count positions in the turnpoint file, including records that cannot be read. A skipped
// record leaves a gap in the numbers and does not shift the ones behind it.
TEST(Task_Editor_Grids, WaypointGridAndTurnpointIdFileNumberTheRecordsByPosition) {
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    // This has to stop the test on a mismatch, because the lines below index into the rows.
    ASSERT_EQ(m.Waypoint_Rows().size(), 4u);
    // The two text columns are the decimal degrees rewritten as degrees and minutes: -25.5 becomes
    // S 25 30.000, as half a degree is 30 minutes, and 28.25 becomes E 028 15.000. The trailing
    // spaces of name and description belong to the expected value.
    const Grid_Cells b02{"B02   ", "Turnpoint ",  "-25.5",        "28.25",
                         "1200",   "S 25 30.000", "E 028 15.000", "2"};
    EXPECT_EQ(m.Waypoint_Rows()[1], b02);
    EXPECT_EQ(m.Waypoint_Rows()[2][Wpt_Col_Record], "4"); // record 3 does not read
    EXPECT_EQ(m.Controls().lbl1, "Using " + f.state.Turnpoint_File);
    // The id file, written while the editor opens, is compared whole with a stored one, so a
    // change of number format or line ends shows up here too.
    EXPECT_EQ(*Read_File(f.Comp_File("ABCD  _XMLID.csv")),
              *Read_File(test::Test_Data("setup/task_editor/turnpoint_ids.csv")));

    // A waypoint becomes a task row with the default radius and the first
    // ten characters of its description.
    m.Waypoint_Grid_Click(1);
    // B02 is grid row 1, yet it becomes the take-off with the SS marker because it is the first
    // row of an empty task. Its record id 2 travels along in the last cell.
    const Grid_Cells row{"TO  ", "B02   ", "Turnpoint ", "-25.5", "28.25", "0.4", "SS", "2"};
    EXPECT_EQ(m.Task_Rows()[0].Cells, row);
}

TEST(Task_Editor_Grids, MissingTurnpointFileLeavesTheWaypointGridEmpty) {
    Editor_Fixture f;
    // The file has to be gone before Open(), which loads the waypoint grid and reports the
    // problem.
    std::filesystem::remove(f.Comp_File("ABCD  .csv"));
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    EXPECT_TRUE(m.Waypoint_Rows().empty());
    ASSERT_EQ(f.ts.prompter.Texts().size(), 1u);
    EXPECT_EQ(f.ts.prompter.Texts()[0],
              " Problem finding turnpoint data file\n\r" + f.state.Turnpoint_File +
                  " Download a WAYPOINTx.csv file from the GPS \n\r then copy WAYPOINTx.csv to "
                  "\n\r" +
                  f.state.Turnpoint_File + "\r\n Or use GARMIN DOWNLOAD COPY Option ");
    // With no turnpoints read, no id file is written either, so an empty one cannot be mistaken
    // for a valid list.
    EXPECT_FALSE(Is_File(f.Comp_File("ABCD  _XMLID.csv")));
}

// Picks into an empty task need no mark, and each pick leaves one behind for the next. The refusal
// therefore needs a grid that has rows but no mark, which this test builds in two steps.
TEST(Task_Editor_Grids, WaypointClickNeedsAMarkedRowOnceTheTaskHasRows) {
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    m.Waypoint_Grid_Click(0);
    m.Waypoint_Grid_Click(3);
    m.Get_Task_From_Race(); // empties the task grid and forgets the mark
    EXPECT_EQ(f.ts.host.Windows.back().Name, "ReadXML");
    // Appending a row directly, unlike picking a waypoint, marks nothing. That yields the wanted
    // state: one row in the grid and no current row.
    m.Append_Task_Row({"TO  ", "A01   ", "", "-25.75", "28.19", "1", "SS", "1"});
    f.ts.prompter.Log.clear();
    m.Waypoint_Grid_Click(1);
    EXPECT_EQ(f.ts.prompter.Texts(),
              std::vector<std::string>{"First choose/click onto a row in the task table"});
    // The refused click must leave the grid as it was, with B02 neither added nor written over
    // A01.
    EXPECT_EQ(Rows_Of(m), std::vector<std::string>{"TO  |A01   |SS|1"});
}

TEST(Task_Editor_Grids, RadiusIsEditedInPlaceAsTyped) {
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    m.Waypoint_Grid_Click(0);
    m.Waypoint_Grid_Click(3);
    // A click in the radius column opens the edit box on that cell, filled with its present text,
    // here the default radius.
    m.Task_Grid_Click(1, Task_Col_Radius);
    ASSERT_TRUE(m.Edit().Visible);
    EXPECT_EQ(m.Edit().Text, "0.4");
    // Losing focus commits the text without checking it, so "abc" lands in the cell. Numbers are
    // checked when the coordinates are saved, which a test further down covers with "1,5".
    m.Edit_Lost_Focus("abc");
    EXPECT_FALSE(m.Edit().Visible);
    EXPECT_EQ(m.Task_Rows()[1].Cells[Task_Col_Radius], "abc");
}

// ---------------------------------------------------------------- controls

struct Time_Case {
    const char* name;
    // The picker moved last, after the test has set sto to 11:00, coff to 16:00 and sf to 17:00.
    // Expected values that a case does not change come from that setup.
    Picker changed;
    int set;                                  // seconds of the day
    std::vector<std::pair<Picker, int>> then; // pickers and what they show after
};

// Turns hours and minutes into seconds of the day, the unit of the pickers: H(16, 45) is 57600 +
// 2700 = 60300.
constexpr int H(int h, int m = 0) {
    return h * 3600 + m * 60;
}

const Time_Case Time_Cases[] = {
    {"CutOffSetsStopFlyingAnHourLater", Picker::coff, H(16, 45), {{Picker::sf, H(17, 45)}}},
    {"CutOffLateInTheDayWrapsStopFlying", Picker::coff, H(23, 30), {{Picker::sf, H(0, 30)}}},
    {"EndOfSpeedSectionClosesGoal", Picker::eos, H(17), {{Picker::gc, H(17)}}},
    {"StartOpeningIsTheDefaultCrossing", Picker::sto, H(12), {{Picker::STDefault, H(12)}}},
    {"StopFlyingAlone", Picker::sf, H(18), {{Picker::coff, H(16)}, {Picker::sf, H(18)}}},
    {"StartCloseAlone", Picker::stc, H(14), {{Picker::STDefault, H(11)}, {Picker::stc, H(14)}}},
};

void PrintTo(const Time_Case& c, std::ostream* os) {
    *os << c.name;
}

class Picker_Rules : public testing::TestWithParam<Time_Case> {};

// Checks two things after one change: which other pickers move along, and that the program's
// variables agree with what the pickers show.
TEST_P(Picker_Rules, SetTheirVariablesAndTheChainedPickers) {
    const Time_Case& c = GetParam();
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    // Zone and date come before the times, because Change_Time() combines the picked time with
    // both when it sets the variables.
    m.Change_Time_Zone("-3");
    m.Change_Date(Make_Date(2005, 10, 22));
    // The order matters: setting coff also moves sf to an hour later, so sf is set after it.
    // Setting sto to 11:00 carries STDefault along, which is the 11:00 that the StartCloseAlone
    // case expects to find untouched.
    for (auto [p, t] : std::initializer_list<std::pair<Picker, int>>{
             {Picker::sto, H(11)}, {Picker::coff, H(16)}, {Picker::sf, H(17)}})
        m.Change_Time(p, t);
    m.Change_Time(c.changed, c.set);
    // A picker can be listed to show that it stayed put: StopFlyingAlone expects coff still at
    // 16:00 after sf moved to 18:00.
    for (auto [p, t] : c.then) {
        EXPECT_EQ(m.Controls().Times[static_cast<int>(p)], t) << Picker_Name(p);
    }
    // Every picker's variable is its time on the task date, its seconds
    // that local time in the zone in force.
    const auto expect_time = [&](Picker p, const Date_Time& value, Long seconds) {
        // The expected value is built from the picker's own time, on the task date. For the
        // wrapping case 23:30 plus an hour shows as 00:30, and the variable is then 00:30 on 22
        // October, not on the 23rd.
        const Date_Time local =
            Add_Seconds(Make_Date(2005, 10, 22), m.Controls().Times[static_cast<int>(p)]);
        EXPECT_EQ(value, local) << Picker_Name(p);
        // The zone is the -3 chosen above. Seconds computed with any other zone would be off by
        // whole hours.
        EXPECT_EQ(seconds, *Local_Date_To_Seconds(local, -3)) << Picker_Name(p);
    };
    // A reference to the live state, so the checks read what the pickers have written and not an
    // earlier copy.
    const Program_State& s = f.state;
    expect_time(Picker::sto, s.SS_Time_Open, s.SS_Time_Open_Seconds);
    // The start has a second variable for its date, which has to receive the same date and time as
    // the first.
    EXPECT_EQ(s.SS_Open_Date, s.SS_Time_Open);
    expect_time(Picker::STDefault, s.SS_Default_Crossing_Time, s.SS_Default_Crossing_Time_Seconds);
    expect_time(Picker::coff, s.Cut_Off_Time, s.Cut_Off_Time_Seconds);
    expect_time(Picker::sf, s.Stop_Flying, s.Stop_Flying_Seconds);
    // The setup leaves eos and gc alone, so their variables are compared just in the case that
    // sets them. The same holds for stc below.
    if (c.changed == Picker::eos) {
        expect_time(Picker::eos, s.ES_Time, s.ES_Time_Seconds);
        EXPECT_EQ(s.ES_Date, s.ES_Time);
        expect_time(Picker::gc, s.Goal_Closes, s.Goal_Closes_Seconds);
    }
    if (c.changed == Picker::stc) {
        expect_time(Picker::stc, s.SS_Time_Close, s.SS_Time_Close_Seconds);
        EXPECT_EQ(s.SS_Close_Date, s.SS_Time_Close);
    }
}

INSTANTIATE_TEST_SUITE_P(Task_Editor, Picker_Rules, testing::ValuesIn(Time_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Task_Editor_Controls, NewDateSetsTheTakeOffWindowToMidnightOfTheOldDate) {
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open(); // today: 2005-10-22
    // A time other than midnight is set first, so that the reset to 0 can be told from a picker
    // that was never touched.
    m.Change_Time(Picker::too, H(10));
    // The 13:00 is there to be dropped: the task date and the date control are both expected at
    // midnight of 5 November.
    m.Change_Date(Make_Date(2005, 11, 5, 13, 0, 0));
    EXPECT_EQ(m.Controls().Times[static_cast<int>(Picker::too)], 0);
    EXPECT_EQ(m.Controls().Times[static_cast<int>(Picker::toc)], 0);
    // The window variables take midnight of the date that was in force before the change, while
    // Task_Date already has the new one.
    EXPECT_EQ(f.state.Takeoff_Window_Opens, Make_Date(2005, 10, 22));
    EXPECT_EQ(f.state.Takeoff_Window_Closes, Make_Date(2005, 10, 22));
    EXPECT_EQ(f.state.Task_Date, Make_Date(2005, 11, 5));
    EXPECT_EQ(m.Controls().DTP1, Make_Date(2005, 11, 5));
    // Later pickers are put on the new date.
    m.Change_Time(Picker::too, H(10));
    EXPECT_EQ(f.state.Takeoff_Window_Opens, Make_Date(2005, 11, 5, 10, 0, 0));
}

// kept is the text the box shows afterwards and value is the number stored. They can differ: "x1"
// stays visible as typed while the variable becomes 0.
struct Box_Case {
    const char* name;
    bool time_zone; // else the task number
    std::string typed;
    // The cut counts digits in the zone box, so "-14" survives with its sign while "123" becomes
    // "12". The task number box keeps two characters of whatever is typed.
    std::string kept;
    int value;
};

const Box_Case Box_Cases[] = {
    {"TaskNumberKeepsTwoCharacters", false, "123", "12", 12},
    {"EmptyTaskNumberShowsZeros", false, "", "00", 0},
    {"TaskNumberThatIsNoNumber", false, "x1", "x1", 0},
    {"TaskNumber", false, "7", "7", 7},
    {"TimeZone", true, "11", "11", 11},
    {"NegativeTimeZone", true, "-3", "-3", -3},
    {"FarWestTimeZone", true, "-14", "-14", -14},
    {"TimeZoneKeepsTwoDigits", true, "123", "12", 12},
    {"EmptyTimeZoneShowsZeros", true, "", "00", 0},
    {"TimeZoneThatIsNoNumber", true, "-", "-", 0},
};

void PrintTo(const Box_Case& c, std::ostream* os) {
    *os << c.name;
}

class Number_Boxes : public testing::TestWithParam<Box_Case> {};

TEST_P(Number_Boxes, KeepWhatTheyTakeAndSetTheirVariable) {
    const Box_Case& c = GetParam();
    Editor_Fixture f;
    // Switched on before opening, since the checks below expect the race id, the race task name
    // and the default task to follow the typed number.
    f.state.Use_Race = "Y";
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    if (c.time_zone) {
        m.Change_Time_Zone(c.typed);
        EXPECT_EQ(m.Controls().tz, c.kept);
        EXPECT_EQ(f.state.Time_Zone, c.value);
    } else {
        m.Change_Task_Number(c.typed);
        EXPECT_EQ(m.Controls().tday, c.kept);
        EXPECT_EQ(f.state.Task_Number, c.value);
        // A number of 0 means no usable task, so the race variables are not checked for it. For
        // the others the name is padded to two digits: 7 gives TASK07 and 12 gives TASK12.
        if (c.value != 0) {
            EXPECT_EQ(f.state.Race_XML_Task_ID, c.value);
            EXPECT_EQ(f.state.Race_Task_Name,
                      "TASK" + std::string(c.value < 10 ? "0" : "") + std::to_string(c.value));
            EXPECT_EQ(f.state.Auto_Task, c.value);
            EXPECT_EQ(m.Controls().tskdir_Tip, " Using " + Join(f.comp, f.state.Race_Task_Name));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Task_Editor, Number_Boxes, testing::ValuesIn(Box_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// One long sequence on a single editor. Later steps depend on flags left by earlier ones, so
// moving or removing a step can change what the following ones should see.
TEST(Task_Editor_Controls, OptionsSetTheirFlagsAndFrames) {
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    // Taken by reference, so the checks after each selection see the current controls without
    // fetching them again.
    const Task_Editor_Controls& c = m.Controls();
    EXPECT_EQ(f.state.Task_Type, "G");
    EXPECT_EQ(c.Comp_Type, Comp_Type_Option::useCyl);
    EXPECT_EQ(c.Goal, Goal_Option::useCylgoal); // USE_CYL_ES "Y" after the task defaults
    EXPECT_EQ(c.Start, Start_Option::r2g);
    EXPECT_FALSE(c.STDefault_Enabled);
    EXPECT_FALSE(c.fromRace_Enabled);

    m.Select_Task_Type(Task_Type_Option::optopen);
    EXPECT_EQ(f.state.Task_Type, "O");
    EXPECT_TRUE(c.ssframe);
    // One negated OR demands that all three are hidden. An open task keeps the start frame alone,
    // and a free task below hides that one as well.
    EXPECT_FALSE(c.esc || c.goalframe || c.SSOption);
    m.Select_Task_Type(Task_Type_Option::optfree);
    EXPECT_EQ(f.state.Task_Type, "F");
    // Choosing the free type also clears this flag. It stays cleared when the type changes again,
    // which decides the goal option found further down.
    EXPECT_EQ(f.state.Use_Cyl_ES, "N");
    EXPECT_FALSE(c.ssframe || c.esc || c.goalframe || c.SSOption);

    // Hand tow: type "G" while "Free XC" stays selected, closing times hidden.
    m.Select_Comp_Type(Comp_Type_Option::optht);
    EXPECT_EQ(f.state.Comp_Type, "H");
    EXPECT_EQ(f.state.Task_Type, "G");
    EXPECT_EQ(c.Task_Type, Task_Type_Option::optfree);
    EXPECT_FALSE(c.Frame2);
    EXPECT_TRUE(c.ssframe && c.esc && c.goalframe && c.SSOption);

    m.Select_Comp_Type(Comp_Type_Option::useCyl);
    EXPECT_EQ(f.state.Comp_Type, "N");
    EXPECT_EQ(c.Goal, Goal_Option::usegoalline); // USE_CYL_ES "N" since "Free XC"
    // Picking the goal option writes the flag back to "Y", the reverse direction of the check just
    // before, where the flag determined the option.
    m.Select_Goal(Goal_Option::useCylgoal);
    EXPECT_EQ(f.state.Use_Cyl_ES, "Y");
    m.Select_SS_Approach(Approach_Option::inside);
    EXPECT_EQ(f.state.SS_From_Inside_Or_Outside, "I");
    m.Select_Start(Start_Option::elt);
    EXPECT_EQ(f.state.SS_R2G_Or_ET, "E");
    EXPECT_TRUE(c.STDefault_Enabled);
    m.Set_First_SS_Only(true);
    EXPECT_EQ(f.state.First_SS_Only, "Y");
}

// ---------------------------------------------------------------- opening

// A task on disk, loaded: TASK03 with its TASK.ini and task files.
void Write_Loaded_Task(Editor_Fixture& f, const std::string& ini_extra) {
    // Call this before opening the editor, which reads the files. The [COMP] header ends the fixed
    // text, so whatever ini_extra holds falls into that section, and an empty string leaves the
    // section without entries.
    f.dir.Write("comp/TASK03/TASK.ini",
                "[TASK]\r\nUSE_CYL_ES=N\r\nSS_FROM_INSIDE_OR_OUTSIDE=I\r\nTASK_TYPE=O\r\n"
                "[TIME]\r\nTASK=3\r\nTIMEZONE=-5\r\nTASKDATE=22/Oct/2005\r\n"
                "SS_TIME_OPEN=12:15\r\nSS_R2G_OR_ET=E\r\n[COMP]\r\n" +
                    ini_extra);
    // This file holds a single row while the one with ids holds three. A test that finds three
    // rows in the grid thereby shows that the grid is filled from the file with ids.
    f.dir.Write("comp/TASK03/task.csv", "\"TO  \",\"SS\",\"A01   \",-25.75,28.19,0.4,\"\"\r\n");
    f.dir.Write("comp/TASK03/task_xmlid.csv",
                "\"TO  \",\"SS\",\"A01   \",-25.75,28.19,0.4,\"TAKE OFF\",1\r\n"
                "\"1   \",\"  \",\"B02   \",-25.5,28.25,1.5,\"Turnpoint \",2\r\n"
                "\"OPEN\",\"ES\",\"E05   \",-26,28.5,0.4,\"Goal field\",5\r\n");
    // The files alone are not enough: the state has to name the folder and say that a task is
    // loaded, or the editor opens with an empty grid and today's date.
    f.state.Task_Directory = f.Comp_File("TASK03");
    f.state.Task_Loaded = True_Flag;
}

TEST(Task_Editor_Opening, ShowsTheLoadedTaskAsStored) {
    Editor_Fixture f;
    Write_Loaded_Task(f, "COMP_TYPE=N\r\n");
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    // Labels and markers are shown exactly as stored, padding included: "1   |B02   |  |2". Rows
    // built by the editor itself read "1|B02   ||2" instead.
    EXPECT_EQ(Rows_Of(m), (std::vector<std::string>{"TO  |A01   |SS|1", "1   |B02   |  |2",
                                                    "OPEN|E05   |ES|5"}));
    const Task_Editor_Controls& c = m.Controls();
    EXPECT_EQ(c.Task_Type, Task_Type_Option::optopen);
    EXPECT_EQ(c.DTP1, Make_Date(2005, 10, 22));
    // The settings say TASK=3, and the box shows it padded to two digits.
    EXPECT_EQ(c.tday, "03");
    EXPECT_EQ(c.Times[static_cast<int>(Picker::sto)], H(12, 15));
    EXPECT_EQ(c.Goal, Goal_Option::usegoalline);
    EXPECT_EQ(c.SS_Approach, Approach_Option::inside);
    EXPECT_EQ(c.Start, Start_Option::elt);
    // A negative zone survives the box.
    EXPECT_EQ(c.tz, "-05");
    EXPECT_EQ(f.state.Time_Zone, -5);
}

TEST(Task_Editor_Opening, KeepsAHandTowCompetitionAndItsTaskType) {
    Editor_Fixture f;
    Write_Loaded_Task(f, "COMP_TYPE=H\r\n");
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    EXPECT_EQ(f.state.Comp_Type, "H");
    // Selecting hand tow by hand sets the type to "G". Opening a stored hand tow task must not run
    // that rule, or the open task on disk would turn into a goal task.
    EXPECT_EQ(f.state.Task_Type, "O");
    EXPECT_EQ(m.Controls().Comp_Type, Comp_Type_Option::optht);
    EXPECT_FALSE(m.Controls().Frame2);
}

TEST(Task_Editor_Opening, MissingTaskIdFileLeavesTheTaskGridEmpty) {
    Editor_Fixture f;
    Write_Loaded_Task(f, "");
    // Removed after the helper has written it, so that the settings are present and just the row
    // file is missing.
    std::filesystem::remove(f.Comp_File("TASK03/task_xmlid.csv"));
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    // Opening goes on without the rows, and the message below is the whole list, so the missing
    // file is reported once.
    EXPECT_TRUE(m.Task_Rows().empty());
    EXPECT_EQ(
        f.ts.prompter.Texts(),
        std::vector<std::string>{" Problem with the " + f.Comp_File("TASK03/task_xmlid.csv")});
}

TEST(Task_Editor_Opening, WithoutATaskShowsToday) {
    Editor_Fixture f;
    Task_Editor_Model m(f.state, f.ts.services, f.hooks);
    m.Open();
    EXPECT_TRUE(m.Task_Rows().empty());
    EXPECT_EQ(f.state.Task_Date, Make_Date(2005, 10, 22));
    EXPECT_EQ(m.Controls().DTP1, Make_Date(2005, 10, 22));
    // -1 stands for no marked row. The first waypoint pick does not need a mark while the grid is
    // empty.
    EXPECT_EQ(m.Marked_Row(), -1);
}

// ---------------------------------------------------------------- saves

// The editor with the rows picked and the task number typed.
struct Saving : Editor_Fixture {
    // Being a member of the derived struct, the model is constructed after the fixture parts it is
    // given. Moving it into a base listed earlier would hand it objects that do not exist yet.
    Task_Editor_Model m{state, ts.services, hooks};
    // The default picks make a valid goal task of three rows: A01, B02 and E05. The numbers are
    // rows of the waypoint grid, not record ids.
    explicit Saving(std::vector<int> waypoints = {0, 1, 3},
                    Task_Type_Option type = Task_Type_Option::optgoal) {
        m.Open();
        // The type is chosen before the picks so that they are labelled by its rules, as a user
        // would see them.
        m.Select_Task_Type(type);
        for (int w : waypoints)
            m.Waypoint_Grid_Click(w);
        // Saves go to the folder named after this number, which is why Task_File() below looks in
        // TASK07.
        m.Change_Task_Number("07");
        // Picking can warn, as the third row of a heading task does. Dropping those messages lets
        // the tests compare the log with the messages of the save alone.
        ts.prompter.Log.clear();
    }
    std::string Task_File(const std::string& name) const { return Comp_File("TASK07/" + name); }
    // Tells a missing file (-1) from a file without records (0). The distinction is needed because
    // a goal task without rows is saved as an empty file, while a refused save writes none.
    int Records(const std::string& name) const {
        auto lines = Read_Lines(Task_File(name));
        return lines ? static_cast<int>(lines->size()) : -1;
    }
};

// A heading or an axis task saved from a longer grid ends in its AXIS row
// and loads as the task it was saved as.
TEST(Task_Editor_Saves, HeadingAndAxisTasksCutFromALongerGridLoadAsSuch) {
    const struct {
        Task_Type_Option type;
        const char* letter;
        std::vector<std::string> labels;
    } cases[] = {{Task_Type_Option::optheading, "H", {"TO  ", "AXIS"}},
                 {Task_Type_Option::TaskAxis, "A", {"TO  ", "1   ", "AXIS"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        // Four rows are picked, so the grid reads take-off, 1, 2, AXIS. The heading task is cut to
        // two rows and its second, a plain 1 in the grid, has to be saved as AXIS; the axis task
        // is cut to three in the same way.
        Saving s({0, 1, 2, 3}, c.type);
        // Both saves are needed before the check below, because a task loads when its rows and its
        // settings are both on disk.
        ASSERT_TRUE(s.m.Save_Task_Coordinates());
        ASSERT_TRUE(s.m.Save_Task_Times());
        const auto lines = Read_Lines(s.Task_File("task.csv"));
        ASSERT_TRUE(lines);
        ASSERT_EQ(lines->size(), c.labels.size());
        // Twelve characters cover the quoted label, the quoted marker and their two commas. The
        // cut row has to take over the ES marker too, not just the label.
        EXPECT_EQ(lines->back().substr(0, 12), "\"AXIS\",\"ES\",");

        test::Test_Services fresh_services;
        // A second program state with its own services is loaded from disk, so nothing the editor
        // still holds in memory can make the test pass.
        Program_State fresh;
        Init_QV(fresh, s.dir.File("program"), s.comp, s.ts.clock.Current);
        fresh.Task_Directory = s.Comp_File("TASK07");
        ASSERT_TRUE(Setup_Task(fresh, fresh_services.services).Loaded);
        EXPECT_EQ(fresh.Task_Type, c.letter);
        // The count is asserted before the loop, which reads that many entries of the table.
        ASSERT_EQ(fresh.Task_Row_Count, static_cast<int>(c.labels.size()));
        for (size_t i = 0; i < c.labels.size(); ++i)
            EXPECT_EQ(fresh.Task_Row_Table[i].Label, c.labels[i]) << i;
    }
}

// message is the first text the save should show, if the row rule has something to say. When it is
// empty, the save is expected to succeed without a remark about the rows.
struct Row_Rule_Case {
    const char* name;
    Task_Type_Option type;
    std::vector<int> waypoints;
    int records; // -1: nothing written
    std::string message;
};

const Row_Rule_Case Row_Rule_Cases[] = {
    {"FreeTaskKeepsTheFirstRow",
     Task_Type_Option::optfree,
     {0, 1, 3},
     1,
     " only first row will be saved for a Free XC task "},
    {"FreeTaskNeedsARow",
     Task_Type_Option::optfree,
     {},
     -1,
     " need 1 waypoint for a Free XC task "},
    {"HeadingTaskKeepsTwoRows",
     Task_Type_Option::optheading,
     {0, 1, 3},
     2,
     " only the first 2 waypoints will be saved for a Free Heading Task"},
    {"HeadingTaskNeedsTwoRows",
     Task_Type_Option::optheading,
     {0},
     -1,
     " need 2 waypoints for a Free Heading task "},
    {"AxisTaskNeedsThreeRows",
     Task_Type_Option::TaskAxis,
     {0, 3},
     -1,
     " need 3 waypoints for a Free Heading along Axis task with start Point "},
    {"AxisTaskWithThreeRows", Task_Type_Option::TaskAxis, {0, 1, 3}, 3, ""},
    {"AxisTaskKeepsThreeRows",
     Task_Type_Option::TaskAxis,
     {0, 1, 2, 3},
     3,
     " only the first 3 waypoints will be saved for a Free Heading Task with start point"},
    {"GoalTaskWithoutRows", Task_Type_Option::optgoal, {}, 0, ""},
    {"OpenTaskKeepsAllRows", Task_Type_Option::optopen, {0, 1, 2, 3}, 4, ""},
    {"GoalTaskOfTenRows", Task_Type_Option::optgoal, {0, 1, 2, 3, 1, 2, 1, 2, 1, 3}, 10, ""},
    // The loader takes ten rows: more would save a task that never loads.
    {"GoalTaskOfElevenRowsIsRefused",
     Task_Type_Option::optgoal,
     {0, 1, 2, 3, 1, 2, 1, 2, 1, 2, 3},
     -1,
     " Nothing saved: a task holds at most 10 rows (take-off, 8 points, goal; a separate SS or "
     "ES is a row of its own). This task has 11 rows."},
    {"OpenTaskOfTwelveRowsIsRefused",
     Task_Type_Option::optopen,
     {0, 1, 2, 3, 1, 2, 1, 2, 1, 2, 1, 3},
     -1,
     " Nothing saved: a task holds at most 10 rows (take-off, 8 points, goal; a separate SS or "
     "ES is a row of its own). This task has 12 rows."},
};

void PrintTo(const Row_Rule_Case& c, std::ostream* os) {
    *os << c.name;
}

class Row_Rules : public testing::TestWithParam<Row_Rule_Case> {};

// Runs one save and then follows one of two branches: refused, with nothing changed on disk or in
// the state, or saved, possibly with fewer rows than the grid shows.
TEST_P(Row_Rules, DecideWhatIsSaved) {
    const Row_Rule_Case& c = GetParam();
    Saving s(c.waypoints, c.type);
    s.ts.prompter.Log.clear();
    const bool saved = s.m.Save_Task_Coordinates();
    // Zero records still count as saved, so the comparison is with >= 0: a goal task without rows
    // returns true.
    EXPECT_EQ(saved, c.records >= 0);
    EXPECT_EQ(s.Records("task.csv"), c.records);
    // The two row files have to be cut alike. If they differed, the grid, filled from this one,
    // would not match the rows in the other.
    EXPECT_EQ(s.Records("task_xmlid.csv"), c.records);
    const auto texts = s.ts.prompter.Texts();
    if (!c.message.empty()) {
        ASSERT_FALSE(texts.empty());
        // The remark about the rows comes before the closing message, so for a shortened task it
        // is the first of several texts.
        EXPECT_EQ(texts[0], c.message);
    }
    if (c.records < 0) {
        // A refused save makes no folder, no best pilot file, no load.
        EXPECT_EQ(texts, std::vector<std::string>{c.message});
        EXPECT_FALSE(std::filesystem::exists(s.Comp_File("TASK07")));
        EXPECT_EQ(s.state.Task_Loaded, False_Flag);
        EXPECT_TRUE(s.hooks.Calls.empty());
    } else {
        // The confirmation is looked for at the end of the log, since a remark about dropped rows
        // may precede it.
        EXPECT_EQ(texts.back(), s.Task_File("task.csv") +
                                    " created \r\n Also use SETUP/TASK/VALUES to define some more "
                                    "values");
        EXPECT_TRUE(Is_File(s.Task_File("bestpilot.csv")));
    }
}

INSTANTIATE_TEST_SUITE_P(Task_Editor, Row_Rules, testing::ValuesIn(Row_Rule_Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Task_Editor_Saves, TaskNumberZeroIsRefused) {
    Saving s;
    // An emptied box turns into "00", which makes the task number 0.
    s.m.Change_Task_Number("");
    // Remembered to show that the refusal comes before the editor switches to a new task folder.
    const std::string before = s.state.Task_Directory;
    EXPECT_FALSE(s.m.Save_Task_Coordinates());
    EXPECT_FALSE(s.m.Save_Task_Times());
    // Each save has its own wording for the same refusal, and the order of the texts follows the
    // order of the two calls.
    EXPECT_EQ(s.ts.prompter.Texts(),
              (std::vector<std::string>{" Task is 0. Should be 01,02,03,.. ",
                                        " Task Day is 0. Should be 01,02,03,.. "}));
    EXPECT_EQ(s.state.Task_Directory, before);
    EXPECT_FALSE(std::filesystem::exists(s.Comp_File("TASK00")));
}

TEST(Task_Editor_Saves, CellThatIsNoNumberRefusesTheWholeSave) {
    Saving s;
    s.state.Task_Loaded = True_Flag; // a previous task is loaded
    s.m.Task_Grid_Click(1, Task_Col_Radius);
    // A decimal comma is not accepted as a number. The message counts rows from 1, so grid row 1
    // is reported as row 2.
    s.m.Edit_Lost_Focus("1,5");
    EXPECT_FALSE(s.m.Save_Task_Coordinates());
    EXPECT_EQ(s.ts.prompter.Texts(),
              std::vector<std::string>{
                  " Nothing saved: the radius \"1,5\" in row 2 of the task table is no number"});
    EXPECT_FALSE(std::filesystem::exists(s.Comp_File("TASK07")));
    // The earlier task still counts as loaded, since the check of the cells runs before anything
    // is touched.
    EXPECT_EQ(s.state.Task_Loaded, True_Flag);
    EXPECT_TRUE(s.hooks.Calls.empty());
}

TEST(Task_Editor_Saves, OverwriteAnsweredNoWritesNothing) {
    Saving s;
    s.dir.Write("comp/TASK07/task.csv", "old\r\n");
    // Queued before the save, because the question is asked and answered inside that call.
    s.ts.prompter.Answer_Message(Answer::No);
    EXPECT_FALSE(s.m.Save_Task_Coordinates());
    EXPECT_EQ(s.ts.prompter.Texts(), std::vector<std::string>{s.Task_File("task.csv") +
                                                              " \n\r already exists. Overwrite ?"});
    EXPECT_EQ(*Read_File(s.Task_File("task.csv")), "old\r\n");
    // Declining ends the whole save, so the files that would follow task.csv are not made either.
    EXPECT_FALSE(Is_File(s.Task_File("bestpilot.csv")));
}

TEST(Task_Editor_Saves, FailedWriteSaysSoAndChangesNothing) {
    Saving s;
    std::filesystem::create_directories(s.Task_File("task.csv")); // no file can go there
    EXPECT_FALSE(s.m.Save_Task_Coordinates());
    // A folder of that name does not count as an existing file: the failure is the single message,
    // with no overwrite question before it.
    EXPECT_EQ(s.ts.prompter.Texts(),
              std::vector<std::string>{s.Task_File("task.csv") +
                                       " could not be written. The task was not saved."});
    EXPECT_FALSE(Is_File(s.Task_File("bestpilot.csv")));
    // The exports run after the rows are on disk, so a failed write must stop before the first of
    // them.
    EXPECT_TRUE(s.hooks.Calls.empty());
}

TEST(Task_Editor_Saves, CoordinatesCallTheExportsWithTheTaskCountedAsLoaded) {
    Saving s;
    ASSERT_TRUE(s.m.Save_Task_Coordinates());
    // The order is compared as well as the set of calls.
    EXPECT_EQ(s.hooks.Names(), (std::vector<std::string>{"Start_Ozi_Pin_File", "Create_Task_XML",
                                                         "Export_Task_KML", "Export_Task2_KML"}));
    // Every recorded call holds a snapshot of the state at that moment. The exports have to see
    // the task as loaded and the new folder as current, although the flag is back to false once
    // the save returns.
    for (const auto& call : s.hooks.Calls) {
        EXPECT_TRUE(call.Task_Loaded) << call.Name;
        EXPECT_EQ(call.Task_Directory, s.Comp_File("TASK07"));
    }
    for (const char* folder : {"pilotdata", "IGC", "KML", "KMZ"})
        EXPECT_TRUE(Is_Directory(s.Task_File(folder))) << folder;
    // Without its times on disk the task cannot be loaded yet, so no task
    // counts as loaded.
    EXPECT_EQ(s.state.Task_Loaded, False_Flag);
    EXPECT_TRUE(s.hooks.Loads.empty());
    // The starting entry for the best pilot carries a time one day after the fixture's clock,
    // which stands at 22 October 2005, 09:30.
    EXPECT_EQ(*Read_File(s.Task_File("bestpilot.csv")),
              "#FALSE#,#2005-10-23 09:30:00#,0,0,\"notset              \"\r\n");
}

TEST(Task_Editor_Saves, BothSavesLoadTheNewTaskOverThePreviousOne) {
    Saving s;
    // The previous task's tables.
    s.state.Task_Row_Count = 5;
    // Stale values are planted in the table and its count, so the checks below can tell a real
    // reload from leftovers.
    s.state.Task_Row_Table[0].Waypoint_Name = "OLD   ";
    s.m.Change_Time(Picker::sto, H(12, 0));
    s.m.Change_Time(Picker::sto, H(12, 0) + 30); // the settings keep minutes
    ASSERT_TRUE(s.m.Save_Task_Coordinates());
    // This second save completes the pair on disk and triggers the load. The count of one below
    // shows that saving the coordinates first did not load anything.
    ASSERT_TRUE(s.m.Save_Task_Times());
    EXPECT_EQ(s.state.Task_Loaded, True_Flag);
    ASSERT_EQ(s.hooks.Loads.size(), 1u);
    EXPECT_EQ(s.state.Task_Row_Count, 3);
    EXPECT_EQ(s.state.Task_Row_Table[0].Waypoint_Name, "A01   ");
    EXPECT_EQ(s.state.Goal_Point.Waypoint_Name, "E05   ");
    // The times in force are the saved task's, as a fresh load reads them,
    // and the picker shows them.
    EXPECT_EQ(s.state.SS_Time_Open, Make_Date(2005, 10, 22, 12, 0, 0));
    // The picker was left at 12:00:30. After the load it shows 12:00:00, as the stored time has no
    // seconds.
    EXPECT_EQ(s.m.Controls().Times[static_cast<int>(Picker::sto)], H(12, 0));
    EXPECT_EQ(s.ts.host.Windows.back().Name, "TaskSetup");

    // Saved again, coordinates first: the settings are on disk now.
    s.ts.prompter.Answer_Message(Answer::Yes);
    // This time the coordinates alone lead to a load, which brings the count to two. The queued
    // Yes answers the question about the existing task.csv.
    ASSERT_TRUE(s.m.Save_Task_Coordinates());
    EXPECT_EQ(s.hooks.Loads.size(), 2u);
    EXPECT_EQ(s.state.Task_Loaded, True_Flag);
}

TEST(Task_Editor_Saves, TimesWriteTheSettingsTheDefaultTaskAndRaceBulkFile) {
    Saving s;
    // Set after the constructor has typed the task number, so that typing cannot replace the value
    // expected in the file.
    s.state.Race_XML_Task_ID = 42;
    ASSERT_TRUE(s.m.Save_Task_Times());
    EXPECT_EQ(s.ts.prompter.Texts(),
              std::vector<std::string>{s.Task_File("Task.ini") +
                                       " created.\n\rAnd default task is now set as 7\r\n Also "
                                       "use SETUP/TASK/VALUES to define some more values"});
    // Nothing but the opening tags is written; the elements are left unclosed at this stage.
    EXPECT_EQ(*Read_File(s.Task_File("RACE.xml")), "<RACETaskResult><Task ID=\"42\"><Pilots>\r\n");
    const std::string comp_ini = *Read_File(s.Comp_File("COMP.INI"));
    // The file stores the number with two digits, while the state below holds plain 7.
    EXPECT_NE(comp_ini.find("AUTO_TASK=07"), std::string::npos) << comp_ini;
    EXPECT_NE(comp_ini.find("COMP_ID=ABCD  "), std::string::npos) << comp_ini;
    EXPECT_EQ(s.state.Auto_Task, 7);
    EXPECT_FALSE(s.state.Task_Loaded); // task.csv is still to be saved

    // Again: the overwrite question; RACE.xml, holding no results, is
    // started again without one.
    s.ts.prompter.Log.clear();
    s.ts.prompter.Answer_Message(Answer::Yes);
    ASSERT_TRUE(s.m.Save_Task_Times());
    EXPECT_EQ(s.ts.prompter.Texts()[0],
              s.Task_File("Task.ini") + " \n\r already exists. Overwrite ?");
    // Two texts in all: the overwrite question and the confirmation. A third would mean that the
    // bulk file without results had raised a question of its own.
    EXPECT_EQ(s.ts.prompter.Texts().size(), 2u);
    EXPECT_EQ(*Read_File(s.Task_File("RACE.xml")), "<RACETaskResult><Task ID=\"42\"><Pilots>\r\n");
}

TEST(Task_Editor_Saves, RaceBulkFileWithResultsIsOnlyStartedAgainWhenAskedAndKept) {
    // The pilot element after the opening tags is what makes this a file with results. The header
    // alone, as in the test above, is replaced without asking.
    const std::string results =
        "<RACETaskResult><Task ID=\"42\"><Pilots>\r\n<Pilot id=\"17\"/>\r\n";
    for (Answer answer : {Answer::No, Answer::Yes}) {
        // Built anew for each answer, so the second round does not find files from the first.
        Saving s;
        // No Task.ini exists in this folder, so the first question of the save is the one about
        // results.
        s.dir.Write("comp/TASK07/RACE.xml", results);
        s.ts.prompter.Answer_Message(answer);
        // The save of the times succeeds with either answer. No declines just the restart of the
        // bulk file.
        ASSERT_TRUE(s.m.Save_Task_Times());
        // The backup name carries the date and time of the fixture's clock, which makes it
        // predictable here.
        const std::string backup = s.Task_File("RACE_20051022_093000.bak");
        EXPECT_EQ(s.ts.prompter.Texts()[0],
                  s.Task_File("RACE.xml") +
                      " already holds pilot results.\r\n Start it again with no pilots? The old "
                      "file is kept as " +
                      backup);
        if (answer == Answer::No) {
            EXPECT_EQ(*Read_File(s.Task_File("RACE.xml")), results);
            EXPECT_FALSE(Is_File(backup));
        } else {
            // The id is 0 because this test sets none. With Yes the old contents have to survive
            // in the backup, byte for byte, which the next check compares.
            EXPECT_EQ(*Read_File(s.Task_File("RACE.xml")),
                      "<RACETaskResult><Task ID=\"0\"><Pilots>\r\n");
            EXPECT_EQ(*Read_File(backup), results);
        }
    }
}

} // namespace
} // namespace qv
