#include "core/date_time.h"
#include "core/program_state.h"
#include "core/task_loader.h"
#include "core/text.h"
#include "core/time_base.h"
#include "support/doubles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qv {
namespace {

using test::Temp_Dir;
using test::Test_Services;

// A competition folder in a temporary folder; task fixtures are copied into
// it as TASKnn folders and loaded as the task chooser would.
class Competition {
  public:
    Competition() {
        Init_QV(state, dir.Str(), dir.Str(), Make_Date(2006, 1, 14, 7, 0, 0));
        state.Comp_Directory = dir.Str();
    }
    // Copies tests/data/core/tasks/<fixture> to <comp>/<folder>.
    std::string Add_Task(const std::string& fixture, const std::string& folder) {
        dir.Copy_Fixture("core/tasks/" + fixture, folder);
        return dir.File(folder);
    }
    Task_Load_Result Load(const std::string& task_dir) {
        state.Task_Directory = task_dir;
        return Setup_Task(state, ts.services);
    }
    Task_Load_Result Load_Fixture(const std::string& fixture) {
        return Load(Add_Task(fixture, "TASK" + std::to_string(++tasks_added)));
    }

    Temp_Dir dir;
    Program_State state;
    Test_Services ts;

  private:
    int tasks_added = 0;
};

const std::string Failure_Box_Head = " Error in loading the Task ";
const std::string Failure_Box_Tail = " with TASK.ini";

bool Has_Line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One fixture task folder and what loading it must give. Distances are km,
// worked out with an independent chord-formula calculation from the
// fixtures' coordinates (tests/data/core/tasks/README.md).
struct Load_Case {
    const char* fixture;
    bool loaded;
    int rows;
    int turnpoints;
    std::vector<std::string> turnpoint_ids; // Waypoint_Name of entries 1..n
    const char* last_row;                   // label of the row in entry n+1 ("" none)
    std::vector<double> row_legs;           // Leg_Distance of each task row
    std::vector<double> legs;               // Leg_Distances 1..n+1 (loaded tasks)
    std::vector<double> scan_ranges;        // Scan_Range of entries 1..n+1
    double task_distance;
    double speed_section;
    std::vector<double> remaining;  // each row's Section_Distance after the load
    std::vector<std::string> boxes; // message boxes in order (Failure: the failure box)
};

const std::string Failure = "{failure}";

const Load_Case Load_Cases[] = {
    // TO, 1 SS, 2, 3, 4 ES, GOAL in a cylinder competition: the SS and ES rows
    // are no turnpoints; row 2 is measured from the take-off (the start row
    // does not move the leg origin), ES and GOAL from turnpoint 3.
    {.fixture = "goal_race",
     .loaded = true,
     .rows = 6,
     .turnpoints = 2,
     .turnpoint_ids = {"B03   ", "B04   "},
     .last_row = "GOAL",
     .row_legs = {0, 12.724905, 18.702139, 22.328589, 13.727610, 13.727610},
     .legs = {18.702139, 22.328589, 13.727610},
     .scan_ranges = {2, 2, 2},
     .task_distance = 54.758338,
     .speed_section = 54.758338,
     .remaining = {54.758338, 54.758338, 36.056199, 13.727610, 0, 54.758338},
     .boxes = {}},
    // Start on the take-off row, goal line marked ES: the speed section is
    // the whole task.
    {.fixture = "goal_line",
     .loaded = true,
     .rows = 4,
     .turnpoints = 2,
     .turnpoint_ids = {"B07   ", "B08   "},
     .last_row = "GOAL",
     .row_legs = {0, 18.926815, 18.463845, 30.705860},
     .legs = {18.926815, 18.463845, 30.705860},
     .scan_ranges = {2, 2, 2},
     .task_distance = 68.096520,
     .speed_section = 68.096520,
     .remaining = {68.096520, 49.169705, 30.705860, 0},
     .boxes = {}},
    // The final leg runs to the open point, not to a goal.
    {.fixture = "open_distance",
     .loaded = true,
     .rows = 4,
     .turnpoints = 2,
     .turnpoint_ids = {"B04   ", "B05   "},
     .last_row = "OPEN",
     .row_legs = {0, 19.506910, 19.425298, 13.811686},
     .legs = {19.506910, 19.425298, 13.811686},
     .scan_ranges = {2, 2, 2},
     .task_distance = 52.743894,
     .speed_section = 52.743894,
     .remaining = {52.743894, 33.236984, 13.811686, 0},
     .boxes = {}},
    // One row: nothing to fly; the last entry gets 1.0 as its leg (0) is
    // shorter than the take-off row's radius.
    {.fixture = "free_distance",
     .loaded = true,
     .rows = 1,
     .turnpoints = 0,
     .turnpoint_ids = {},
     .last_row = "",
     .row_legs = {0},
     .legs = {0},
     .scan_ranges = {1.0},
     .task_distance = 0,
     .speed_section = 0,
     .remaining = {0},
     .boxes = {}},
    // The AXIS row is marked ES, so it is no turnpoint; the final leg runs
    // to it.
    {.fixture = "axis",
     .loaded = true,
     .rows = 3,
     .turnpoints = 1,
     .turnpoint_ids = {"B02   "},
     .last_row = "",
     .row_legs = {0, 12.724905, 19.292572},
     .legs = {12.724905, 19.292572},
     .scan_ranges = {2, 2},
     .task_distance = 32.017477,
     .speed_section = 32.017477,
     .remaining = {32.017477, 19.292572, 0},
     .boxes = {}},
    // Hand tow: the SS and ES rows are turnpoints too. The start line is
    // nearer than its radius (scanned within the radius); the goal is on the
    // finish, so the final leg is 0 (scan range 1.0).
    {.fixture = "hand_tow",
     .loaded = true,
     .rows = 4,
     .turnpoints = 2,
     .turnpoint_ids = {"HTS   ", "HTF   "},
     .last_row = "GOAL",
     .row_legs = {0, 0.449047, 1.347126, 1.347126},
     .legs = {0.449047, 0.898079, 0},
     .scan_ranges = {0.5, 2, 1.0},
     .task_distance = 1.347126,
     .speed_section = 1.347126,
     .remaining = {1.347126, 1.347126, 0, 1.347126},
     .boxes = {}},
    // Take-off, eight turnpoints and goal: all ten rows, goal in entry 9.
    {.fixture = "ten_rows",
     .loaded = true,
     .rows = 10,
     .turnpoints = 8,
     .turnpoint_ids = {"B02   ", "B03   ", "B04   ", "B05   ", "B06   ", "B07   ", "B08   ",
                       "B09   "},
     .last_row = "GOAL",
     .row_legs = {0, 12.724905, 10.585517, 22.328589, 19.425298, 17.857436, 20.756084, 18.463845,
                  17.695192, 32.837360},
     .legs = {12.724905, 10.585517, 22.328589, 19.425298, 17.857436, 20.756084, 18.463845,
              17.695192, 32.837360},
     .scan_ranges = {2, 2, 2, 2, 2, 2, 2, 2, 2},
     .task_distance = 172.674226,
     .speed_section = 172.674226,
     .remaining = {172.674226, 159.949321, 149.363804, 127.035215, 107.609917, 89.752481, 68.996398,
                   50.532552, 32.837360, 0},
     .boxes = {}},
    // An eleventh row fails the load with its own message.
    {.fixture = "eleven_rows",
     .loaded = false,
     .rows = 10,
     .turnpoints = 7,
     .turnpoint_ids = {"B03   ", "B04   ", "B05   ", "B06   ", "B07   ", "B08   ", "B09   "},
     .last_row = "",
     .row_legs = {},
     .legs = {},
     .scan_ranges = {},
     .task_distance = 0,
     .speed_section = 0,
     .remaining = {},
     .boxes = {" too many turnpoints for this code ", Failure}},
    // A ninth turnpoint: its row is stored, the turnpoint is not.
    {.fixture = "nine_turnpoints",
     .loaded = false,
     .rows = 10,
     .turnpoints = 8,
     .turnpoint_ids = {"B02   ", "B03   ", "B04   ", "B05   ", "B06   ", "B07   ", "B08   ",
                       "B09   "},
     .last_row = "",
     .row_legs = {},
     .legs = {},
     .scan_ranges = {},
     .task_distance = 0,
     .speed_section = 0,
     .remaining = {},
     .boxes = {"9 Maximum Number of Turnpoints is 8", Failure}},
    {.fixture = "missing_task_csv",
     .loaded = false,
     .rows = 0,
     .turnpoints = 0,
     .turnpoint_ids = {},
     .last_row = "",
     .row_legs = {},
     .legs = {},
     .scan_ranges = {},
     .task_distance = 0,
     .speed_section = 0,
     .remaining = {},
     .boxes = {Failure}},
    // Row 2's latitude is "-25.55O" (a letter O): the rows before it stay.
    {.fixture = "malformed_row",
     .loaded = false,
     .rows = 2,
     .turnpoints = 1,
     .turnpoint_ids = {"B02   "},
     .last_row = "",
     .row_legs = {},
     .legs = {},
     .scan_ranges = {},
     .task_distance = 0,
     .speed_section = 0,
     .remaining = {},
     .boxes = {Failure}},
};

void PrintTo(const Load_Case& c, std::ostream* os) {
    *os << c.fixture;
}

class Load_Table : public testing::TestWithParam<Load_Case> {};

TEST_P(Load_Table, FillsTheTaskTables) {
    const Load_Case& c = GetParam();
    Competition comp;
    const std::string task_dir = comp.Add_Task(c.fixture, "TASK03");
    const auto result = comp.Load(task_dir);
    const Program_State& s = comp.state;
    constexpr double km = 1e-5;

    EXPECT_EQ(result.Loaded, c.loaded);
    EXPECT_EQ(s.Task_Loaded, To_Flag(c.loaded));
    EXPECT_EQ(s.Task_Row_Count, c.rows);
    EXPECT_EQ(s.Task_Row_Last, c.rows - 1);
    EXPECT_EQ(s.Axis_End_Index, -1);
    EXPECT_EQ(s.Turnpoint_Count, c.turnpoints);
    for (int i = 0; i < c.rows; ++i)
        EXPECT_EQ(s.Task_Row_Table[i].Index, i) << "row " << i;
    for (int i = c.rows; i < Max_Task_Rows; ++i)
        EXPECT_EQ(s.Task_Row_Table[i], Task_Point{}) << "row " << i;

    ASSERT_EQ(static_cast<int>(c.turnpoint_ids.size()), c.turnpoints);
    for (int k = 1; k <= c.turnpoints; ++k) {
        EXPECT_EQ(s.Turnpoint_Table[k].Waypoint_Name, c.turnpoint_ids[k - 1]) << "entry " << k;
        EXPECT_EQ(s.Turnpoint_Table[k].Index, k);
    }
    EXPECT_EQ(s.Turnpoint_Table[0].Position, s.Task_Row_Table[0].Position);
    const Task_Point& last = s.Turnpoint_Table[c.turnpoints + 1];
    Lat_Lon last_position{};
    for (int i = 0; i < c.rows; ++i)
        if (Trim(s.Task_Row_Table[i].Label) == c.last_row)
            last_position = s.Task_Row_Table[i].Position;
    EXPECT_EQ(last.Position, last_position);

    for (std::size_t i = 0; i < c.row_legs.size(); ++i)
        EXPECT_NEAR(s.Task_Row_Table[i].Leg_Distance, c.row_legs[i], km) << "row " << i;

    double cumulative = 0;
    for (std::size_t i = 0; i < c.legs.size(); ++i) {
        const Task_Point& e = s.Turnpoint_Table[i + 1];
        EXPECT_NEAR(s.Leg_Distances[i + 1], c.legs[i], km) << "leg " << i + 1;
        EXPECT_EQ(e.Leg_Distance, s.Leg_Distances[i + 1]);
        EXPECT_EQ(e.Scan_Range, c.scan_ranges[i]) << "entry " << i + 1;
        cumulative += e.Leg_Distance;
        EXPECT_NEAR(e.Cumulative_Distance, cumulative, 1e-9) << "entry " << i + 1;
    }
    EXPECT_NEAR(s.Task_Distance, c.task_distance, km);
    EXPECT_NEAR(s.Speed_Section_Distance, c.speed_section, km);
    for (std::size_t i = 0; i < c.remaining.size(); ++i)
        EXPECT_NEAR(s.Task_Row_Table[i].Section_Distance, c.remaining[i], km) << "row " << i;

    std::vector<std::string> boxes;
    for (const std::string& b : c.boxes)
        boxes.push_back(b == Failure ? Failure_Box_Head + task_dir + Failure_Box_Tail : b);
    EXPECT_EQ(comp.ts.prompter.Texts(), boxes);
    const auto& lines = comp.ts.list.Lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), task_dir);
    EXPECT_EQ(Has_Line(lines, " error in setup task " + task_dir), !c.loaded);
    EXPECT_EQ(Has_Line(lines, " Is there a Task.ini file, or is it still a SETTINGS.ini??"),
              !c.loaded);
    EXPECT_EQ(result.Info_Caption, task_dir);
    EXPECT_EQ(result.Info_Lines.empty(), !c.loaded);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Load_Table, testing::ValuesIn(Load_Cases),
                         [](const auto& info) { return std::string(info.param.fixture); });

TEST(Setup_Task, GivesThePointsTheirRowsTimesAndApproach) {
    Competition comp;
    ASSERT_TRUE(comp.Load_Fixture("goal_race"));
    const Program_State& s = comp.state;
    const auto secs = [&](int h, int m) {
        return *Local_Date_To_Seconds(Make_Date(2006, 1, 15, h, m, 0), 2);
    };

    // Take-off: the row's point, the take-off window, the take-off area
    // setting as its radius (the row says 0.4 as well; the setting is read).
    EXPECT_EQ(s.Takeoff_Point.Label, "TO  ");
    EXPECT_EQ(s.Takeoff_Point.Waypoint_Name, "T01   ");
    EXPECT_EQ(s.Takeoff_Point.Position, (Lat_Lon{-25.705, 28.189}));
    EXPECT_EQ(s.Takeoff_Point.Open_Time, secs(11, 0));
    EXPECT_EQ(s.Takeoff_Point.Close_Time, secs(14, 0));
    EXPECT_EQ(s.Turnpoint_Table[0].Radius, 0.4);

    EXPECT_TRUE(s.SS_Used);
    EXPECT_EQ(s.SS_Name, "1   ");
    EXPECT_EQ(s.SS_Radius, 5.0);
    EXPECT_EQ(s.SS_Point.Waypoint_Name, "B02   ");
    EXPECT_EQ(s.SS_Point.Open_Time, secs(12, 30));
    EXPECT_EQ(s.SS_Point.Close_Time, secs(14, 30));
    EXPECT_TRUE(s.ES_Used);
    EXPECT_EQ(s.ES_Name, "4   ");
    EXPECT_EQ(s.ES_Point.Radius, 2.0);
    EXPECT_EQ(s.ES_Point.Close_Time, secs(17, 30));
    EXPECT_EQ(s.Goal_Point.Label, "GOAL");
    EXPECT_EQ(s.Goal_Point.Radius, 0.4);
    EXPECT_EQ(s.Goal_Point.Close_Time, secs(17, 30));
    EXPECT_NEAR(s.Goal_Point.Leg_Distance, 13.727610, 1e-5);
    EXPECT_EQ(s.Goal_Point.Scan_Range, 2.0);
    EXPECT_EQ(s.Open_Point, Task_Point{});

    const auto& rows = s.Task_Row_Table;
    EXPECT_EQ(rows[0].Open_Time, secs(11, 0));
    EXPECT_EQ(rows[1].Marker, "SS");
    EXPECT_EQ(rows[1].Approach, "O");
    EXPECT_EQ(rows[1].Open_Time, secs(12, 30));
    EXPECT_EQ(rows[1].Close_Time, secs(14, 30));
    EXPECT_EQ(rows[4].Approach, "O");
    EXPECT_EQ(rows[4].Close_Time, secs(17, 30));
    EXPECT_EQ(rows[2].Approach, " ");
    EXPECT_EQ(rows[2].Close_Time, 0);

    EXPECT_EQ(s.Map_Bounds.Min, (Lat_Lon{-25.705, 28.083}));
    EXPECT_EQ(s.Map_Bounds.Max, (Lat_Lon{-25.551, 28.333}));
    EXPECT_EQ(s.Pilotdata_Directory, comp.dir.File("TASK1/PILOTDATA"));
    EXPECT_EQ(s.IGC_Directory, comp.dir.File("TASK1/IGC"));
    EXPECT_EQ(s.Auto_Task, 1);
}

TEST(Setup_Task, AGoalMarkedEsIsTheGoalAndClosesWithIt) {
    Competition comp;
    ASSERT_TRUE(comp.Load_Fixture("goal_line")); // its TASK.ini says ES_IS_GOAL=N
    const Program_State& s = comp.state;
    const Long goal_closes = *Local_Date_To_Seconds(Make_Date(2006, 1, 16, 17, 30, 0), 2);
    const Long es_closes = *Local_Date_To_Seconds(Make_Date(2006, 1, 16, 17, 0, 0), 2);
    EXPECT_EQ(s.ES_Is_Goal, "Y");
    EXPECT_EQ(s.ES_Name, "GOAL");
    EXPECT_EQ(s.ES_Point.Close_Time, es_closes);
    EXPECT_EQ(s.Goal_Point.Close_Time, goal_closes);
    EXPECT_EQ(s.Task_Row_Table[3].Close_Time, goal_closes);
    // The start on the take-off row keeps the take-off window and leaves
    // from inside.
    EXPECT_EQ(s.SS_Name, "TO  ");
    EXPECT_EQ(s.Task_Row_Table[0].Approach, "I");
    EXPECT_EQ(s.Task_Row_Table[0].Open_Time, s.Takeoff_Window_Opens_Seconds);
    EXPECT_EQ(s.Task_Row_Table[0].Close_Time, s.Takeoff_Window_Closes_Seconds);
}

// The task tables of a state, for comparing whole loads.
auto Tables(const Program_State& s) {
    return std::tuple(s.Task_Row_Table, s.Task_Row_Last, s.Task_Row_Count, s.Axis_End_Index,
                      s.Turnpoint_Table, s.Turnpoint_Count, s.Leg_Distances, s.Takeoff_Point,
                      s.SS_Point, s.ES_Point, s.Goal_Point, s.Open_Point, s.Map_Bounds,
                      s.Task_Distance, s.Speed_Section_Distance, s.SS_Used, s.SS_Name, s.SS_Radius,
                      s.ES_Used, s.ES_Name);
}

TEST(Setup_Task, LoadingATaskAgainGivesTheSameTables) {
    Competition comp;
    const std::string task = comp.Add_Task("goal_race", "TASK01");
    const auto first = comp.Load(task);
    const auto tables = Tables(comp.state);
    const auto second = comp.Load(task);
    EXPECT_TRUE(Tables(comp.state) == tables);
    EXPECT_EQ(second.Info_Lines, first.Info_Lines);
}

// A task loaded after another holds exactly what it holds when loaded first.
TEST(Setup_Task, NothingOfThePreviousTaskSurvives) {
    const std::pair<const char*, const char*> sequences[] = {
        {"ten_rows", "goal_line"},      // a short task after a long one
        {"goal_race", "open_distance"}, // an open task after a goal task
        {"goal_race", "free_distance"}, // one row after a speed section
        {"open_distance", "axis"},
    };
    for (const auto& [earlier, later] : sequences) {
        SCOPED_TRACE(std::string(earlier) + " then " + later);
        Competition fresh;
        ASSERT_TRUE(fresh.Load(fresh.Add_Task(later, "TASK02")));
        Competition comp;
        ASSERT_TRUE(comp.Load(comp.Add_Task(earlier, "TASK01")));
        const auto result = comp.Load(comp.Add_Task(later, "TASK02"));
        ASSERT_TRUE(result);
        EXPECT_TRUE(Tables(comp.state) == Tables(fresh.state));
    }
}

TEST(Setup_Task, AFailedLoadLeavesNoTaskAndNoDefaultTask) {
    Competition comp;
    ASSERT_TRUE(comp.Load_Fixture("goal_race"));
    const std::string comp_ini = comp.dir.File("COMP.INI");
    const std::string written = comp.dir.Read("COMP.INI");
    EXPECT_NE(written.find("AUTO_TASK=01"), std::string::npos);
    EXPECT_NE(written.find("COMP_ID=PTA006"), std::string::npos);

    for (const char* failing : {"missing_task_csv", "malformed_row", "eleven_rows"}) {
        SCOPED_TRACE(failing);
        EXPECT_FALSE(comp.Load_Fixture(failing));
        EXPECT_EQ(comp.state.Task_Loaded, False_Flag);
        // The next start loads the last task that loaded, not this one.
        EXPECT_EQ(comp.dir.Read("COMP.INI"), written);
        EXPECT_EQ(comp.state.Goal_Point, Task_Point{});
    }
}

TEST(Setup_Task, SetsTheMainWindowCaptionAndMenusOnSuccessOnly) {
    Competition comp;
    const std::string task = comp.Add_Task("goal_race", "TASK01");
    ASSERT_TRUE(comp.Load(task));
    const auto& main = comp.ts.main_window;
    ASSERT_EQ(main.Captions.size(), 1u);
    EXPECT_EQ(main.Captions[0], " Using PTA006 " + task + "/task.csv");
    EXPECT_TRUE(main.Menu.at("mnuPilotData"));
    EXPECT_TRUE(main.Menu.at("mnuPinChart"));
    EXPECT_TRUE(main.Menu.at("mnuRACE"));

    Competition other;
    EXPECT_FALSE(other.Load_Fixture("missing_task_csv"));
    EXPECT_TRUE(other.ts.main_window.Captions.empty());
    EXPECT_TRUE(other.ts.main_window.Menu.empty());
}

// A competition made on Windows: the folder and its files in other cases.
TEST(Setup_Task, FindsFolderAndFilesWithoutRegardToCase) {
    Competition comp;
    const std::string folder = comp.Add_Task("goal_race", "task03");
    namespace fs = std::filesystem;
    fs::rename(folder + "/task.csv", folder + "/TASK.CSV");
    fs::rename(folder + "/TASK.ini", folder + "/Task.Ini");
    fs::create_directory(folder + "/pilotdata");

    const auto result = comp.Load(comp.dir.File("TASK03"));
    ASSERT_TRUE(result);
    EXPECT_EQ(comp.state.Task_Directory, folder);
    EXPECT_EQ(comp.state.Task_Row_Count, 6);
    EXPECT_EQ(comp.state.Task_Number, 1); // TASK.ini was read
    EXPECT_EQ(comp.state.Pilotdata_Directory, folder + "/pilotdata");
    EXPECT_EQ(comp.state.IGC_Directory, folder + "/IGC");
    EXPECT_EQ(comp.ts.main_window.Captions.back(), " Using PTA006 " + folder + "/TASK.CSV");
}

TEST(Setup_Task, AMissingTaskFolderFailsBeforeAnySettingsAreRead) {
    Competition comp;
    const std::string missing = comp.dir.File("TASK09");
    EXPECT_FALSE(comp.Load(missing));
    EXPECT_EQ(comp.ts.prompter.Texts(),
              std::vector<std::string>{Failure_Box_Head + missing + Failure_Box_Tail});
    EXPECT_EQ(
        comp.ts.list.Lines,
        (std::vector<std::string>{missing, " error in setup task " + missing,
                                  " Is there a Task.ini file, or is it still a SETTINGS.ini??"}));
}

TEST(Setup_Task, WithoutTaskIniTheTaskLoadsWithTheTaskDefaults) {
    Competition comp;
    const std::string task = comp.Add_Task("goal_race", "TASK01");
    std::filesystem::remove(task + "/TASK.ini");
    ASSERT_TRUE(comp.Load(task));
    const std::string ini = task + "/TASK.ini";
    EXPECT_EQ(comp.ts.prompter.Texts(), std::vector<std::string>(3, " Can not find " + ini));
    EXPECT_EQ(comp.state.Task_Type, "G");
    EXPECT_EQ(comp.state.Scan_Range, 2.0);
    EXPECT_EQ(comp.state.Task_Row_Count, 6);
}

TEST(Setup_Task, ASettingThatDoesNotConvertFailsTheLoad) {
    Competition comp;
    const std::string task = comp.Add_Task("goal_race", "TASK01");
    std::string ini = comp.dir.Read("TASK01/TASK.ini");
    ini.replace(ini.find("SCAN_RANGE=2"), 12, "SCAN_RANGE=two");
    comp.dir.Write("TASK01/TASK.ini", ini);
    EXPECT_FALSE(comp.Load(task));
    EXPECT_EQ(comp.state.Task_Row_Count, 0);
    EXPECT_EQ(comp.ts.prompter.Texts(),
              std::vector<std::string>{Failure_Box_Head + task + Failure_Box_Tail});
}

TEST(Parse_Task_File_Row, ReadsTheSevenFieldsAndRefusesTheRest) {
    auto row =
        Parse_Task_File_Row("\"TO\",\"SS\",\"T01\",-25.705,28.189,0.4,\"Pretoria, North\"\r\n");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Label, "TO  ");
    EXPECT_EQ(row->Marker, "SS");
    EXPECT_EQ(row->Name, "T01   ");
    EXPECT_EQ(row->Position, (Lat_Lon{-25.705, 28.189}));
    EXPECT_EQ(row->Radius, 0.4);
    EXPECT_EQ(row->Description, "Pretoria, North");
    EXPECT_EQ(Parse_Task_File_Row("\"GOAL12\",\"ESX\",\"WONDERBOOM\",1,2,3,\"\"")->Label, "GOAL");

    for (const char* bad : {"\"1   \",\"  \",\"B02   \",-25.642,28.083,0.4",
                            "\"1   \",\"  \",\"B02   \",-25.642,28.083,0.4,\"x\",17",
                            "\"1   \",\"  \",\"B02   \",-25.642,,0.4,\"x\"",
                            "\"1   \",\"  \",\"B02   \",-25.642,28.083,0.4km,\"x\""})
        EXPECT_FALSE(Parse_Task_File_Row(bad)) << bad;
}

} // namespace
} // namespace qv
