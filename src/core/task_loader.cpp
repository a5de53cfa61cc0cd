/*
 * Builds the in-memory task from a task folder. Setup_Task empties the tables, reads the settings,
 * then passes the task file's records one by one through Parse_Task_File_Row and Take_Row, which
 * files a row under every role it plays: task row, speed-section point, take-off, goal, open point
 * or turnpoint. The settings have to come first, because rows copy their opening and closing times
 * from the state and are sorted by Comp_Type. Listing comes last, since its distances need the
 * complete tables.
 */
#include "task_loader.h"

#include "files.h"
#include "geodesy.h"
#include "numbers.h"
#include "paths.h"
#include "records.h"
#include "settings.h"
#include "task_listing.h"
#include "text.h"

#include <filesystem>

namespace qv {

namespace {

// Without a list window the line is dropped, so a load also runs where nothing is displayed.
void Say(Services& services, const std::string& line) {
    if (services.lstTask) services.lstTask->Add(line);
}

void Box(Services& services, const std::string& text) {
    if (services.prompter) services.prompter->Message_Box(text);
}

void Report_Load_Failure(const Program_State& state, Services& services) {
    Say(services, " error in setup task " + state.Task_Directory);
    Say(services, " Is there a Task.ini file, or is it still a SETTINGS.ini??");
    Box(services, " Error in loading the Task " + state.Task_Directory + " with TASK.ini");
}

// The task folder as it is on disk: a folder made on Windows may differ in
// letter case from the name the program builds (task03 for TASK03).
std::optional<std::string> Existing_Task_Folder(const std::string& dir) {
    if (Is_Directory(dir)) return dir;
    std::filesystem::path p(dir);
    // A path ending in a separator has an empty file name; its parent path is the same folder
    // without the separator, which leaves a last name to search for.
    if (!p.has_filename()) p = p.parent_path();
    if (p.empty() || !p.has_filename()) return std::nullopt;
    auto found = Find_Existing(p.parent_path().string(), p.filename().string());
    if (found && Is_Directory(*found)) return found;
    return std::nullopt;
}

// Case-sensitive. The comparison stops at the end of a shorter text, which then counts as
// different.
bool Starts(const std::string& text, std::string_view prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

enum class Row_Outcome { Stored, Too_Many_Rows, Too_Many_Turnpoints };

// What a turnpoint-table entry keeps of a row (entry 0, the goal-or-open
// entry); the named points also keep the turnpoint id.
void Put_Entry(Task_Point& e, const Task_File_Row& row) {
    e.Position = row.Position;
    e.Marker = row.Marker;
    e.Radius = row.Radius;
}
void Put_Point(Task_Point& p, const Task_File_Row& row) {
    Put_Entry(p, row);
    p.Waypoint_Name = row.Name;
}

// Puts one task-file row into the tables (rows, points, turnpoints).
Row_Outcome Take_Row(Program_State& s, Task_Point& leg_origin, const Task_File_Row& row) {
    if (!Add_Task_Row(s, leg_origin, row)) return Row_Outcome::Too_Many_Rows;
    Update_Task_Box(s, row.Position);

    // The marker tests do not return, because the label decides separately what else the row is: a
    // goal row marked "ES" fills both ES_Point and Goal_Point.
    if (row.Marker == "SS") {
        s.SS_Name = row.Label;
        s.SS_Used = True_Flag;
        Put_Point(s.SS_Point, row);
        s.SS_Point.Open_Time = s.SS_Time_Open_Seconds;
        s.SS_Point.Close_Time = s.SS_Time_Close_Seconds;
        s.SS_Radius = row.Radius;
    }
    if (row.Marker == "ES") {
        s.ES_Name = row.Label;
        s.ES_Used = True_Flag;
        // Needs the whole four-character label, whereas the goal test further down accepts
        // anything starting with "GO".
        if (row.Label == "GOAL") s.ES_Is_Goal = "Y";
        Put_Point(s.ES_Point, row);
        s.ES_Point.Close_Time = s.ES_Time_Seconds;
    }

    if (Starts(row.Label, "TO")) {
        Task_Point& t = s.Takeoff_Point;
        const double takeoff_area = t.Radius; // a setting, not the row's radius
        Put_Point(t, row);
        t.Radius = takeoff_area;
        t.Label = row.Label;
        t.Open_Time = s.Takeoff_Window_Opens_Seconds;
        t.Close_Time = s.Takeoff_Window_Closes_Seconds;
        // Entry 0 takes the radius from the row, while Takeoff_Point has just had the setting put
        // back.
        Put_Entry(s.Turnpoint_Table[0], row);
        return Row_Outcome::Stored;
    }
    if (Starts(row.Label, "GO") || Starts(row.Label, "OP")) {
        const bool goal = Starts(row.Label, "GO");
        Task_Point& p = goal ? s.Goal_Point : s.Open_Point;
        Put_Point(p, row);
        p.Label = row.Label;
        if (goal) p.Close_Time = s.Goal_Closes_Seconds;
        // This is the entry just past the turnpoints counted so far, entry 4 after three of them.
        // The goal or open row must therefore follow the turnpoints: a later turnpoint would take
        // the same entry.
        Put_Entry(s.Turnpoint_Table[s.Turnpoint_Count + 1], row);
        return Row_Outcome::Stored;
    }
    // In a cylinder competition a start or end-of-speed-section row is only
    // a row; in a hand-tow competition it is a turnpoint as well.
    if (s.Comp_Type == "N" && (row.Marker == "SS" || row.Marker == "ES"))
        return Row_Outcome::Stored;

    // Needed besides the row limit: a take-off and eight turnpoints fill rows 0 to 8, so a ninth
    // turnpoint still finds row 9 free and is stopped only here.
    if (s.Turnpoint_Count >= Max_Turnpoints) return Row_Outcome::Too_Many_Turnpoints;
    // Counting before storing makes turnpoints start at entry 1, as entry 0 belongs to the
    // take-off.
    s.Turnpoint_Count++;
    Task_Point& tp = s.Turnpoint_Table[s.Turnpoint_Count];
    Put_Point(tp, row);
    tp.Label = row.Label;
    tp.Index = s.Turnpoint_Count;
    return Row_Outcome::Stored;
}

// Reads the task file into the tables. False when a row does not read or
// a limit is met (the limit's own message is shown here).
bool Read_Task_File(Program_State& s, Services& services, const std::string& path) {
    auto lines = Read_Lines(path);
    if (!lines) return false;
    Task_Point leg_origin; // cleared with the tables: no origin from an earlier task
    for (const std::string& line : *lines) {
        if (Trim(line).empty()) continue;
        auto row = Parse_Task_File_Row(line);
        if (!row) return false;
        switch (Take_Row(s, leg_origin, *row)) {
        case Row_Outcome::Stored:
            break;
        case Row_Outcome::Too_Many_Rows:
            Box(services, " too many turnpoints for this code ");
            return false;
        case Row_Outcome::Too_Many_Turnpoints:
            // The refused row was not counted, so Turnpoint_Count is still 8 and adding 1 gives
            // the number of the row that did not fit.
            Box(services, Format_Long(s.Turnpoint_Count + 1) + " Maximum Number of Turnpoints is " +
                              Format_Long(Max_Turnpoints));
            return false;
        }
    }
    return true;
}

} // namespace

void Clear_Task_Tables(Program_State& s) {
    const double takeoff_area = s.Takeoff_Point.Radius;
    s.Task_Row_Table = {};
    // Index of the last stored row, one less than Task_Row_Count; -1 makes the first Add_Task_Row
    // use index 0.
    s.Task_Row_Last = -1;
    s.Task_Row_Count = 0;
    s.Axis_End_Index = -1;
    s.Turnpoint_Table = {};
    s.Turnpoint_Count = 0;
    s.Leg_Distances = {};
    s.Takeoff_Point = Task_Point{};
    s.Takeoff_Point.Radius = takeoff_area;
    s.SS_Point = Task_Point{};
    s.ES_Point = Task_Point{};
    s.Goal_Point = Task_Point{};
    s.Open_Point = Task_Point{};
    // Update_Task_Box only ever widens the box, so without this reset it would still cover the
    // earlier task's area.
    s.Map_Bounds = Map_Box{};
    s.Task_Distance = 0.0;
    s.Speed_Section_Distance = 0.0;
    s.SS_Used = False_Flag;
    s.SS_Name = std::string(4, ' ');
    s.SS_Radius = 0.0;
    s.ES_Used = False_Flag;
    s.ES_Name = std::string(4, ' ');
}

std::optional<Task_File_Row> Parse_Task_File_Row(std::string_view line) {
    const auto f = Read_Record(line);
    if (f.size() != 7) return std::nullopt;
    const auto lat = f[3].Strict(), lon = f[4].Strict(), radius = f[5].Strict();
    if (!lat || !lon || !radius) return std::nullopt;
    Task_File_Row row;
    // The fixed widths matter to the exact comparisons made later: a marker has to be two
    // characters to equal "SS", and a label four to equal "GOAL".
    row.Label = Fixed(f[0].Text, 4);
    row.Marker = Fixed(f[1].Text, 2);
    row.Name = Fixed(f[2].Text, 6);
    row.Position = Lat_Lon{*lat, *lon};
    row.Radius = *radius;
    row.Description = f[6].Text;
    return row;
}

bool Add_Task_Row(Program_State& s, Task_Point& leg_origin, const Task_File_Row& row) {
    // With row 9 stored, 9 + 1 reaches Max_Task_Rows and the next row is refused before anything
    // changes.
    if (s.Task_Row_Last + 1 >= Max_Task_Rows) return false;
    s.Task_Row_Last++;
    s.Task_Row_Count++;
    Task_Point& r = s.Task_Row_Table[s.Task_Row_Last];
    r = Task_Point{};
    r.Position = row.Position;
    r.Marker = row.Marker;
    r.Waypoint_Name = row.Name;
    r.Label = row.Label;
    r.Radius = row.Radius;
    r.Index = s.Task_Row_Last;
    if (row.Marker == "SS") {
        r.Close_Time = s.SS_Time_Close_Seconds;
        r.Open_Time = s.SS_Time_Open_Seconds;
        r.Approach = s.SS_From_Inside_Or_Outside;
    }
    if (row.Marker == "ES") {
        r.Approach = s.ES_From_Inside_Or_Outside;
        r.Close_Time = s.ES_Time_Seconds;
    }
    // Comes after the marker tests, so a take-off row marked "SS" keeps its Approach but ends up
    // with the take-off window as its times.
    if (Starts(row.Label, "TO")) {
        r.Open_Time = s.Takeoff_Window_Opens_Seconds;
        r.Close_Time = s.Takeoff_Window_Closes_Seconds;
        r.Leg_Distance = 0.0;
        leg_origin = r;
    } else if (Starts(row.Label, "GO")) {
        // A goal row marked "ES" closes with the goal.
        r.Close_Time = s.Goal_Closes_Seconds;
        r.Leg_Distance = Get_Distance(leg_origin.Position, r.Position);
    } else if (row.Marker == "SS" || row.Marker == "ES") {
        // The origin stays put here: for take-off, start, turnpoint, both later legs are measured
        // from the take-off.
        r.Leg_Distance = Get_Distance(leg_origin.Position, r.Position);
    } else {
        // An open row also lands here when it has no speed-section marker, and becomes the origin
        // like a turnpoint.
        r.Leg_Distance = Get_Distance(leg_origin.Position, r.Position);
        leg_origin = r;
    }
    return true;
}

void Update_Task_Box(Program_State& s, const Lat_Lon& p) {
    Map_Box& b = s.Map_Bounds;
    // Maximum and minimum are tested independently, so one position can move both sides of the
    // box.
    if (p.Lat > b.Max.Lat) b.Max.Lat = p.Lat;
    if (p.Lat < b.Min.Lat) b.Min.Lat = p.Lat;
    if (p.Lon > b.Max.Lon) b.Max.Lon = p.Lon;
    if (p.Lon < b.Min.Lon) b.Min.Lon = p.Lon;
}

Task_Load_Result Setup_Task(Program_State& s, Services& services) {
    Task_Load_Result result;
    // Shared exit for every failure. Loaded is still false in the result, and the messages name
    // the directory as spelled at that moment.
    auto fail = [&] {
        Report_Load_Failure(s, services);
        return result;
    };
    // Dropped before anything else, so each early return leaves no task marked as loaded.
    s.Task_Loaded = False_Flag;
    Clear_Task_Tables(s);
    Reset_Task_Defaults(s);

    if (auto folder = Existing_Task_Folder(s.Task_Directory)) s.Task_Directory = *folder;
    result.Info_Caption = s.Task_Directory;
    Say(services, s.Task_Directory);
    if (!Is_Directory(s.Task_Directory)) return fail();

    // Both directories are set before the settings are read, so they point into this task even if
    // the load fails later.
    s.Pilotdata_Directory = Resolve(s.Task_Directory, "PILOTDATA");
    s.IGC_Directory = Resolve(s.Task_Directory, "IGC");

    const std::string ini = Resolve(s.Task_Directory, "TASK.ini");
    if (!Read_Comp_Settings(s, services, ini)) return fail();
    if (!Read_Race_Task_Settings(s, services, ini)) return fail();
    if (!Read_Task_Settings(s, services, ini)) return fail();

    const auto task_file = Find_Existing(s.Task_Directory, "TASK.csv");
    // A folder that happens to have this name is refused as well.
    if (!task_file || !Is_File(*task_file)) return fail();
    if (!Read_Task_File(s, services, *task_file)) return fail();

    s.Task_Loaded = True_Flag;
    // Must precede Write_Default_Task_File, which records the task from the state.
    s.Auto_Task = s.Task_Number;
    Write_Default_Task_File(s, services);
    result.Loaded = true;
    result.Main_Caption = " Using " + s.Comp_ID + " " + *task_file;
    if (services.main_window) {
        services.main_window->Set_Caption(result.Main_Caption);
        for (const char* menu : {"mnuPilotData", "mnuPinChart", "mnuRACE"})
            services.main_window->Enable_Menu(menu, true);
    }
    // Needed for more than its lines: the call also writes the distances and scan ranges that
    // scoring reads.
    result.Info_Lines = List_Task_Info(s);
    return result;
}

} // namespace qv
