// The settings readers: what each reads, the value kinds, the list lines
// and the failure rules.
#include "settings_fixture.h"

#include "core/date_time.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace qv {
namespace {

using test::Settings_Fixture;
using Lines = std::vector<std::string>;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
struct Settings_Read : Settings_Fixture {};

// A missing file is a result of its own, separate from a failed read: one box is shown, no list
// line is written and the settings stay as they were.
TEST_F(Settings_Read, AMissingFileShowsItsBoxAndChangesNothing) {
    using Reader = std::function<Read_Result(Program_State&, Services&, const std::string&)>;
    // The readers are wrapped in one function type so that a single loop can hold them all to the
    // same rule. The Garmin reader goes through a lambda that passes the three common arguments.
    const std::vector<std::pair<const char*, Reader>> readers = {
        {"program", Read_Program_Settings},
        {"comp", Read_Comp_Settings},
        {"race task", Read_Race_Task_Settings},
        {"task", Read_Task_Settings},
        {"garmin", [](Program_State& s, Services& v,
                      const std::string& p) { return Read_Garmin_Settings(s, v, p); }},
        {"kml", Read_KML_Settings},
        {"gpx", Read_GPX_Settings},
    };
    // The test does not write this file, so the path names something that is not there.
    const std::string path = dir.File("qv.ini");
    for (const auto& [name, read] : readers) {
        Program_State before = state;
        // Boxes and list lines accumulate in the shared fixture, so both are emptied before the
        // next reader; otherwise its box could not be compared as the only one.
        seams.prompter.Log.clear();
        seams.list.Lines.clear();
        Read_Result r = read(state, seams.services, path);
        EXPECT_TRUE(r.Missing_File) << name;
        EXPECT_FALSE(r.Failed) << name;
        EXPECT_EQ(Boxes(), Lines{" Can not find " + path}) << name;
        EXPECT_TRUE(Listed().empty()) << name;
        EXPECT_EQ(state.Score_A_Comp, before.Score_A_Comp);
        EXPECT_EQ(state.Comp_ID, before.Comp_ID);
        EXPECT_EQ(state.Garmin_Comports, before.Garmin_Comports);
    }
    // The default task file is passed over without a word.
    seams.prompter.Log.clear();
    EXPECT_TRUE(Read_Default_Task_File(state, seams.services).Missing_File);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(Listed().empty());
}

// Flags are cut to one upper-case letter, so "yes" is listed as Y and "d" as D.
TEST_F(Settings_Read, ProgramSettingsAndTheirListLines) {
    const std::string path =
        Ini("qv.ini",
            {"[QVGPS]", "SCORE_A_COMP=yes", "QV_WORK_DIRECTORY=/work/tmp",
             "IGC_PILOTDATA_DIRECTORY=/olc", "QV_COMP_DIRECTORY=D:\\comps", "TIMEZONE=-3", "[RACE]",
             "RACE_PATH=/race/data/", "RACEDBNAME=World Cup.mdb", "USE_RACE_XML_OR_DB=d"});
    ASSERT_TRUE(Read_Program_Settings(state, seams.services, path));
    // The list follows the reader's order and not the file's: TIMEZONE stands before the [RACE]
    // section in the file but is listed last. The lines are compared whole, so their uneven blanks
    // and capitals count.
    EXPECT_EQ(
        Listed(),
        (Lines{" Reading QVGPS " + path, " SCORE_A_COMP is Y", " QV_WORK_DIRECTORY is /work/tmp",
               "initial IGC_PILOTDATA_DIRECTORY is /olc", " QV_COMP_DIRECTORY is D:\\comps",
               " RACE_PATH is /race/data/", " RACEDBNAME is World Cup.mdb",
               " USE_RACE_XML_OR_DB is D", "TIMEZONE IS -3"}));
    EXPECT_EQ(state.Work_Directory, "/work/tmp");
    EXPECT_EQ(state.IGC_Directory, "/olc");
    // The drive is taken from the front of QV_COMP_DIRECTORY, here D:\comps.
    EXPECT_EQ(state.Comp_Drive, "D:");
    EXPECT_EQ(state.Race_DB_Name, "World Cup.mdb");
    EXPECT_EQ(state.Time_Zone, -3);
}

// Covers the three kinds of value, flag, lenient number and text, with each key present, empty and
// left out where that makes a difference.
TEST_F(Settings_Read, ValueKinds) {
    struct Case {
        const char* key;
        const char* value; // nullptr: the key is left out
        std::string expected;
        // Turns the setting under test into text, so that flags, numbers and paths fit in one
        // table.
        std::function<std::string(const Program_State&)> get;
    };
    auto score = [](const Program_State& s) { return s.Score_A_Comp; };
    auto zone = [](const Program_State& s) { return std::to_string(s.Time_Zone); };
    auto work = [](const Program_State& s) { return s.Work_Directory; };
    // A missing key gives the default, N or 2, but an empty one does not: the flag becomes a blank
    // and the directory an empty string. Halves go to the even neighbour, so 2.5 gives 2 and 3.5
    // gives 4.
    const Case cases[] = {
        {"SCORE_A_COMP", "yes", "Y", score},
        {"SCORE_A_COMP", "  n  ", "N", score},
        {"SCORE_A_COMP", "", " ", score}, // a blank flag: neither Y nor N
        {"SCORE_A_COMP", nullptr, "N", score},
        {"TIMEZONE", "2.5", "2", zone}, // lenient, a half to the even neighbour
        {"TIMEZONE", "3.5", "4", zone},
        {"TIMEZONE", "-1", "-1", zone},
        {"TIMEZONE", "abc", "0", zone},
        {"TIMEZONE", "5 hours", "5", zone},
        {"TIMEZONE", nullptr, "2", zone},
        {"QV_WORK_DIRECTORY", "  /a b/c  ", "/a b/c", work},
        {"QV_WORK_DIRECTORY", "", "", work},
    };
    for (const auto& c : cases) {
        // Puts the defaults back before each case. Without this a left-out key could not be told
        // from a value kept from the case before.
        Init_QV(state, dir.Str(), dir.Str(), Date_Time{});
        Lines lines{"[QVGPS]"};
        if (c.value) lines.push_back(std::string(c.key) + "=" + c.value);
        ASSERT_TRUE(Read_Program_Settings(state, seams.services, Ini("qv.ini", lines)));
        EXPECT_EQ(c.get(state), c.expected) << c.key << "=" << (c.value ? c.value : "(missing)");
    }
}

TEST_F(Settings_Read, AValueIsCutTo255Characters) {
    // Longer than the limit by 45 characters; the surplus is dropped without failing the read.
    const std::string long_dir(300, 'x');
    ASSERT_TRUE(Read_Program_Settings(state, seams.services,
                                      Ini("qv.ini", {"[QVGPS]", "QV_COMP_DIRECTORY=" + long_dir})));
    EXPECT_EQ(state.Comp_Directory, std::string(255, 'x'));
}

// A number that can be read but does not fit still fails the read, even for a key that otherwise
// takes almost any text.
TEST_F(Settings_Read, ATimezoneOutsideTheIntegerRangeFailsTheProgramRead) {
    // The value that must survive, since 40000 is above 32767 and may not be stored.
    state.Time_Zone = 2;
    Read_Result r = Read_Program_Settings(
        state, seams.services, Ini("qv.ini", {"[QVGPS]", "SCORE_A_COMP=Y", "TIMEZONE=40000"}));
    EXPECT_TRUE(r.Failed);
    EXPECT_EQ(r.Failed_Key, "TIMEZONE");
    EXPECT_EQ(r.Failed_Value, "40000");
    // Read before the failing key, and kept: a failed read is not rolled back.
    EXPECT_EQ(state.Score_A_Comp, "Y");
    EXPECT_EQ(state.Time_Zone, 2);
}

// Holds a value for each key the listing test expects. Other tests depend on its layout: one finds
// lines by their key, and another replaces the entry at index 14, so a line added above MIN_SPEED
// would shift that index.
const Lines Full_Comp = {"[COMP]",
                         "USE_RACE=y",
                         "USE_DATE=N",
                         "COMP_ID=abc",
                         "CEILING_ALTITUDE=4500",
                         "AUTO_MODE=N",
                         "AUTO_REDO=Y",
                         "AUTO_SCORE=Y",
                         "CHECK_FOR_TAKEOFF=N",
                         "CHECK_FOR_CEILING=Y",
                         "FIRST_SS_ONLY=Y",
                         "MAX_SPEED=95.5",
                         "MAX_SPEED_COLOR=16711680",
                         "MIN_SPEED_COLOR=65280",
                         "MIN_SPEED=4",
                         "MIN_HEIGHT_DIFF=0.25",
                         "MIN_GOAL_SPEED=20",
                         "USE_SPEED=N",
                         "USE_CLOSEST_DISTANCE=N",
                         "COMP_TYPE=H",
                         "GPS_ERROR=0.005",
                         "USE_WAYPOINTS=Y",
                         "MULTI_TRACK=N",
                         "SCAN_RANGE=3",
                         "SHOW_TIMESTAMP=Y",
                         "MAX_NON_MOVE=240",
                         "[TASK]",
                         "TAKEOFFAREA=0.3",
                         "HALF_SQUARE=12",
                         "ZOOM_FACTOR=1.5"};

TEST_F(Settings_Read, CompSettingsInTableOrderWithTheirListLines) {
    const std::string path = Ini("TASK.ini", Full_Comp);
    ASSERT_TRUE(Read_Comp_Settings(state, seams.services, path));
    // The reader goes by its own table, not by the file: TAKEOFFAREA, from the [TASK] section, is
    // listed second, and ZOOM_FACTOR follows COMP_TYPE. The texts are exact, down to the two
    // blanks after SCAN_RANGE.
    EXPECT_EQ(Listed(), (Lines{" Reading Comp settings " + path,
                               " USE_RACE is Y",
                               "TAKEOFFAREA is set to 0.3 km",
                               " USE_DATE is N",
                               "HALF_SQUARE is set to 12",
                               "COMP_ID is set to ABC   ",
                               "CEILING_ALTITUDE is set to 4500",
                               "AUTO_MODE is set to N",
                               "AUTO_REDO is set to Y",
                               "AUTO_SCORE is set to Y",
                               "CHECK_FOR_TAKEOFF is set to N",
                               "CHECK_FOR_CEILING is set to Y",
                               "FIRST_SS_ONLY is set to Y",
                               "MAX_SPEED is set to 95.5",
                               "MAX_SPEED_COLOR is set to 16711680",
                               "MIN_SPEED_COLOR is set to 65280",
                               "MIN_SPEED is set to 4",
                               "MIN_HEIGHT_DIFF is set to 0.25",
                               "MIN_GOAL_SPEED is set to 20",
                               "USE_SPEED is set to N",
                               "USE_CLOSEST_DISTANCE is set to N",
                               "COMP_TYPE is set to H",
                               "ZOOM_FACTOR is set to 1.5",
                               "GPS_ERROR is set to 0.005 km",
                               "USE_WAYPOINTS is set to Y",
                               "MULTI_TRACK is set to N",
                               "SCAN_RANGE  is set to 3",
                               "SHOW_TIMESTAMP is set to Y",
                               "MAX_NON_MOVE is set to 240"}));
    EXPECT_EQ(state.Takeoff_Point.Radius, 0.3);
    // The id is stored with its blanks, so code that compares or prints it meets six characters.
    EXPECT_EQ(state.Comp_ID, "ABC   ");
    EXPECT_EQ(state.Max_Speed_Color, 16711680);
    EXPECT_EQ(state.Max_Non_Move, 240);
}

TEST_F(Settings_Read, TheCompetitionIdIsSixUpperCaseCharacters) {
    // Outer blanks go first, then the text is raised to upper case and cut or filled to six: "
    // wc06 " becomes "WC06  ".
    for (auto [value, expected] :
         {std::pair{"abc", "ABC   "}, {"ABCDEFGH", "ABCDEF"}, {"  wc06 ", "WC06  "}}) {
        ASSERT_TRUE(Read_Comp_Settings(state, seams.services,
                                       Ini("qv.ini", {"[COMP]", std::string("COMP_ID=") + value})));
        EXPECT_EQ(state.Comp_ID, expected) << value;
    }
}

// The id becomes part of a file name, as Comp_Settings_Copy_Path shows, so separators, a drive
// colon and dots leading upwards must not get into it.
TEST_F(Settings_Read, ACompetitionIdThatWouldLeaveItsFolderIsRefused) {
    for (const char* bad : {"../x", "A/B", "A\\B", "..", "C:X"}) {
        // Restored for each bad value, so that every round starts from an id that is worth
        // keeping.
        state.Comp_ID = "WC06  ";
        seams.prompter.Log.clear();
        seams.list.Lines.clear();
        // A refused id does not make the read fail; it shows one box that names the key and goes
        // on.
        ASSERT_TRUE(Read_Comp_Settings(
            state, seams.services,
            Ini("qv.ini", {"[COMP]", std::string("COMP_ID=") + bad, "AUTO_MODE=N"})));
        EXPECT_EQ(state.Comp_ID, "WC06  ") << bad;
        ASSERT_EQ(Boxes().size(), 1u) << bad;
        EXPECT_NE(Boxes()[0].find("COMP_ID"), std::string::npos);
        // The read goes on past it.
        EXPECT_EQ(state.Auto_Mode, "N");
        // The list line shows the id in force, which is the old one, and not the refused text.
        EXPECT_NE(std::find(Listed().begin(), Listed().end(), "COMP_ID is set to WC06  "),
                  Listed().end());
    }
    // The default task file holds the id too.
    state.Comp_Directory = dir.Str();
    // AUTO_TASK is there to show that this reader, too, carries on after refusing the id.
    Ini("COMP.INI", {"[COMP]", "COMP_ID=../..", "AUTO_TASK=3"});
    ASSERT_TRUE(Read_Default_Task_File(state, seams.services));
    EXPECT_EQ(state.Comp_ID, "WC06  ");
    EXPECT_EQ(state.Auto_Task, 3);
}

// A strict key fails on text, on an empty value, on a unit after the number and on a value out of
// range; 1e999 is more than a double can hold. The reading ends there and the result names the key
// and its value.
TEST_F(Settings_Read, AReaderStopsAtTheFirstFailingStrictKey) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Each strict key of the competition group with a value it cannot take.
    const Case cases[] = {
        {"CEILING_ALTITUDE", "high"}, {"CEILING_ALTITUDE", "40000"}, {"MAX_SPEED", ""},
        {"MAX_SPEED_COLOR", "red"},   {"MIN_SPEED", "4 km/h"},       {"MIN_GOAL_SPEED", "1e999"},
        {"SCAN_RANGE", "x2"}};
    for (const auto& c : cases) {
        Lines file = Full_Comp;
        // Looks for the key with its equals sign at the start of the line. Without that sign
        // MAX_SPEED would also match MAX_SPEED_COLOR and spoil a second line.
        for (auto& l : file)
            if (l.rfind(std::string(c.key) + "=", 0) == 0) l = std::string(c.key) + "=" + c.value;
        // Sets the old values the checks below rely on, such as 0 for Max_Non_Move, and removes
        // what the case before had read.
        Init_QV(state, dir.Str(), dir.Str(), Date_Time{});
        seams.list.Lines.clear();
        Read_Result r = Read_Comp_Settings(state, seams.services, Ini("qv.ini", file));
        ASSERT_TRUE(r.Failed) << c.key;
        EXPECT_EQ(r.Failed_Key, c.key);
        // The value is reported as it stands in the file, not in a converted form.
        EXPECT_EQ(r.Failed_Value, c.value);
        // Nothing is listed for the failing key or after it.
        EXPECT_EQ(Listed().back().rfind(std::string(c.key) + " ", 0), std::string::npos)
            << Listed().back();
        // The keys read before it have their new values, it and those after
        // it their old ones; USE_RACE comes first, MAX_NON_MOVE last.
        EXPECT_EQ(state.Use_Race, "Y") << c.key;
        // Full_Comp has 240 for this key, so a 0 shows that the reader never reached it.
        EXPECT_EQ(state.Max_Non_Move, 0) << c.key;
    }
    // MIN_SPEED failing: MIN_SPEED_COLOR (before) is read, MIN_HEIGHT_DIFF
    // (after) is not.
    Lines file = Full_Comp;
    // Index 14 counts from the section header at 0. The neighbours on both sides in the reading
    // order are then checked.
    file[14] = "MIN_SPEED=fast";
    Init_QV(state, dir.Str(), dir.Str(), Date_Time{});
    ASSERT_FALSE(Read_Comp_Settings(state, seams.services, Ini("qv.ini", file)));
    EXPECT_EQ(state.Min_Speed_Color, 65280);
    // The start-up value 1.0 stays, because the failing key itself must not be changed either.
    EXPECT_EQ(state.Min_Speed, 1.0);
    EXPECT_EQ(state.Min_Height_Diff, 0.0);
    // ZOOM_FACTOR comes later in the reader's order, so it keeps its start-up value although the
    // file sets 1.5.
    EXPECT_EQ(state.Zoom_Factor, 0.0);
}

TEST_F(Settings_Read, StrictNumbersAllowBlanksAroundAndRound) {
    // Strict refers to foreign text, not to form: outer blanks, an exponent and a fraction for a
    // whole number are accepted. 1E2 reads as 100.
    ASSERT_TRUE(Read_Comp_Settings(state, seams.services,
                                   Ini("qv.ini", {"[COMP]", "CEILING_ALTITUDE=  2500.5 ",
                                                  "MAX_SPEED= 1E2 ", "MAX_NON_MOVE=99x"})));
    EXPECT_EQ(state.Ceiling_Altitude, 2500); // a half to the even neighbour
    EXPECT_EQ(state.Max_Speed, 100.0);
    // A strict key would refuse 99x; a lenient one takes the leading digits.
    EXPECT_EQ(state.Max_Non_Move, 99); // lenient
}

// The task id is strict and is read before the name, so an empty id keeps the name from being
// read.
TEST_F(Settings_Read, RaceTaskSettings) {
    const std::string path =
        Ini("TASK.ini", {"[RACE]", "RACE_XML_TASK_ID=17", "RACE_TASK_NAME=Day 3 "});
    ASSERT_TRUE(Read_Race_Task_Settings(state, seams.services, path));
    EXPECT_EQ(Listed(), (Lines{" Reading RACE  " + path, " RACE_XML_TASK_ID 17",
                               " RACE_TASK_NAME is Day 3"}));
    Read_Result r = Read_Race_Task_Settings(
        state, seams.services,
        Ini("TASK.ini", {"[RACE]", "RACE_XML_TASK_ID=", "RACE_TASK_NAME=X"}));
    EXPECT_EQ(r.Failed_Key, "RACE_XML_TASK_ID");
    // The file now says X, but the earlier name stays because the read ended one key before it.
    EXPECT_EQ(state.Race_Task_Name, "Day 3");
}

// This reader takes no path and finds the file itself in the competition folder.
TEST_F(Settings_Read, DefaultTaskFile) {
    state.Comp_Directory = dir.Str();
    Ini("comp.ini", {"[COMP]", "AUTO_TASK=03", "COMP_ID=wc06"});
    ASSERT_TRUE(Read_Default_Task_File(state, seams.services));
    const std::string path = dir.File("COMP.INI");
    // The file is written as comp.ini, yet the list names COMP.INI. The id is listed before
    // AUTO_TASK although the file has them the other way round.
    EXPECT_EQ(Listed(), (Lines{" Reading Auto Task settings " + path, "COMP_ID is set to WC06  ",
                               "AUTO_TASK is set to 3"}));
    EXPECT_EQ(state.Auto_Task, 3);
    // An empty AUTO_TASK makes the read fail.
    Ini("comp.ini", {"[COMP]", "AUTO_TASK=", "COMP_ID=wc07"});
    Read_Result r = Read_Default_Task_File(state, seams.services);
    EXPECT_EQ(r.Failed_Key, "AUTO_TASK");
    // The id comes first in the reading order, so it has already changed to WC07 when the empty
    // AUTO_TASK fails. The task number keeps the 3 of the read before.
    EXPECT_EQ(state.Comp_ID, "WC07  ");
    EXPECT_EQ(state.Auto_Task, 3);
}

// Builds task files from a fixed set of options and a variable [TIME] section, so that a test
// states just the time lines it is about.
struct Task_Read : Settings_Fixture {
    // A full set of times for one task day. They carry no date, which has to come from TASKDATE or
    // from the state.
    Lines Times = {"TAKEOFF_WINDOW_OPENS=11:00",
                   "TAKEOFF_WINDOW_CLOSES=13:30",
                   "SS_TIME_OPEN=12:00",
                   "SS_TIME_CLOSE=13:00",
                   "SS_DEFAULT_CROSSING_TIME=12:45",
                   "ES_TIME=17:00",
                   "GOAL_CLOSES=18:00",
                   "CUT_OFF_TIME=18:30",
                   "STOP_FLYING=19:00",
                   "SS_R2G_OR_ET=E"};
    // The [TIME] header ends the fixed part, so the lines handed in all belong to that section.
    std::string Task_File(const Lines& time_lines) {
        Lines file{"[TASK]",
                   "USE_CYL_ES=n",
                   "SS_FROM_INSIDE_OR_OUTSIDE=i",
                   "ES_FROM_INSIDE_OR_OUTSIDE=O",
                   "ES_IS_GOAL=N",
                   "TASK_TYPE=o",
                   "[TIME]"};
        file.insert(file.end(), time_lines.begin(), time_lines.end());
        return Ini("TASK03/TASK.ini", file);
    }
    // Puts the extra lines in front. That also decides between duplicates, since the first of two
    // equal keys counts.
    Lines With(Lines base, const Lines& extra) {
        base.insert(base.begin(), extra.begin(), extra.end());
        return base;
    }
};

// Checks one read from the file to the stored values: options, task number, the date joined to
// each time, and the same moments as seconds.
TEST_F(Task_Read, TaskOptionsDateAndTimesWithTheirListLines) {
    const std::string path =
        Task_File(With(Times, {"TASKDAY=2", "TASK=3", "TIMEZONE=2", "TASKDATE=22/Oct/2005"}));
    ASSERT_TRUE(Read_Task_Settings(state, seams.services, path));
    // TASKDAY=2 gets no line of its own; what is listed is the task number that came out, here the
    // 3 from TASK.
    EXPECT_EQ(
        Listed(),
        (Lines{" Reading TIME  section in " + path, "USE_CYL_ES is set to N",
               "SS_FROM_INSIDE_OR_OUTSIDE is set to I", "ES_FROM_INSIDE_OR_OUTSIDE is set to O",
               "ES_IS_GOAL is set to N", "TASK_TYPE is set to O", " TASK is 3", " TIMEZONE is 2",
               " TASKDATE is 22/Oct/2005", " TAKEOFF_WINDOW_OPENS is 22/Oct/2005 11:00:00",
               " TAKEOFF_WINDOW_CLOSES is 22/Oct/2005 13:30:00",
               " SS_TIME_OPEN is 22/Oct/2005 12:00:00", " SS_TIME_CLOSE is 22/Oct/2005 13:00:00",
               " SS_DEFAULT_CROSSING_TIME is 22/Oct/2005 12:45:00",
               " ES_TIME is 22/Oct/2005 17:00:00", " GOAL_CLOSES is 22/Oct/2005 18:00:00",
               " CUT_OFF_TIME is 22/Oct/2005 18:30:00", " STOP_FLYING is 22/Oct/2005 19:00:00",
               " SS_R2G_OR_ET Race2Goal or Elapsed Time is E"}));
    EXPECT_EQ(state.Task_Number, 3);
    // The date alone is midnight; each time below is this date plus its time of day.
    EXPECT_EQ(state.Task_Date, Make_Date(2005, 10, 22));
    EXPECT_EQ(state.SS_Time_Open, Make_Date(2005, 10, 22, 12, 0, 0));
    EXPECT_EQ(state.SS_Open_Date, state.SS_Time_Open);
    EXPECT_EQ(state.SS_Close_Date, Make_Date(2005, 10, 22, 13, 0, 0));
    EXPECT_EQ(state.ES_Date, Make_Date(2005, 10, 22, 17, 0, 0));
    // GPS seconds of 22 Oct 2005 08:00 UTC, 10:00 local at UTC+2.
    const Long ten_local = 498902400;
    // The count starts at 31 December 1989 UTC and has no leap seconds: 5774 days and 8 hours make
    // 498902400. The window opens at 11:00 local, one hour after that mark, and flying stops at
    // 19:00, nine hours after it.
    EXPECT_EQ(state.Takeoff_Window_Opens_Seconds, ten_local + 3600);
    EXPECT_EQ(state.SS_Time_Open_Seconds, ten_local + 2 * 3600);
    EXPECT_EQ(state.Stop_Flying_Seconds, ten_local + 9 * 3600);
}

// TASKDAY is used when it stands alone, and TASK wins when both are there.
TEST_F(Task_Read, TaskNumberFromTaskdayOrTask) {
    ASSERT_TRUE(Read_Task_Settings(state, seams.services,
                                   Task_File(With(Times, {"TASKDAY=4", "TASKDATE=22/Oct/2005"}))));
    EXPECT_EQ(state.Task_Number, 4);
    ASSERT_TRUE(Read_Task_Settings(
        state, seams.services,
        Task_File(With(Times, {"TASKDAY=4", "TASK=5", "TASKDATE=22/Oct/2005"}))));
    EXPECT_EQ(state.Task_Number, 5);
}

TEST_F(Task_Read, AMissingDefaultCrossingTimeIsTheStartCloseTime) {
    Lines times = Times;
    // Works on a copy, with the whole line as the key to remove, so it must match the entry in
    // Times exactly.
    std::erase(times, "SS_DEFAULT_CROSSING_TIME=12:45");
    // A stale value that must not survive. Other missing times keep their time of day, but this
    // one follows the start's closing time, 13:00.
    state.SS_Default_Crossing_Time = Make_Date(2000, 1, 1, 9, 9, 9);
    ASSERT_TRUE(Read_Task_Settings(state, seams.services,
                                   Task_File(With(times, {"TIMEZONE=2", "TASKDATE=22/Oct/2005"}))));
    EXPECT_EQ(state.SS_Default_Crossing_Time, state.SS_Time_Close);
    // The seconds must follow as well, or the two forms of the same moment would disagree.
    EXPECT_EQ(state.SS_Default_Crossing_Time_Seconds, state.SS_Time_Close_Seconds);
}

// The first read fills in the times and the second brings a new date and zone without any. The
// dates and seconds must be worked out again even for keys that are missing.
TEST_F(Task_Read, MissingTimesKeepTheirTimeOfDayOnTheNewDate) {
    ASSERT_TRUE(Read_Task_Settings(state, seams.services,
                                   Task_File(With(Times, {"TIMEZONE=2", "TASKDATE=22/Oct/2005"}))));
    // The next task: another day and zone, no time keys at all.
    ASSERT_TRUE(Read_Task_Settings(state, seams.services,
                                   Task_File({"TIMEZONE=1", "TASKDATE=23/Oct/2005"})));
    EXPECT_EQ(state.Task_Date, Make_Date(2005, 10, 23));
    EXPECT_EQ(state.SS_Time_Open, Make_Date(2005, 10, 23, 12, 0, 0));
    // The copies of the start time move along to the new day and do not keep the old one.
    EXPECT_EQ(state.SS_Open_Date, state.SS_Time_Open);
    EXPECT_EQ(state.Goal_Closes, Make_Date(2005, 10, 23, 18, 0, 0));
    // 23 Oct 2005 12:00 local at UTC+1 is 11:00 UTC; 498994200 is 09:30 UTC.
    EXPECT_EQ(state.SS_Time_Open_Seconds, 498994200 + 5400);
    // Not part of the date work: a missing flag simply keeps the value from the read before.
    EXPECT_EQ(state.SS_R2G_Or_ET, "E");
}

TEST_F(Task_Read, TimeTextForms) {
    struct Case {
        const char* value;
        Date_Time expected;
    };
    // The day comes from TASKDATE in each case, so 01/Jan/2004 14:20 becomes 14:20 on 22 October
    // 2005. Hours may have one digit, and seconds that are left out count as 0.
    const Case cases[] = {
        {"10:05:30", Make_Date(2005, 10, 22, 10, 5, 30)}, // seconds are kept when read
        {"10:05", Make_Date(2005, 10, 22, 10, 5, 0)},
        {" 9:15 ", Make_Date(2005, 10, 22, 9, 15, 0)},
        {"01/Jan/2004 14:20", Make_Date(2005, 10, 22, 14, 20, 0)}, // a date in it is ignored
        {"2004-01-01 14:20:10", Make_Date(2005, 10, 22, 14, 20, 10)},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Read_Task_Settings(
            state, seams.services,
            Task_File({"TASKDATE=22/Oct/2005", std::string("ES_TIME=") + c.value})))
            << c.value;
        EXPECT_EQ(state.ES_Time, c.expected) << c.value;
    }
}

// A bad date, time or zone ends the read at its key, and nothing is replaced by a guess or a
// default.
TEST_F(Task_Read, ADateOrTimeThatIsNoneFailsTheRead) {
    struct Case {
        const char* line;
        const char* key;
    };
    const Case cases[] = {
        {"TASKDATE=32/Oct/2005", "TASKDATE"}, {"TASKDATE=", "TASKDATE"},
        {"TASKDATE=tomorrow", "TASKDATE"},    {"GOAL_CLOSES=25:00", "GOAL_CLOSES"},
        {"GOAL_CLOSES=late", "GOAL_CLOSES"},  {"TIMEZONE=99999", "TIMEZONE"}};
    for (const auto& c : cases) {
        state.Goal_Closes = Date_Time{};
        // Differs from the E in the file, so it shows whether the reader got as far as the flag at
        // the end.
        state.SS_R2G_Or_ET = "R";
        // The first of duplicate keys counts: c.line comes first.
        Lines lines{c.line, "TASKDATE=22/Oct/2005", "SS_R2G_OR_ET=E"};
        // For the TASKDATE cases the file also holds a valid date further down, which must not
        // rescue the read.
        Read_Result r = Read_Task_Settings(state, seams.services, Task_File(lines));
        EXPECT_TRUE(r.Failed) << c.line;
        EXPECT_EQ(r.Failed_Key, c.key) << c.line;
        EXPECT_EQ(state.SS_R2G_Or_ET, "R") << c.line; // the keys after it keep their values
    }
}

TEST_F(Task_Read, WithoutATaskDateOnTheZeroDateTheTimesDoNotFit32Bits) {
    // A fresh start: Task_Date is the zero date-time, 30 December 1899.
    Read_Result r = Read_Task_Settings(state, seams.services, Task_File(Times));
    // The zero date lies 32873 days before the start of the seconds count, about -2840 million
    // seconds, while 32 bits go down to -2147483648. The first time to be converted therefore
    // fails.
    EXPECT_EQ(r.Failed_Key, "TAKEOFF_WINDOW_OPENS");
    EXPECT_EQ(state.Task_Date, Date_Time{});
    // The converted time is not kept either, so no date-time is left without matching seconds.
    EXPECT_EQ(state.Takeoff_Window_Opens, Date_Time{});
}

TEST_F(Task_Read, TheRaceOrElapsedFlagKeepsItsLetterCase) {
    // Cut to one character like the other flags but not raised to upper case: e stays e, whereas
    // "yes" for SCORE_A_COMP becomes Y. An empty value gives a blank.
    for (auto [value, expected] : {std::pair{"e", "e"}, {"Race", "R"}, {"", " "}}) {
        ASSERT_TRUE(Read_Task_Settings(
            state, seams.services,
            Task_File({"TASKDATE=22/Oct/2005", std::string("SS_R2G_OR_ET=") + value})));
        EXPECT_EQ(state.SS_R2G_Or_ET, expected) << value;
    }
}

TEST(Comp_Settings_Copy_Path, KeepsTheIdsBlanksAndRefusesAnIdThatLeavesTheFolder) {
    test::Temp_Dir dir;
    // The blanks that fill the id are part of the file name, so the path must not be trimmed.
    dir.Write("IniFiles/WC06  .ini", "");
    Program_State s;
    s.Program_Directory = dir.Str();
    s.Comp_ID = "WC06  ";
    EXPECT_EQ(Comp_Settings_Copy_Path(s), dir.File("IniFiles/WC06  .ini"));
    // No such file was written, so the path is built from the id without asking whether the file
    // exists.
    s.Comp_ID = "AB    ";
    EXPECT_EQ(Comp_Settings_Copy_Path(s), dir.File("IniFiles/AB    .ini"));
    // An empty path is the refusal; a caller has to test for it before opening anything.
    s.Comp_ID = "../x  ";
    EXPECT_EQ(Comp_Settings_Copy_Path(s), "");
}

TEST(Choose_Program_Directory, TheExecutablesFolderWhenWritableElseTheUsersConfiguration) {
    test::Temp_Dir dir;
    EXPECT_EQ(Choose_Program_Directory(dir.Str()), dir.Str());
    // Remembers whether the variable was set at all, since the end of the test must be able to
    // remove it again.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable.
    const std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    // This folder does not exist and so cannot be written to, which forces the second choice.
    const std::string chosen = Choose_Program_Directory(dir.File("no/such/folder"));
    EXPECT_EQ(chosen, dir.File("config/QV"));
    // The function creates the folder it falls back to, including the config level above it, which
    // the test did not make.
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    // The environment is shared by all tests in the process. A variable that was unset is removed
    // and not set to an empty string, which would be a different state.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// The task load's defaults where they differ from the start-up's, and the
// keys it leaves alone.
TEST(Task_Setting_Defaults, ResetTheTaskLevelKeysAndLeaveTheOthers) {
    Program_State s;
    // Start-up values come first because several differ from the task load's: Min_Speed starts at
    // 1.0 and Zoom_Factor and Max_Non_Move at 0, against 5.0, 1.2 and 180 below.
    Init_QV(s, "/p", "/c", Date_Time{});
    // From here on, values are set that the reset must either keep, like the GPS error and the id,
    // or undo, like the five Y flags.
    s.GPS_Error = 0.01;
    s.Use_Race = "Y";
    s.Comp_ID = "WC06  ";
    s.Garmin_Ports_Used = 2;
    s.Earth_Google_Exe = "/ge";
    s.Score_A_Comp = s.Create_KML = s.Use_Earth_Google = s.Create_GPX = "Y";
    s.Switch_Off_GPS_After_Download = "Y";
    Reset_Task_Defaults(s);
    EXPECT_EQ(s.Use_Date, "Y");
    EXPECT_EQ(s.Half_Square, 10.0);
    EXPECT_EQ(s.Ceiling_Altitude, 9999);
    EXPECT_EQ(s.Check_For_Takeoff, "Y");
    EXPECT_EQ(s.Check_For_Ceiling, "N");
    EXPECT_EQ(s.Min_Speed, 5.0);
    EXPECT_EQ(s.Min_Height_Diff, 0.5);
    EXPECT_EQ(s.Min_Goal_Speed, 30.0);
    EXPECT_EQ(s.Zoom_Factor, 1.2);
    EXPECT_EQ(s.Max_Non_Move, 180);
    EXPECT_EQ(s.Task_Type, "G");
    EXPECT_EQ(s.SS_R2G_Or_ET, "R");
    EXPECT_EQ(s.Race_Task_Name, "NOTSET");
    // Joining the five one-letter flags checks them together; a flag left at Y would show by its
    // place in the string.
    EXPECT_EQ(s.Score_A_Comp + s.Create_KML + s.Use_Earth_Google + s.Create_GPX +
                  s.Switch_Off_GPS_After_Download,
              "NNNNN");
    // Left alone by the task load.
    EXPECT_EQ(s.GPS_Error, 0.01);
    // These belong to the competition or the machine and not to a task, so loading another task
    // must not lose them.
    EXPECT_EQ(s.Use_Race, "Y");
    EXPECT_EQ(s.Comp_ID, "WC06  ");
    EXPECT_EQ(s.Garmin_Ports_Used, 2);
    EXPECT_EQ(s.Earth_Google_Exe, "/ge");
}

} // namespace
} // namespace qv
