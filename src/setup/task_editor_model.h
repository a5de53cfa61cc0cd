// The task editor (window Task_Create) without its widgets: the turnpoint
// and task grids as rows of cell texts, the task-type, cylinder and time
// controls as values with their rules, and the two saves.
//
// Every control acts at once on its program-wide variable. The window
// hands each change of a control to the matching operation here and then
// shows the controls as they stand; a fill by the program (the opening,
// the RACE task reader) uses the Fill_ operations, which apply no rule.
//
// Files:
// - the turnpoint file Turnpoint_File (read; one record per turnpoint:
//   name, latitude, longitude, altitude, description);
// - the turnpoint id file Turnpoint_XMLID_File, rewritten at every opening:
//   "name  ",latitude,longitude,altitude,"description",record number;
// - task.csv in the task folder: "label","marker","name  ",latitude,
//   longitude,radius,"description", one record per task row;
// - task_xmlid.csv: the same records with the record number of the
//   turnpoint as an eighth field;
// - TASK.ini (task group, then competition group), COMP.INI (AUTO_TASK,
//   COMP_ID) and RACE.xml's opening line, written by Save the Task Times.
// Numbers are written and shown in the general form of numbers.h (a point
// as decimal separator), never in the machine's locale. Whole files are
// written through a temporary file and a rename.
//
// A save writes everything or nothing: a save that is refused (no task
// number, too few rows for the task type, a cell that is no number, an
// overwrite answered No) makes no folder, writes no file and leaves the
// program's state as it was. Once the task file and TASK.ini of the task
// are both on disk, the save loads the task with Setup_Task, so the task
// tables hold the task just saved; the values the editor's controls have
// set stay in force over the load.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "setup/setup_hooks.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// Columns of the task grid tskgrid.
enum Task_Column : int {
    Task_Col_Label = 0, // "TO  ", "1".."n", "GOAL", "OPEN" or "AXIS"
    Task_Col_Name = 1,
    Task_Col_Description = 2,
    Task_Col_Latitude = 3,
    Task_Col_Longitude = 4,
    Task_Col_Radius = 5,
    Task_Col_Marker = 6, // "SS", "ES" or empty
    Task_Col_Waypoint_Id = 7,
};
// Columns of the waypoint grid wptsgrid.
enum Waypoint_Column : int {
    Wpt_Col_Name = 0,
    Wpt_Col_Description = 1,
    Wpt_Col_Latitude = 2,
    Wpt_Col_Longitude = 3,
    Wpt_Col_Altitude = 4,
    Wpt_Col_DM_Latitude = 5,
    Wpt_Col_DM_Longitude = 6,
    Wpt_Col_Record = 7,
};
constexpr int Grid_Columns = 8;

using Grid_Cells = std::array<std::string, Grid_Columns>;

struct Task_Grid_Row {
    Grid_Cells Cells;
    bool Head_Red = false; // row head red (marked) instead of cyan
    friend bool operator==(const Task_Grid_Row&, const Task_Grid_Row&) = default;
};

// The option buttons, by frame.
enum class Task_Type_Option { optgoal, optfree, optheading, optopen, TaskAxis };
enum class Comp_Type_Option { useCyl, optht };
enum class Goal_Option { none, useCylgoal, usegoalline };
enum class Approach_Option { none, outside, inside };
enum class Start_Option { none, r2g, elt };

// The nine time pickers, in the order the opening fills them.
enum class Picker { too, toc, sto, stc, STDefault, eos, gc, coff, sf };
constexpr int Picker_Count = 9;
const char* Picker_Name(Picker picker);

// The turnpoint file and the turnpoint id file, in the spelling the disk
// has when some letter-case variant of the name exists.
std::string Turnpoint_File_Path(const Program_State& state);
std::string Turnpoint_XMLID_File_Path(const Program_State& state);

// The date picker DTP1 takes dates in this range.
Date_Time Date_Picker_Min();
Date_Time Date_Picker_Max();

// What the window shows besides the grids.
struct Task_Editor_Controls {
    std::string tday = "01";               // task number box
    std::string tz = "02";                 // time-zone box
    Date_Time DTP1;                        // the date the date picker shows
    std::array<int, Picker_Count> Times{}; // seconds of the day each picker shows
    Task_Type_Option Task_Type = Task_Type_Option::optgoal;
    Comp_Type_Option Comp_Type = Comp_Type_Option::useCyl;
    Goal_Option Goal = Goal_Option::none;
    Approach_Option SS_Approach = Approach_Option::none;
    Approach_Option ES_Approach = Approach_Option::none;
    Start_Option Start = Start_Option::none;
    bool fssc = false;
    // Frames shown.
    bool ssframe = true, esc = true, goalframe = true, SSOption = true, Frame2 = true;
    bool STDefault_Enabled = true;
    bool fromRace_Enabled = true;
    std::string lbl1;
    std::string tskdir_Caption;
    std::string tskdir_Tip;
    std::string tsktimes_Tip;
};

// The in-place box txtEdit over a radius cell.
struct Cell_Edit {
    bool Visible = false;
    int Row = -1;
    int Column = -1;
    std::string Text;
};

class Task_Editor_Model {
  public:
    Task_Editor_Model(Program_State& state, Services& services, Setup_Hooks& hooks);

    // Task_Create.Form_Load.
    void Open();

    // ---- Grids ----
    const std::vector<Task_Grid_Row>& Task_Rows() const { return task_rows_; }
    const std::vector<Grid_Cells>& Waypoint_Rows() const { return waypoint_rows_; }
    int Marked_Row() const { return marked_row_; }
    int Clicked_Column() const { return clicked_column_; }
    int Current_Row() const { return current_row_; }
    const Cell_Edit& Edit() const { return edit_; }

    void Task_Grid_Click(int row, int column);
    // The task grid's current row moved without a click (the keyboard);
    // Insert Row and Remove Row work on it.
    void Set_Current_Row(int row);
    // The in-place box lost the focus with this text.
    void Edit_Lost_Focus(const std::string& text);
    void Waypoint_Grid_Click(int row);
    // The toolbar's buttons by key: "InsertRow", "DelRow".
    void Toolbar_Button(const std::string& key);
    void Insert_Task_Row();
    void Delete_Task_Row();
    void Renumber_Task_Rows();
    // The help on getting a turnpoint file (wgps).
    void Turnpoint_File_Help();
    // The turnpoint file read again into the waypoint grid (after a
    // turnpoint was added); the turnpoint id file is not rewritten.
    void Refill_Waypoint_Grid();
    // A row added by the RACE task reader, in the grid's column order.
    void Append_Task_Row(const Grid_Cells& cells);

    // ---- Controls ----
    const Task_Editor_Controls& Controls() const { return controls_; }
    void Select_Task_Type(Task_Type_Option option);
    void Select_Comp_Type(Comp_Type_Option option);
    void Select_Goal(Goal_Option option);
    void Select_SS_Approach(Approach_Option option);
    void Select_ES_Approach(Approach_Option option);
    void Select_Start(Start_Option option);
    void Set_First_SS_Only(bool ticked);
    // The boxes' texts changed (each runs its rule).
    void Change_Task_Number(const std::string& text);
    void Change_Time_Zone(const std::string& text);
    // The operator changed a picker (its rule and the rules it sets off run).
    void Change_Time(Picker picker, int seconds_of_day);
    void Change_Date(Date_Time date);
    // The program shows a value without any rule.
    void Fill_Time(Picker picker, int seconds_of_day);
    void Fill_Date(Date_Time date);

    // ---- Saves ----
    // Save the Task Coordinates; true when the task files were written.
    bool Save_Task_Coordinates();
    // Save the Task Times; true when TASK.ini was written.
    bool Save_Task_Times();
    // Get Task Info from a RACE XML Export Task file: empties the task grid
    // and shows the RACE task reader.
    void Get_Task_From_Race();

  private:
    Program_State& state_;
    Services& services_;
    Setup_Hooks& hooks_;

    std::vector<Task_Grid_Row> task_rows_;
    std::vector<Grid_Cells> waypoint_rows_;
    int marked_row_ = -1;
    int clicked_column_ = -1;
    int current_row_ = 0;
    Cell_Edit edit_;
    Task_Editor_Controls controls_;

    void Message(const std::string& text);
    void Reset_Label_Colours();
    void Edit_Task_Cell();
    void Load_Task_Grid();
    void Load_Waypoint_Grid();
    // Reads the turnpoint file into the waypoint grid; the records for the
    // turnpoint id file when asked. nullopt when it cannot be read.
    std::optional<std::string> Read_Turnpoint_File(bool with_id_file);
    void Apply_Time(Picker picker);
    void Show_Task_Type_Frames();
    std::string Task_Folder_Name() const;
    // Loads the task just saved, keeping the editor's values; times_saved:
    // the times too were written, so the load's times are the task's.
    bool Load_Saved_Task(const std::string& task_directory, bool times_saved);
};

} // namespace qv
