// Every settings writer against a golden new file, then the file read back
// into a fresh state by its reader.
#include "settings_fixture.h"

#include "core/files.h"

#include <filesystem>
#include <functional>

namespace qv {
namespace {

using test::Settings_Fixture;
using Lines = std::vector<std::string>;

// Values unlike every default, so a key that is not written or not read
// back shows.
void Fill_Sample(Program_State& s) {
    // The blocks below match the groups that the functions further down compare: program,
    // competition, task, race task, Garmin, KML and GPX. A new setting needs a value here and an
    // entry in its group function, or the read-back comparison will not cover it.
    s.IGC_Directory = "/data/olc";
    s.Work_Directory = "/data/work";
    s.Comp_Directory = "/data/comps/WC06";
    s.Score_A_Comp = "Y";
    s.Race_Path = "/race/DATA/";
    s.Race_DB_Name = "World Cup 2006.mdb";
    s.Use_Race_XML_Or_DB = "D";

    s.Comp_Type = "H";
    s.Auto_Mode = "N";
    s.Takeoff_Point.Radius = 0.4;
    s.Half_Square = 12.5;
    s.Auto_Redo = "Y";
    s.Auto_Score = "Y";
    // The id is padded with blanks to six characters. The padding has to survive the file and also
    // shows up in the name of the settings copy.
    s.Comp_ID = "AB    ";
    s.GPS_Error = 0.004;
    s.Use_Race = "Y";
    s.Ceiling_Altitude = 4500;
    s.Check_For_Ceiling = "Y";
    s.Use_Date = "N";
    s.Check_For_Takeoff = "N";
    s.First_SS_Only = "Y";
    s.Max_Speed = 95.5;
    s.Min_Speed = 4;
    s.Max_Speed_Color = 16711680;
    s.Min_Speed_Color = 65280;
    s.Min_Height_Diff = 0.25;
    s.Min_Goal_Speed = 20;
    s.Use_Speed = "N";
    s.Use_Closest_Distance = "N";
    s.Scan_Range = 3;
    s.Multi_Track = "N";
    s.Use_Waypoints = "Y";
    s.Max_Non_Move = 240;
    s.Show_Timestamp = "Y";
    s.Zoom_Factor = 1.2;

    s.Use_Cyl_ES = "N";
    s.SS_From_Inside_Or_Outside = "I";
    s.ES_From_Inside_Or_Outside = "O";
    s.ES_Is_Goal = "N";
    s.Task_Type = "A";
    s.Task_Number = 3;
    s.Task_Date = Make_Date(2005, 10, 22);
    s.Time_Zone = 3;
    // Puts each time on the task date, because the reader places the clock times on the date in
    // the file and the comparison includes the day. Seconds are zero since the file stores hours
    // and minutes.
    auto at = [](int h, int m) { return Make_Date(2005, 10, 22, h, m, 0); };
    s.Takeoff_Window_Opens = at(11, 0);
    s.Takeoff_Window_Closes = at(13, 30);
    s.SS_Time_Open = at(12, 0);
    s.SS_Default_Crossing_Time = at(12, 45);
    s.SS_Time_Close = at(13, 0);
    s.ES_Time = at(17, 5);
    s.SS_R2G_Or_ET = "E";
    s.Goal_Closes = at(18, 0);
    s.Stop_Flying = at(19, 0);
    s.Cut_Off_Time = at(18, 30);
    // These three dates repeat the times above them, because the reader is expected to fill both
    // from the same key and Task_Group compares both.
    s.SS_Open_Date = s.SS_Time_Open;
    s.SS_Close_Date = s.SS_Time_Close;
    s.ES_Date = s.ES_Time;

    s.Race_XML_Task_ID = 17;
    s.Race_Task_Name = "Day 3";

    // The count has to agree with the ports filled in below: a port above it would be neither
    // written nor read back.
    s.Garmin_Ports_Used = 2;
    s.Garmin_Comports[0] = 3;
    s.Garmin_Comports[1] = 5;
    s.Switch_Off_GPS_After_Download = "Y";
    s.Garmin_Buffer_Size = 2048;

    s.Create_KML = "Y";
    s.Use_Earth_Google = "Y";
    s.Earth_Google_Exe = "/opt/google/earth/pro/google-earth-pro";
    s.Create_GPX = "Y";
    s.WorldWind_Exe = "/opt/worldwind/WorldWind.exe";
}

// The fields of each group, as text, for comparing two states.
Lines Program_Group(const Program_State& s) {
    return {s.IGC_Directory, s.Work_Directory, s.Comp_Directory,    s.Score_A_Comp,
            s.Race_Path,     s.Race_DB_Name,   s.Use_Race_XML_Or_DB};
}
Lines Comp_Group(const Program_State& s) {
    // std::to_string prints six decimals, so 0.004 becomes 0.004000 and a rounding difference
    // further down does not fail the comparison. The whole numbers, colours included, pass through
    // double without loss.
    auto n = [](double d) { return std::to_string(d); };
    return {s.Comp_Type,
            s.Auto_Mode,
            n(s.Takeoff_Point.Radius),
            n(s.Half_Square),
            s.Auto_Redo,
            s.Auto_Score,
            s.Comp_ID,
            n(s.GPS_Error),
            s.Use_Race,
            n(s.Ceiling_Altitude),
            s.Check_For_Ceiling,
            s.Use_Date,
            s.Check_For_Takeoff,
            s.First_SS_Only,
            n(s.Max_Speed),
            n(s.Min_Speed),
            n(s.Max_Speed_Color),
            n(s.Min_Speed_Color),
            n(s.Min_Height_Diff),
            n(s.Min_Goal_Speed),
            s.Use_Speed,
            s.Use_Closest_Distance,
            n(s.Scan_Range),
            s.Multi_Track,
            s.Use_Waypoints,
            n(s.Max_Non_Move),
            s.Show_Timestamp,
            n(s.Zoom_Factor)};
}
Lines Task_Group(const Program_State& s) {
    Lines out{
        s.Use_Cyl_ES, s.SS_From_Inside_Or_Outside,   s.ES_From_Inside_Or_Outside, s.ES_Is_Goal,
        s.Task_Type,  std::to_string(s.Task_Number), std::to_string(s.Time_Zone), s.SS_R2G_Or_ET};
    // Date and time are compared together to the second, so a time that is read back onto the
    // wrong day fails even when its clock time is right. In this format nn stands for minutes.
    for (Date_Time d :
         {s.Task_Date, s.Takeoff_Window_Opens, s.Takeoff_Window_Closes, s.SS_Time_Open,
          s.SS_Open_Date, s.SS_Default_Crossing_Time, s.SS_Time_Close, s.SS_Close_Date, s.ES_Time,
          s.ES_Date, s.Goal_Closes, s.Stop_Flying, s.Cut_Off_Time})
        out.push_back(Format_Date_Time(d, "yyyy-mm-dd hh:nn:ss"));
    return out;
}
Lines Race_Task_Group(const Program_State& s) {
    return {std::to_string(s.Race_XML_Task_ID), s.Race_Task_Name};
}
// Compares the first two ports, the number that Fill_Sample sets as used.
Lines Garmin_Group(const Program_State& s) {
    return {std::to_string(s.Garmin_Ports_Used), std::to_string(s.Garmin_Comports[0]),
            std::to_string(s.Garmin_Comports[1]), s.Switch_Off_GPS_After_Download,
            std::to_string(s.Garmin_Buffer_Size)};
}
Lines KML_Group(const Program_State& s) {
    return {s.Create_KML, s.Use_Earth_Google, s.Earth_Google_Exe};
}
Lines GPX_Group(const Program_State& s) {
    return {s.Create_GPX, s.WorldWind_Exe};
}

using Writer = std::function<bool(Program_State&, Services&, const std::string&)>;
using Reader = std::function<Read_Result(Program_State&, Services&, const std::string&)>;

// One row for each settings writer that takes a path: the writer, its reader and the fields they
// share. A row added to Groups() is picked up by the golden file, read-back and write failure
// tests. The golden name also names the new file, as in new_task.ini.
struct Group {
    const char* golden;
    Writer write;
    Reader read;
    std::function<Lines(const Program_State&)> fields;
    bool lists_using; // the writer lists "Using " + path
};

const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = {
        {"program.ini", Write_Program_Settings, Read_Program_Settings, Program_Group, true},
        {"comp.ini", Write_Comp_Settings, Read_Comp_Settings, Comp_Group, false},
        {"task.ini", Write_Task_Settings, Read_Task_Settings, Task_Group, true},
        {"race_task.ini", Write_Race_Task_Settings, Read_Race_Task_Settings, Race_Task_Group, true},
        {"garmin.ini", Write_Garmin_Settings,
         [](Program_State& s, Services& v, const std::string& p) {
             // Read_Garmin_Settings has a fourth parameter for the menu. Its default does not
             // carry over into a std::function, so the lambda makes the call with three arguments.
             return Read_Garmin_Settings(s, v, p);
         },
         Garmin_Group, false},
        {"kml.ini", Write_KML_Settings, Read_KML_Settings, KML_Group, false},
        {"gpx.ini", Write_GPX_Settings, Read_GPX_Settings, GPX_Group, false},
    };
    return groups;
}

struct Settings_Write : Settings_Fixture {
    // The golden text is compared byte for byte with what a writer made, so line ends, key order
    // and number formats all count.
    std::string Golden(const std::string& name) {
        return *Read_File(test::Test_Data("core/settings/" + name));
    }
};

TEST_F(Settings_Write, EachWriterMakesItsGoldenFileAndItsReaderReadsItBack) {
    Fill_Sample(state);
    for (const auto& g : Groups()) {
        const std::string path = dir.File(std::string("new_") + g.golden);
        // The reader of the previous round lists its values into the same box, which would spoil
        // the check of what this writer lists.
        seams.list.Lines.clear();
        ASSERT_TRUE(g.write(state, seams.services, path)) << g.golden;
        EXPECT_EQ(dir.Read(std::string("new_") + g.golden), Golden(g.golden)) << g.golden;
        EXPECT_EQ(Listed(), g.lists_using ? Lines{"Using " + path} : Lines{}) << g.golden;

        Program_State fresh;
        // Gives the fresh state the program's start values. As the sample differs from them, a key
        // lost on either way shows up as a field still at its default.
        Init_QV(fresh, dir.Str(), dir.Str(), Date_Time{});
        // The task times go on the file's date; the zero date of a fresh
        // start would not fit 32-bit GPS seconds.
        ASSERT_TRUE(g.read(fresh, seams.services, path)) << g.golden;
        // Covers just the fields of this group; the rest of the fresh state keeps its start values
        // and would not match.
        EXPECT_EQ(g.fields(fresh), g.fields(state)) << g.golden;
    }
}

TEST_F(Settings_Write, TheTaskTimesReadBackWithTheirGpsSeconds) {
    Fill_Sample(state);
    const std::string path = dir.File("TASK.ini");
    ASSERT_TRUE(Write_Task_Settings(state, seams.services, path));
    // Init_QV is not called, so the date and the time zone behind the seconds must both come from
    // the file.
    Program_State fresh;
    ASSERT_TRUE(Read_Task_Settings(fresh, seams.services, path));
    // At UTC+3 12:00 is 09:00 UTC and 18:30 is 15:30; 498902400 is 08:00 UTC.
    EXPECT_EQ(fresh.SS_Time_Open_Seconds, 498902400 + 3600);
    // 08:00 to 15:30 UTC is seven and a half hours, hence 7 * 3600 + 1800.
    EXPECT_EQ(fresh.Cut_Off_Time_Seconds, 498902400 + 7 * 3600 + 1800);
}

TEST_F(Settings_Write, DefaultTaskFile) {
    Fill_Sample(state);
    // This writer takes no path: it makes COMP.INI in the competition directory, so that has to
    // point into the test's folder first.
    state.Comp_Directory = dir.Str();
    state.Auto_Task = 3;
    ASSERT_TRUE(Write_Default_Task_File(state, seams.services));
    EXPECT_EQ(dir.Read("COMP.INI"), Golden("default_task.ini"));
    EXPECT_TRUE(Listed().empty());
    // The second save goes over the file of the first, and a two-digit number must replace the 3
    // completely.
    state.Auto_Task = 12;
    ASSERT_TRUE(Write_Default_Task_File(state, seams.services));
    EXPECT_NE(dir.Read("COMP.INI").find("AUTO_TASK=12\r\n"), std::string::npos);

    Program_State fresh;
    fresh.Comp_Directory = dir.Str();
    ASSERT_TRUE(Read_Default_Task_File(fresh, seams.services));
    EXPECT_EQ(fresh.Auto_Task, 12);
    // The fresh state was never given an id, so it came from the file, with its four trailing
    // blanks intact.
    EXPECT_EQ(fresh.Comp_ID, "AB    ");
}

TEST_F(Settings_Write, WritersEditAnExistingFileInPlace) {
    // The file mixes keys the program writer owns with others it must leave alone: the comment,
    // TIMEZONE, and the [COMPEO] and [TIME] sections.
    const std::string before = "; QV settings\r\n"
                               "[QVGPS]\r\n"
                               "TIMEZONE=5\r\n"
                               "QV_COMP_DIRECTORY=/old\r\n"
                               "\r\n"
                               "[COMPEO]\r\n"
                               "PORT=3\r\n"
                               "[TIME]\r\n"
                               "TASKDAY=7\r\n";
    dir.Write("qv.ini", before);
    Fill_Sample(state);
    ASSERT_TRUE(Write_Program_Settings(state, seams.services, dir.File("qv.ini")));
    // An existing key gets its new value where it stands. New keys go behind the last key of their
    // section, before the blank line, and a section the file lacks, here [RACE], is added at the
    // end.
    EXPECT_EQ(dir.Read("qv.ini"), "; QV settings\r\n"
                                  "[QVGPS]\r\n"
                                  "TIMEZONE=5\r\n"
                                  "QV_COMP_DIRECTORY=/data/comps/WC06\r\n"
                                  "IGC_PILOTDATA_DIRECTORY=/data/olc\r\n"
                                  "QV_WORK_DIRECTORY=/data/work\r\n"
                                  "SCORE_A_COMP=Y\r\n"
                                  "\r\n"
                                  "[COMPEO]\r\n"
                                  "PORT=3\r\n"
                                  "[TIME]\r\n"
                                  "TASKDAY=7\r\n"
                                  "[RACE]\r\n"
                                  "RACE_PATH=/race/DATA/\r\n"
                                  "RACEDBNAME=World Cup 2006.mdb\r\n"
                                  "USE_RACE_XML_OR_DB=D\r\n");
    // A time read with seconds is saved to the minute; TASKDAY stays.
    state.ES_Time = Make_Date(2005, 10, 22, 10, 5, 30);
    ASSERT_TRUE(Write_Task_Settings(state, seams.services, dir.File("qv.ini")));
    const std::string after = dir.Read("qv.ini");
    // The task writer works on the file the program writer has just changed. It finds the existing
    // [TIME] section and adds its keys behind TASKDAY instead of starting a second section.
    EXPECT_NE(after.find("[TIME]\r\nTASKDAY=7\r\nTASK=3\r\n"), std::string::npos);
    // The 30 seconds are cut off, not rounded up to 10:06.
    EXPECT_NE(after.find("ES_TIME=10:05\r\n"), std::string::npos);
}

// A qv.ini kept elsewhere (a shared folder) and linked in beside the
// program: a save writes through the link and leaves it a link.
TEST_F(Settings_Write, ALinkedSettingsFileStaysALink) {
    dir.Write("shared/qv.ini", "[QVGPS]\r\nQV_COMP_DIRECTORY=/old\r\n");
    std::filesystem::create_directory(dir.File("prog"));
    // A relative target is resolved from the folder of the link, not from the working directory,
    // so ../shared is found next to prog.
    std::filesystem::create_symlink("../shared/qv.ini", dir.File("prog/qv.ini"));
    Fill_Sample(state);
    ASSERT_TRUE(Write_Program_Settings(state, seams.services, dir.File("prog/qv.ini")));
    // A save that put a new file in place of the old name would turn the link into an ordinary
    // file and leave /old in the shared one. This check and the next tell the two apart.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("prog/qv.ini")));
    EXPECT_NE(dir.Read("shared/qv.ini").find("QV_COMP_DIRECTORY=/data/comps/WC06\r\n"),
              std::string::npos);
    Program_State read;
    Init_QV(read, dir.Str(), dir.Str(), Make_Date(2005, 10, 22, 9, 0, 0));
    // The reader follows the link as well, so a setting saved through it is found again under the
    // same path.
    ASSERT_TRUE(Read_Program_Settings(read, seams.services, dir.File("prog/qv.ini")));
    EXPECT_EQ(read.Comp_Directory, "/data/comps/WC06");
}

TEST_F(Settings_Write, AWriterThatCannotWriteReportsFailure) {
    Fill_Sample(state);
    // The parent folder does not exist, so the file cannot be created. Each writer must return
    // false and not make the folder, which the exists check further down confirms.
    const std::string path = dir.File("no_such_folder/qv.ini");
    for (const auto& g : Groups())
        EXPECT_FALSE(g.write(state, seams.services, path)) << g.golden;
    // The default task file takes its folder from the state, so the bad folder has to be set
    // there.
    state.Comp_Directory = dir.File("no_such_folder");
    EXPECT_FALSE(Write_Default_Task_File(state, seams.services));
    EXPECT_FALSE(std::filesystem::exists(dir.File("no_such_folder")));
    // The competition settings copy of an id that would leave its folder.
    state.Comp_ID = "../x  ";
    EXPECT_FALSE(Write_Comp_Settings(state, seams.services, Comp_Settings_Copy_Path(state)));
}

TEST_F(Settings_Write, TheCompetitionSettingsCopyGoesIntoInifiles) {
    Fill_Sample(state);
    // The writers do not create folders, so inifiles must exist before the copy is saved.
    std::filesystem::create_directory(dir.File("inifiles"));
    const std::string copy = Comp_Settings_Copy_Path(state);
    // The blanks that pad the id stay in the file name: AB, four blanks, then .ini.
    EXPECT_EQ(copy, dir.File("inifiles/AB    .ini"));
    ASSERT_TRUE(Write_Comp_Settings(state, seams.services, copy));
    ASSERT_TRUE(Write_Program_Settings(state, seams.services, copy));
    // Both writers went to the same file. The program settings must land behind the competition
    // settings without changing them, so the comparison takes as many bytes from the start as the
    // golden file has.
    EXPECT_EQ(dir.Read("inifiles/AB    .ini").substr(0, Golden("comp.ini").size()),
              Golden("comp.ini"));
}

} // namespace
} // namespace qv
