// The task loader: a task folder (TASK.ini + task.csv) becomes the task
// tables of Program_State.
//
// Callers: the task chooser's LOAD TASK button and the start-up's automatic
// task load (the shell), the web-page builder that loads every task in turn,
// and whoever needs the tables of a task on disk (scoring, the task editor).
// The loader opens no window: it reaches the operator through Services
// (message boxes on the prompter, progress lines on lstTask, the main
// window's caption and menu through main_window, which may be null) and
// hands back the caption and lines for the Task_Info window, which the
// caller shows after a successful load.
//
// What a load does, in order:
//   1. Task_Loaded := false; the task tables are emptied (nothing of an
//      earlier task survives: rows, turnpoints, the take-off / SS / ES /
//      goal / open points, legs, distances, speed-section names);
//      Reset_Task_Defaults.
//   2. Task_Directory (matched without regard to case when its exact
//      spelling is missing) is listed on lstTask. A missing folder fails.
//   3. Pilotdata_Directory := <task>/PILOTDATA, IGC_Directory := <task>/IGC
//      (an existing folder keeps its own spelling).
//   4. TASK.ini is read with Read_Comp_Settings, Read_Race_Task_Settings and
//      Read_Task_Settings. A missing TASK.ini is reported by the readers and
//      the load goes on with the task defaults; a value that does not
//      convert fails the load.
//   5. task.csv (any letter case) is read row by row into the tables
//      (blank lines are passed over; a row that does not read fails).
//   6. After the last row: Task_Loaded := true, Auto_Task := Task_Number,
//      Write_Default_Task_File (so only a task that loaded is loaded again
//      at the next start); the main window's caption becomes " Using " +
//      Comp_ID + " " + the task file's path and its menu entries
//      mnuPilotData, mnuPinChart and mnuRACE are enabled; List_Task_Info
//      (task_listing.h) computes the legs, scan ranges, distances and
//      speed-section distances and gives the Task_Info lines.
//
// Failures: lstTask gets " error in setup task " + the task directory and
// " Is there a Task.ini file, or is it still a SETTINGS.ini??"; a message
// box says " Error in loading the Task " + the task directory + " with
// TASK.ini". Task_Loaded stays false and COMP.INI is not written. A ninth
// turnpoint first shows "9 Maximum Number of Turnpoints is 8", an
// eleventh row " too many turnpoints for this code ". After a failure the
// tables hold the rows read before it; only Task_Loaded tells whether a
// task is loaded. Auto_Task is then 0 (the task defaults), so a later
// Write_Default_Task_File records no task.
//
// The loader never changes the process's current directory.
#pragma once

#include "program_state.h"
#include "seams.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// What the Task_Info window shows after a load.
struct Task_Load_Result {
    bool Loaded = false;      // the same as Task_Loaded
    std::string Info_Caption; // the window's caption: the task directory
    // On success only: the lines of its list (List_Task_Info with the
    // remaining-distance lines). The caller shows Task_Info with them.
    std::vector<std::string> Info_Lines;
    // On success only: the main window's caption, as the load has already
    // set it through services.main_window.
    std::string Main_Caption;
    explicit operator bool() const { return Loaded; }
};

// Loads the task in state.Task_Directory (see above).
Task_Load_Result Setup_Task(Program_State& state, Services& services);

// Empties every task table and the speed-section names; keeps the take-off
// area (Takeoff_Point.Radius), which is a setting, not a task point.
void Clear_Task_Tables(Program_State& state);

// One row of task.csv: label, marker, turnpoint id, latitude, longitude,
// radius (km), description. Label, marker and name are blank-padded or cut
// to 4, 2 and 6 characters.
struct Task_File_Row {
    std::string Label = std::string(4, ' ');
    std::string Marker = std::string(2, ' ');
    std::string Name = std::string(6, ' ');
    Lat_Lon Position;
    double Radius = 0.0;
    std::string Description;
};

// Reads one record of task.csv (the record convention of records.h). A
// record reads when it has exactly the seven fields and latitude,
// longitude and radius are numbers; nullopt otherwise.
std::optional<Task_File_Row> Parse_Task_File_Row(std::string_view line);

// The table holds rows 0 to 9.
constexpr int Max_Task_Rows = 10;
constexpr int Max_Turnpoints = 8;

// Appends a row to Task_Row_Table with its times, approach and leg. The leg
// is measured from leg_origin, the last take-off or turnpoint row (start,
// end-of-speed-section and goal rows do not move it; take-off and turnpoint
// rows become it). False, with nothing stored, when the table is full.
bool Add_Task_Row(Program_State& state, Task_Point& leg_origin, const Task_File_Row& row);

// Widens Map_Bounds to take in the position.
void Update_Task_Box(Program_State& state, const Lat_Lon& position);

} // namespace qv
