// The program settings ([QVGPS], [RACE]) and the [GARMIN], [KML] and [GPX]
// sections of qv.ini.
#include "settings_keys.h"

#include <algorithm>

namespace qv {

using namespace settings_detail;

// The flags and texts come first and cannot fail, so by the time TIMEZONE is converted the
// directories and RACE values are already taken over.
Read_Result Read_Program_Settings(Program_State& s, Services& services, const std::string& path) {
    return Read_Keys(s, services, path, " Reading QVGPS ", [&](Key_Reader& r) {
        r.Flag("QVGPS", "SCORE_A_COMP", s.Score_A_Comp, " SCORE_A_COMP is ");
        r.Text("QVGPS", "QV_WORK_DIRECTORY", s.Work_Directory, " QV_WORK_DIRECTORY is ");
        r.Text("QVGPS", "IGC_PILOTDATA_DIRECTORY", s.IGC_Directory,
               "initial IGC_PILOTDATA_DIRECTORY is ");
        r.Text("QVGPS", "QV_COMP_DIRECTORY", s.Comp_Directory, " QV_COMP_DIRECTORY is ");
        // The drive is the first character of the directory plus a colon: "C:\COMP" gives "C:",
        // and an empty directory gives just ":". It is derived again on each read, so it follows
        // Comp_Directory.
        if (r.Ok()) s.Comp_Drive = s.Comp_Directory.substr(0, 1) + ":";
        r.Text("RACE", "RACE_PATH", s.Race_Path, " RACE_PATH is ");
        r.Text("RACE", "RACEDBNAME", s.Race_DB_Name, " RACEDBNAME is ");
        r.Flag("RACE", "USE_RACE_XML_OR_DB", s.Use_Race_XML_Or_DB, " USE_RACE_XML_OR_DB is ");
        r.Lenient("QVGPS", "TIMEZONE", s.Time_Zone, "TIMEZONE IS ");
        // Where World Wind is installed; only a hand-edited qv.ini moves it,
        // and an empty value keeps the folder as it was.
        std::string world_wind = s.WorldWind_Directory;
        // Reads into a copy because Program_Path assigns whatever is left after trimming, so a
        // value of blanks would empty the folder. When an earlier key has failed the copy still
        // holds the old folder, and assigning it back changes nothing.
        r.Program_Path("QVGPS", "WORLDWIND_DIRECTORY", world_wind, "");
        if (!world_wind.empty()) s.WorldWind_Directory = world_wind;
    });
}

// Sets fewer keys than the reader takes: TIMEZONE and WORLDWIND_DIRECTORY are left out. The time
// zone is written by Write_Task_Settings, in the [TIME] section.
bool Write_Program_Settings(Program_State& s, Services& services, const std::string& path) {
    List(services, "Using " + path);
    Key_Writer w;
    w.Add("QVGPS", "IGC_PILOTDATA_DIRECTORY", s.IGC_Directory);
    w.Add("QVGPS", "QV_WORK_DIRECTORY", s.Work_Directory);
    w.Add("QVGPS", "QV_COMP_DIRECTORY", s.Comp_Directory);
    w.Add("RACE", "RACE_PATH", s.Race_Path);
    w.Add("RACE", "RACEDBNAME", s.Race_DB_Name);
    w.Add("RACE", "USE_RACE_XML_OR_DB", s.Use_Race_XML_Or_DB);
    w.Add("QVGPS", "SCORE_A_COMP", s.Score_A_Comp);
    return w.Write(path);
}

namespace {

// Nine menu entries and the elements of Garmin_Comports behind them.
constexpr Integer Max_Garmin_Ports = 9;

// Brings a count into 0..9: -1 becomes 0, 12 becomes 9, and 4 stays 4. Reader and writer both use
// it, so neither indexes Garmin_Comports beyond element 8.
Integer Usable_Ports(Integer ports_used) {
    return std::clamp<Integer>(ports_used, 0, Max_Garmin_Ports);
}

} // namespace

// The count has to be read and clamped before the ports, since it decides how many GARMIN_COMPORT
// keys are looked up. With a count of 3, GARMIN_COMPORT1 to GARMIN_COMPORT3 fill elements 0 to 2,
// and the elements after them keep their values.
Read_Result Read_Garmin_Settings(Program_State& s, Services& services, const std::string& path,
                                 Garmin_Menu* menu) {
    return Read_Keys(s, services, path, "", [&](Key_Reader& r) {
        r.Flag("GARMIN", "SWITCH_OFF_GPS_AFTER_DOWNLOAD", s.Switch_Off_GPS_After_Download,
               "SWITCH_OFF_GPS_AFTER_DOWNLOAD is set to ");
        // A hand-edited count outside 0..9 would index past the nine ports.
        r.Lenient("GARMIN", "GARMIN_PORTS_USED", s.Garmin_Ports_Used, "");
        // After a failed conversion Garmin_Ports_Used still holds its old value, which must not be
        // listed as if it came from the file.
        if (r.Ok()) {
            const Integer usable = Usable_Ports(s.Garmin_Ports_Used);
            if (usable != s.Garmin_Ports_Used)
                List(services, "GARMIN_PORTS_USED " + Value_Text(s.Garmin_Ports_Used) +
                                   " is outside 0 to 9, " + Value_Text(usable) + " is used");
            // The clamped count is stored only after the message above has shown the value from
            // the file.
            s.Garmin_Ports_Used = usable;
            List(services, "GARMIN_PORTS_USED is set to " + Value_Text(s.Garmin_Ports_Used));
        }
        for (Integer i = 1; r.Ok() && i <= s.Garmin_Ports_Used; ++i) {
            // A reference, so Lenient writes straight into the array and a missing key keeps that
            // element's current number.
            Integer& port = s.Garmin_Comports[i - 1];
            r.Lenient("GARMIN", "GARMIN_COMPORT" + std::to_string(i), port, "");
            // Without this break, the old number of a port that failed to convert would be listed
            // and its menu entry enabled.
            if (!r.Ok()) break;
            List(services,
                 "GARMIN_COMPORT " + std::to_string(i) + " is set to " + Value_Text(port));
            if (menu) menu->Enable_Garmin_Entry(i - 1, true);
        }
        r.Lenient("GARMIN", "GARMIN_BUFFER_SIZE", s.Garmin_Buffer_Size,
                  "GARMIN_BUFFER_SIZE is set to ");
    });
}

Read_Result Read_Garmin_Settings(Program_State& s, Services& services, const std::string& path) {
    return Read_Garmin_Settings(s, services, path, nullptr);
}

// Clamps a local copy and leaves the state as it is. The count written always matches the number
// of GARMIN_COMPORT keys written after it, so the reader finds a key for each port it expects.
bool Write_Garmin_Settings(Program_State& s, Services&, const std::string& path) {
    const Integer ports = Usable_Ports(s.Garmin_Ports_Used);
    Key_Writer w;
    w.Add("GARMIN", "GARMIN_PORTS_USED", Value_Text(ports));
    for (Integer i = 1; i <= ports; ++i)
        w.Add("GARMIN", "GARMIN_COMPORT" + std::to_string(i), Value_Text(s.Garmin_Comports[i - 1]));
    w.Add("GARMIN", "SWITCH_OFF_GPS_AFTER_DOWNLOAD", s.Switch_Off_GPS_After_Download);
    w.Add("GARMIN", "GARMIN_BUFFER_SIZE", Value_Text(s.Garmin_Buffer_Size));
    return w.Write(path);
}

// Unlike WORLDWIND_DIRECTORY, EARTH_GOOGLE_EXE is read straight into its variable, so a value of
// blanks leaves the path empty. No key here is a number, so this read cannot fail on a conversion.
Read_Result Read_KML_Settings(Program_State& s, Services& services, const std::string& path) {
    return Read_Keys(s, services, path, "", [&](Key_Reader& r) {
        r.Flag("KML", "CREATE_KML", s.Create_KML, "");
        r.Flag("KML", "USE_EARTH_GOOGLE", s.Use_Earth_Google, " USE_EARTH_GOOGLE is ");
        r.Program_Path("KML", "EARTH_GOOGLE_EXE", s.Earth_Google_Exe, "");
    });
}

bool Write_KML_Settings(Program_State& s, Services&, const std::string& path) {
    Key_Writer w;
    w.Add("KML", "CREATE_KML", s.Create_KML);
    w.Add("KML", "USE_EARTH_GOOGLE", s.Use_Earth_Google);
    w.Add("KML", "EARTH_GOOGLE_EXE", s.Earth_Google_Exe);
    return w.Write(path);
}

// Only the program path lives in [GPX]; the World Wind folder is read from [QVGPS] by
// Read_Program_Settings.
Read_Result Read_GPX_Settings(Program_State& s, Services& services, const std::string& path) {
    return Read_Keys(s, services, path, "", [&](Key_Reader& r) {
        r.Flag("GPX", "CREATE_GPX", s.Create_GPX, " CREATE_GPX is ");
        r.Program_Path("GPX", "WORLDWIND_EXE", s.WorldWind_Exe, "");
    });
}

bool Write_GPX_Settings(Program_State& s, Services&, const std::string& path) {
    Key_Writer w;
    w.Add("GPX", "CREATE_GPX", s.Create_GPX);
    w.Add("GPX", "WORLDWIND_EXE", s.WorldWind_Exe);
    return w.Write(path);
}

} // namespace qv
