/*
 * Keeps the task editor's waypoint rows, task rows and control values, and turns clicks and typed
 * texts into changes of these and of the program state. Open fills them from the settings and the
 * turnpoint file; a click on a waypoint puts it into the task table by marked_row_, while
 * inserting, deleting and cell edits go by current_row_. The two saves write points and times into
 * one task folder, and each reloads the task through Load_Saved_Task once the other's file is
 * there. That load overwrites the state, so the editor's values are set aside and put back around
 * it.
 */
#include "task_editor_model.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/race_bulk_file.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/task_loader.h"
#include "core/text.h"
#include "core/time_base.h"
#include "scoring/best_pilot.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qv {

namespace {

constexpr int Seconds_Per_Day = 86400;
// The record number of a turnpoint is a 16-bit whole number.
constexpr int Max_Turnpoint_Records = 32767;

std::optional<Integer> Whole_Number(std::string_view text) {
    auto value = Strict_Number(text);
    if (!value) return std::nullopt;
    return To_Integer(*value);
}

// A file named by a full path, in the spelling the disk has when some
// letter-case variant of its name exists.
std::string Existing_Spelling(const std::string& path) {
    const std::filesystem::path p(path);
    if (!p.has_parent_path() || !p.has_filename()) return path;
    return Resolve(p.parent_path().string(), p.filename().string());
}

char Type_Letter(const std::string& task_type) {
    return task_type.empty() ? ' ' : task_type[0];
}

// Pointers into the Program_State given to Variables_Of: writing through them changes the state
// itself. Copy is null for six of the nine pickers, so it is tested before each use.
struct Time_Variables {
    Date_Time* Value;
    Long* Seconds;
    Date_Time* Copy; // SS_Open_Date, SS_Close_Date, ES_Date; else null
};

Time_Variables Variables_Of(Program_State& s, Picker picker) {
    switch (picker) {
    case Picker::too:
        return {&s.Takeoff_Window_Opens, &s.Takeoff_Window_Opens_Seconds, nullptr};
    case Picker::toc:
        return {&s.Takeoff_Window_Closes, &s.Takeoff_Window_Closes_Seconds, nullptr};
    case Picker::sto:
        return {&s.SS_Time_Open, &s.SS_Time_Open_Seconds, &s.SS_Open_Date};
    case Picker::stc:
        return {&s.SS_Time_Close, &s.SS_Time_Close_Seconds, &s.SS_Close_Date};
    case Picker::STDefault:
        return {&s.SS_Default_Crossing_Time, &s.SS_Default_Crossing_Time_Seconds, nullptr};
    case Picker::eos:
        return {&s.ES_Time, &s.ES_Time_Seconds, &s.ES_Date};
    case Picker::gc:
        return {&s.Goal_Closes, &s.Goal_Closes_Seconds, nullptr};
    case Picker::coff:
        return {&s.Cut_Off_Time, &s.Cut_Off_Time_Seconds, nullptr};
    case Picker::sf:
        break;
    }
    return {&s.Stop_Flying, &s.Stop_Flying_Seconds, nullptr};
}

// The position in this list is the index into Editor_Values::Times, both when the times are taken
// and when they are put back. The pickers' own array, controls_.Times, goes by the enum value
// instead.
constexpr std::array<Picker, Picker_Count> All_Pickers{Picker::too, Picker::toc,       Picker::sto,
                                                       Picker::stc, Picker::STDefault, Picker::eos,
                                                       Picker::gc,  Picker::coff,      Picker::sf};

// What the editor's controls set in memory; kept over a load of the saved
// task so the load adds the task tables without undoing an edit.
struct Editor_Values {
    std::string Task_Type, Comp_Type, Use_Cyl_ES, SS_From, ES_From, SS_R2G_Or_ET, First_SS_Only;
    Integer Task_Number = 0, Auto_Task = 0, Race_XML_Task_ID = 0, Time_Zone = 0;
    std::string Race_Task_Name;
    double Default_Radius = 0.0;
    Date_Time Task_Date;
    struct Time {
        Date_Time Value;
        Long Seconds = 0;
        Date_Time Copy;
    };
    std::array<Time, Picker_Count> Times{};
};

// The values are matched to the members by position alone, so the list must follow the order of
// the declarations above. Task_Number, Auto_Task, Race_XML_Task_ID and Time_Zone share one type:
// swapping two of them would compile and put wrong numbers back after a load.
Editor_Values Take_Editor_Values(Program_State& s) {
    Editor_Values v{s.Task_Type,
                    s.Comp_Type,
                    s.Use_Cyl_ES,
                    s.SS_From_Inside_Or_Outside,
                    s.ES_From_Inside_Or_Outside,
                    s.SS_R2G_Or_ET,
                    s.First_SS_Only,
                    s.Task_Number,
                    s.Auto_Task,
                    s.Race_XML_Task_ID,
                    s.Time_Zone,
                    s.Race_Task_Name,
                    s.Default_Radius,
                    s.Task_Date,
                    {}};
    for (int i = 0; i < Picker_Count; ++i) {
        auto vars = Variables_Of(s, All_Pickers[i]);
        v.Times[i] = {*vars.Value, *vars.Seconds, vars.Copy ? *vars.Copy : Date_Time{}};
    }
    return v;
}

void Restore_Times(Program_State& s, const Editor_Values& v) {
    for (int i = 0; i < Picker_Count; ++i) {
        auto vars = Variables_Of(s, All_Pickers[i]);
        *vars.Value = v.Times[i].Value;
        *vars.Seconds = v.Times[i].Seconds;
        if (vars.Copy) *vars.Copy = v.Times[i].Copy;
    }
}

void Restore_Editor_Values(Program_State& s, const Editor_Values& v) {
    s.Task_Type = v.Task_Type;
    s.Comp_Type = v.Comp_Type;
    s.Use_Cyl_ES = v.Use_Cyl_ES;
    s.SS_From_Inside_Or_Outside = v.SS_From;
    s.ES_From_Inside_Or_Outside = v.ES_From;
    s.SS_R2G_Or_ET = v.SS_R2G_Or_ET;
    s.First_SS_Only = v.First_SS_Only;
    s.Task_Number = v.Task_Number;
    s.Auto_Task = v.Auto_Task;
    s.Race_XML_Task_ID = v.Race_XML_Task_ID;
    s.Race_Task_Name = v.Race_Task_Name;
    s.Time_Zone = v.Time_Zone;
    s.Default_Radius = v.Default_Radius;
    s.Task_Date = v.Task_Date;
    Restore_Times(s, v);
}

// The folders of a task; one that exists or cannot be made is passed over.
void Make_Task_Folders(const std::string& task_directory) {
    std::error_code ec;
    // The error_code forms report a failure instead of throwing. The code is not looked at here; a
    // save that cannot write its files afterwards says so itself.
    std::filesystem::create_directories(task_directory, ec);
    for (const char* sub : {"pilotdata", "IGC", "KML", "KMZ"})
        std::filesystem::create_directory(Resolve(task_directory, sub), ec);
}

// RACE.xml holds no results: nothing, or only its opening line.
bool Holds_No_Results(std::string_view content) {
    // Blank lines are passed over. The opening line alone counts as no results; a second filled
    // line, or a first one that is not the header, makes the file one that holds results.
    int lines = 0;
    bool opening_only = true;
    for (const auto& line : Split_Lines(content)) {
        if (Trim(line).empty()) continue;
        ++lines;
        if (lines > 1 || !Is_Race_Bulk_Header(Trim(line))) opening_only = false;
    }
    return lines == 0 || opening_only;
}

std::string Unused_Backup_Name(const std::string& directory, Date_Time now) {
    const std::string stamp = Format_Date_Time(now, "yyyymmdd_hhnnss");
    // The name must be unused, because renaming onto an existing file can replace it and lose an
    // older backup. If the name with the plain stamp is taken, the next tries end in _2, _3 and so
    // on.
    std::string path = Join(directory, "RACE_" + stamp + ".bak");
    for (int n = 2; Is_File(path); ++n)
        path = Join(directory, "RACE_" + stamp + "_" + std::to_string(n) + ".bak");
    return path;
}

} // namespace

const char* Picker_Name(Picker picker) {
    switch (picker) {
    case Picker::too:
        return "too";
    case Picker::toc:
        return "toc";
    case Picker::sto:
        return "sto";
    case Picker::stc:
        return "stc";
    case Picker::STDefault:
        return "STDefault";
    case Picker::eos:
        return "eos";
    case Picker::gc:
        return "gc";
    case Picker::coff:
        return "coff";
    case Picker::sf:
        break;
    }
    return "sf";
}

std::string Turnpoint_File_Path(const Program_State& state) {
    return Existing_Spelling(state.Turnpoint_File);
}
std::string Turnpoint_XMLID_File_Path(const Program_State& state) {
    return Existing_Spelling(state.Turnpoint_XMLID_File);
}

Date_Time Date_Picker_Min() {
    return Make_Date(2000, 1, 1);
}
Date_Time Date_Picker_Max() {
    return Make_Date(2050, 12, 31);
}

Task_Editor_Model::Task_Editor_Model(Program_State& state, Services& services, Setup_Hooks& hooks)
    : state_(state), services_(services), hooks_(hooks) {}

void Task_Editor_Model::Message(const std::string& text) {
    services_.prompter->Message_Box(text, Buttons::OK);
}

// ---------------------------------------------------------------- opening

void Task_Editor_Model::Open() {
    controls_.fromRace_Enabled = state_.Use_Race != "N";
    marked_row_ = -1;
    clicked_column_ = -1;
    controls_.tskdir_Caption.clear();
    // Goal is set before anything is read, and this writes "G" into the state as well. With no
    // loaded task the editor thus starts as a goal task, whatever type was used before.
    Select_Task_Type(Task_Type_Option::optgoal);

    Date_Time editor_date;
    if (state_.Task_Loaded != False_Flag && Find_Existing(state_.Task_Directory, "task.csv")) {
        const std::string ini = Resolve(state_.Task_Directory, "TASK.ini");
        Read_Comp_Settings(state_, services_, ini);
        Read_Race_Task_Settings(state_, services_, ini);
        Read_Task_Settings(state_, services_, ini);
        switch (Type_Letter(state_.Task_Type)) {
        case 'F':
            Select_Task_Type(Task_Type_Option::optfree);
            break;
        case 'H':
            Select_Task_Type(Task_Type_Option::optheading);
            break;
        case 'O':
            Select_Task_Type(Task_Type_Option::optopen);
            break;
        case 'A':
            Select_Task_Type(Task_Type_Option::TaskAxis);
            break;
        default:
            Select_Task_Type(Task_Type_Option::optgoal);
        }
        editor_date = state_.Task_Date;
        Fill_Date(editor_date);
        Load_Task_Grid();
    } else {
        editor_date = Date_Only(services_.clock->Now());
        state_.Task_Date = editor_date;
    }
    if (state_.First_SS_Only != "N") Set_First_SS_Only(true);
    Fill_Date(editor_date);
    Load_Waypoint_Grid();

    // Filling a box is an edit of it whenever its text changes.
    const std::string zone = Format_Pattern(state_.Time_Zone, "00");
    if (zone != controls_.tz) Change_Time_Zone(zone);
    const std::string number = Format_Pattern(state_.Task_Number, "00");
    if (number != controls_.tday) Change_Task_Number(number);

    // Fill_Time only shows the time. Change_Time would write to the state and move other pickers
    // too: showing the start opening would overwrite the default crossing time. Pickers that have
    // a copy are shown from the copy.
    for (Picker p : All_Pickers) {
        auto vars = Variables_Of(state_, p);
        Fill_Time(p, Seconds_Of_Day(vars.Copy ? *vars.Copy : *vars.Value));
    }

    // A hand-tow competition stays one; its task keeps its own type.
    if (state_.Comp_Type == "H") {
        Select_Comp_Type(Comp_Type_Option::optht);
        // Select_Comp_Type has just put "G" into the state and shown all frames; selecting the
        // option still held in the controls brings back the task's letter and its frames.
        Select_Task_Type(controls_.Task_Type);
    } else {
        Select_Comp_Type(Comp_Type_Option::useCyl);
    }
    state_.Default_Radius = 0.4;
    // These selections also write back to the state, so an empty or odd setting is replaced as the
    // window opens: all but "Y" becomes the goal line, all but "O" inside, and all but "E" the r2g
    // start.
    Select_Goal(state_.Use_Cyl_ES == "Y" ? Goal_Option::useCylgoal : Goal_Option::usegoalline);
    Select_SS_Approach(state_.SS_From_Inside_Or_Outside == "O" ? Approach_Option::outside
                                                               : Approach_Option::inside);
    Select_ES_Approach(state_.ES_From_Inside_Or_Outside == "O" ? Approach_Option::outside
                                                               : Approach_Option::inside);
    Select_Start(state_.SS_R2G_Or_ET == "E" ? Start_Option::elt : Start_Option::r2g);
}

// ---------------------------------------------------------------- grids

std::optional<std::string> Task_Editor_Model::Read_Turnpoint_File(bool with_id_file) {
    // Adds rows to waypoint_rows_ without clearing it, so both callers clear it first. An empty
    // optional means the file could not be read; an empty text only means no usable record or no
    // id file asked for, so callers must test the optional.
    auto lines = Read_Lines(Turnpoint_File_Path(state_));
    if (!lines) return std::nullopt;
    std::string id_file;
    int record = 0;
    for (const auto& line : *lines) {
        if (Trim(line).empty()) continue;
        if (record == Max_Turnpoint_Records) {
            Message(" Only the first 32767 turnpoints of " + state_.Turnpoint_File +
                    " can be used");
            break;
        }
        // Every record keeps its number, so the numbers stay the records'
        // positions in the file even when one of them cannot be read.
        ++record;
        auto fields = Read_Record(line);
        // A record that fails here has used up its number: with three records and a broken second
        // one, the rows carry 1 and 3. Blank lines, skipped earlier, take no number.
        if (fields.size() != 5) continue;
        auto lat = fields[1].Strict();
        auto lon = fields[2].Strict();
        auto alt = fields[3].Strict();
        if (!lat || !lon || !alt) continue;
        const std::string name = Fixed(fields[0].Text, 6);
        const std::string& description = fields[4].Text;
        // The order of the cells must match the Wpt_Col_ constants by which Waypoint_Grid_Click
        // reads them. The grid shows ten characters of the description; the id file gets it whole.
        waypoint_rows_.push_back({name, description.substr(0, 10), Format_Double(*lat),
                                  Format_Double(*lon), Format_Double(*alt),
                                  Format_DM_Latitude(*lat), Format_DM_Longitude(*lon),
                                  Format_Long(record)});
        if (with_id_file)
            id_file += Record_Writer()
                           .Text(name)
                           .Number(*lat)
                           .Number(*lon)
                           .Number(*alt)
                           .Text(description)
                           .Whole(record)
                           .Line();
    }
    return id_file;
}

void Task_Editor_Model::Load_Waypoint_Grid() {
    waypoint_rows_.clear();
    controls_.lbl1 = "Using " + state_.Turnpoint_File;
    auto id_file = Read_Turnpoint_File(true);
    // A failed write of the id file counts as a failed load: the rows already read are dropped and
    // the same message is shown.
    if (!id_file || !Write_File_Atomic(Turnpoint_XMLID_File_Path(state_), *id_file)) {
        waypoint_rows_.clear();
        Message(" Problem finding turnpoint data file\n\r" + state_.Turnpoint_File +
                " Download a WAYPOINTx.csv file from the GPS \n\r then copy WAYPOINTx.csv to \n\r" +
                state_.Turnpoint_File + "\r\n Or use GARMIN DOWNLOAD COPY Option ");
    }
}

void Task_Editor_Model::Refill_Waypoint_Grid() {
    waypoint_rows_.clear();
    controls_.lbl1 = "Using " + state_.Turnpoint_File;
    if (!Read_Turnpoint_File(false)) {
        waypoint_rows_.clear();
        Message(" Problem finding turnpoint data file\n\r" + state_.Turnpoint_File +
                "\r\n Download a WAYPOINTx.csv file with GARMIN \n\r and use COPY to create the "
                "turnpoint data file");
    }
}

void Task_Editor_Model::Load_Task_Grid() {
    task_rows_.clear();
    auto path = Find_Existing(state_.Task_Directory, "task_xmlid.csv");
    auto lines = path ? Read_Lines(*path) : std::nullopt;
    if (!lines) {
        Message(" Problem with the " + Join(state_.Task_Directory, "task_xmlid.csv"));
        return;
    }
    for (const auto& line : *lines) {
        auto f = Read_Record(line);
        if (f.size() != 8) continue;
        auto lat = f[3].Strict();
        auto lon = f[4].Strict();
        auto radius = f[5].Strict();
        auto id = Whole_Number(f[7].Text);
        if (!lat || !lon || !radius || !id) continue;
        // The file has the order in which Save_Task_Coordinates writes it: label, marker, name,
        // latitude, longitude, radius, description, id. The grid has the marker next to last, so
        // field 1 goes to column 6, and fields 2 and 6, name and description, go to columns 1 and
        // 2.
        task_rows_.push_back(
            {{f[0].Text, f[2].Text, f[6].Text, Format_Double(*lat), Format_Double(*lon),
              Format_Double(*radius), f[1].Text, Format_Long(*id)},
             false});
    }
}

void Task_Editor_Model::Reset_Label_Colours() {
    for (auto& row : task_rows_)
        row.Head_Red = false;
}

void Task_Editor_Model::Task_Grid_Click(int row, int column) {
    if (row < 0 || row >= static_cast<int>(task_rows_.size())) return;
    // The row head selects the name column.
    if (column <= Task_Col_Label) column = Task_Col_Name;
    // marked_row_ is the row a waypoint click may overwrite, current_row_ the one that insert,
    // delete and cell edits work on. All three are set before Edit_Task_Cell runs, as it takes no
    // arguments and reads current_row_ and clicked_column_.
    marked_row_ = row;
    clicked_column_ = column;
    current_row_ = row;
    Reset_Label_Colours();
    if (column == Task_Col_Name)
        task_rows_[row].Head_Red = true;
    else if (column == Task_Col_Radius || column == Task_Col_Marker)
        Edit_Task_Cell();
}

void Task_Editor_Model::Set_Current_Row(int row) {
    if (row >= 0 && row < static_cast<int>(task_rows_.size())) current_row_ = row;
}

void Task_Editor_Model::Edit_Task_Cell() {
    const int n = static_cast<int>(task_rows_.size());
    if (current_row_ < 0 || current_row_ >= n) return;
    marked_row_ = current_row_;
    if (clicked_column_ == Task_Col_Radius) {
        edit_ = {true, current_row_, Task_Col_Radius,
                 task_rows_[current_row_].Cells[Task_Col_Radius]};
    } else if (clicked_column_ == Task_Col_Marker && current_row_ != n - 1) {
        // Moves SS to the current row and ES to the last: with five rows and a click in the third,
        // the third gets SS and the fifth ES. The last row is refused because it holds ES. The
        // choice lasts until Renumber_Task_Rows runs, which puts SS on the first row again.
        for (auto& r : task_rows_)
            r.Cells[Task_Col_Marker].clear();
        task_rows_[current_row_].Cells[Task_Col_Marker] = "SS";
        task_rows_[n - 1].Cells[Task_Col_Marker] = "ES";
    }
}

void Task_Editor_Model::Edit_Lost_Focus(const std::string& text) {
    // A focus loss with no open edit is ignored, and the row is checked again because rows can be
    // deleted while the box is open. The text goes in as typed; whether it is a number is checked
    // only by Save_Task_Coordinates.
    if (!edit_.Visible) return;
    if (edit_.Row >= 0 && edit_.Row < static_cast<int>(task_rows_.size()))
        task_rows_[edit_.Row].Cells[edit_.Column] = text;
    edit_.Visible = false;
    edit_.Text = text;
}

void Task_Editor_Model::Waypoint_Grid_Click(int row) {
    if (row < 0 || row >= static_cast<int>(waypoint_rows_.size())) return;
    Reset_Label_Colours();
    const int n = static_cast<int>(task_rows_.size());
    if (n > 0 && marked_row_ < 0) {
        Message("First choose/click onto a row in the task table");
        return;
    }
    // These are only hints: the waypoint is still taken, and Save_Task_Coordinates later cuts the
    // table to the rows the type allows.
    const char type = Type_Letter(state_.Task_Type);
    if (type == 'F' && n >= 1)
        Message("For a Task Type Free only one take off waypoint is required ");
    if (type == 'H' && n >= 2) Message(" For a Task Type Heading only 2 waypoints are required ");

    const Grid_Cells& w = waypoint_rows_[row];
    auto lat = Strict_Number(w[Wpt_Col_Latitude]);
    auto lon = Strict_Number(w[Wpt_Col_Longitude]);
    auto record = Whole_Number(w[Wpt_Col_Record]);
    if (!lat || !lon || !record) return;
    Grid_Cells cells{"    ",
                     w[Wpt_Col_Name],
                     w[Wpt_Col_Description],
                     Format_Double(*lat),
                     Format_Double(*lon),
                     Format_Double(state_.Default_Radius),
                     "  ",
                     Format_Long(*record)};
    // Decides between overwriting and appending. In a table of three rows, mark 1 gives 2, below
    // 3, and that row is overwritten; mark 2, the last row, gives 3, so a new row is appended
    // behind it. An append leaves the mark at the row count, one past the end, and so the next
    // click appends again.
    if (marked_row_ + 1 < n) {
        // Overwrites the marked row; its label stays, and so does the mark.
        if (marked_row_ < 0) {
            Message(" Choose a row, make it red, where to add a row");
            return;
        }
        auto& target = task_rows_[marked_row_].Cells;
        // Starts behind the label and takes in the radius, so an overwritten row goes back to
        // Default_Radius even if another radius had been typed.
        for (int c = Task_Col_Name; c < Grid_Columns; ++c)
            target[c] = cells[c];
        target[Task_Col_Marker].clear();
    } else {
        task_rows_.push_back({cells, false});
        marked_row_ = static_cast<int>(task_rows_.size());
    }
    Renumber_Task_Rows();
}

void Task_Editor_Model::Toolbar_Button(const std::string& key) {
    if (key == "InsertRow")
        Insert_Task_Row();
    else if (key == "DelRow")
        Delete_Task_Row();
}

void Task_Editor_Model::Insert_Task_Row() {
    const int n = static_cast<int>(task_rows_.size());
    // current_row_ can lie past the end, because Get_Task_From_Race empties the table without
    // touching it; the clamp keeps the position valid. The blank row goes in front of the current
    // one and is marked, so a waypoint click overwrites it unless it is the last. Labels are
    // renewed only by that click.
    const int at = std::clamp(current_row_, 0, n);
    task_rows_.insert(task_rows_.begin() + at, Task_Grid_Row{});
    marked_row_ = at;
    current_row_ = at;
    Reset_Label_Colours();
    task_rows_[at].Head_Red = true;
}

void Task_Editor_Model::Delete_Task_Row() {
    const int n = static_cast<int>(task_rows_.size());
    // The smallest row count from which one may still be deleted: a free task keeps at least one
    // row, the others two. With fewer rows nothing is erased, but the mark still moves behind the
    // last row, so the next waypoint click appends.
    const int least = Type_Letter(state_.Task_Type) == 'F' ? 2 : 3;
    if (n >= least && current_row_ >= 0 && current_row_ < n)
        task_rows_.erase(task_rows_.begin() + current_row_);
    Reset_Label_Colours();
    marked_row_ = static_cast<int>(task_rows_.size());
    // The row behind the deleted one becomes current, or the new last row when the last one went:
    // deleting index 3 of four rows takes current_row_ from 3 to 2. For an empty table it is 0.
    current_row_ = std::clamp(current_row_, 0, std::max(0, marked_row_ - 1));
    Renumber_Task_Rows();
}

void Task_Editor_Model::Renumber_Task_Rows() {
    const int n = static_cast<int>(task_rows_.size());
    // Labels and markers come from the position alone: four rows of a goal task become TO, 1, 2
    // and GOAL, with SS on the first and ES on the last. A single row gets TO and SS but no end
    // label.
    for (int i = 1; i <= n - 2; ++i) {
        task_rows_[i].Cells[Task_Col_Label] = Format_Long(i);
        task_rows_[i].Cells[Task_Col_Marker].clear();
    }
    if (n >= 1) {
        task_rows_[0].Cells[Task_Col_Label] = "TO  ";
        task_rows_[0].Cells[Task_Col_Marker] = "SS";
    }
    if (n >= 2) {
        const char type = Type_Letter(state_.Task_Type);
        task_rows_[n - 1].Cells[Task_Col_Label] = type == 'O'                    ? "OPEN"
                                                  : (type == 'H' || type == 'A') ? "AXIS"
                                                                                 : "GOAL";
        task_rows_[n - 1].Cells[Task_Col_Marker] = "ES";
    }
}

void Task_Editor_Model::Append_Task_Row(const Grid_Cells& cells) {
    task_rows_.push_back({cells, false});
}

void Task_Editor_Model::Turnpoint_File_Help() {
    Message(" Use GARMIN download Score Pilot and create a WAYPOINT0.csv file in \r\n" +
            Join(state_.Work_Directory, "WAYPOINT0.csv") +
            "\r\n Then use the COPY the WAYPOINT0.csv file to \r\n" + state_.Turnpoint_File +
            "\r\n Or use MENU/RACE/TURNPOINT/RACE>CSV \r\n to create a new turnpoint data file "
            "from RACE \r\n Or use F1 to get to the Online Help on this topic ");
}

// ---------------------------------------------------------------- controls

void Task_Editor_Model::Show_Task_Type_Frames() {
    switch (controls_.Task_Type) {
    case Task_Type_Option::optgoal:
        controls_.ssframe = controls_.esc = controls_.goalframe = controls_.SSOption = true;
        break;
    case Task_Type_Option::optfree:
    case Task_Type_Option::optheading:
        controls_.ssframe = controls_.esc = controls_.goalframe = controls_.SSOption = false;
        break;
    case Task_Type_Option::optopen:
    case Task_Type_Option::TaskAxis:
        controls_.ssframe = true;
        controls_.esc = controls_.goalframe = controls_.SSOption = false;
        break;
    }
}

void Task_Editor_Model::Select_Task_Type(Task_Type_Option option) {
    controls_.Task_Type = option;
    // Indexed by the enum's value, so the letters must stand in the order of Task_Type_Option.
    // Open does the reverse step from letter to option; a new type needs an entry in both.
    static constexpr const char* letters[] = {"G", "F", "H", "O", "A"};
    state_.Task_Type = letters[static_cast<int>(option)];
    if (option == Task_Type_Option::optfree) state_.Use_Cyl_ES = "N";
    Show_Task_Type_Frames();
}

void Task_Editor_Model::Select_Comp_Type(Comp_Type_Option option) {
    controls_.Comp_Type = option;
    if (option == Comp_Type_Option::useCyl) {
        controls_.Frame2 = true;
        state_.Comp_Type = "N";
        state_.Default_Radius = 0.4;
        Select_Goal(state_.Use_Cyl_ES == "Y" ? Goal_Option::useCylgoal : Goal_Option::usegoalline);
    } else {
        state_.Comp_Type = "H";
        controls_.Frame2 = false;
        // The type option shown stays as it is.
        state_.Task_Type = "G";
        // The frames follow the "G" now in the state, while controls_.Task_Type may still hold
        // another option. Select_Task_Type brings the two together again.
        controls_.ssframe = controls_.esc = controls_.goalframe = controls_.SSOption = true;
    }
}

void Task_Editor_Model::Select_Goal(Goal_Option option) {
    controls_.Goal = option;
    if (option == Goal_Option::useCylgoal) state_.Use_Cyl_ES = "Y";
    if (option == Goal_Option::usegoalline) state_.Use_Cyl_ES = "N";
}

void Task_Editor_Model::Select_SS_Approach(Approach_Option option) {
    controls_.SS_Approach = option;
    if (option != Approach_Option::none)
        state_.SS_From_Inside_Or_Outside = option == Approach_Option::outside ? "O" : "I";
}

void Task_Editor_Model::Select_ES_Approach(Approach_Option option) {
    controls_.ES_Approach = option;
    if (option != Approach_Option::none)
        state_.ES_From_Inside_Or_Outside = option == Approach_Option::outside ? "O" : "I";
}

void Task_Editor_Model::Select_Start(Start_Option option) {
    controls_.Start = option;
    if (option == Start_Option::r2g) {
        state_.SS_R2G_Or_ET = "R";
        controls_.STDefault_Enabled = false;
    } else if (option == Start_Option::elt) {
        state_.SS_R2G_Or_ET = "E";
        controls_.STDefault_Enabled = true;
    }
}

void Task_Editor_Model::Set_First_SS_Only(bool ticked) {
    controls_.fssc = ticked;
    state_.First_SS_Only = ticked ? "Y" : "N";
}

std::string Task_Editor_Model::Task_Folder_Name() const {
    return "TASK" + Format_Pattern(state_.Task_Number, "00");
}

void Task_Editor_Model::Change_Task_Number(const std::string& typed) {
    // Set to 0 first, so text that is no number leaves 0, the value both saves refuse. Only two
    // characters are kept: "123" becomes "12". A typed "5" gives number 5 and, through the "00"
    // pattern, the folder TASK05.
    state_.Task_Number = 0;
    std::string text = typed.empty() ? "00" : typed.substr(0, 2);
    controls_.tday = text;
    auto number = Whole_Number(text);
    if (!number) return;
    state_.Task_Number = *number;
    if (state_.Use_Race == "Y") {
        state_.Race_XML_Task_ID = *number;
        state_.Race_Task_Name = Task_Folder_Name();
    }
    state_.Auto_Task = *number;
    controls_.tsktimes_Tip = "Using " + Join(state_.Comp_Directory, Task_Folder_Name());
    controls_.tskdir_Tip = " " + controls_.tsktimes_Tip;
}

void Task_Editor_Model::Change_Time_Zone(const std::string& typed) {
    state_.Time_Zone = 0;
    // Two characters, and a minus sign before them for the zones west of
    // Greenwich (-1 to -14).
    std::string text = typed.empty() ? "00" : typed;
    // "-105" becomes "-10" and "105" becomes "10"; the text cannot be empty here, so text[0]
    // exists. Text that is no number leaves the zone at 0. Times already converted keep their
    // seconds until Apply_Time runs for them.
    text = text.substr(0, text[0] == '-' ? 3 : 2);
    controls_.tz = text;
    if (auto zone = Whole_Number(text)) state_.Time_Zone = *zone;
}

void Task_Editor_Model::Apply_Time(Picker picker) {
    auto vars = Variables_Of(state_, picker);
    // The picker gives only the seconds of the day; the day comes from Task_Date. So Task_Date and
    // Time_Zone must be right before the call. If the conversion to seconds fails, the old seconds
    // stay.
    const int t = controls_.Times[static_cast<int>(picker)];
    *vars.Value = Combine_Date_Time(Date_Time{t}, state_.Task_Date);
    if (auto seconds = Local_Date_To_Seconds(*vars.Value, state_.Time_Zone))
        *vars.Seconds = *seconds;
    if (vars.Copy) *vars.Copy = *vars.Value;
}

void Task_Editor_Model::Change_Time(Picker picker, int seconds_of_day) {
    // The remainder in C++ keeps the sign, so a day is added and the remainder taken again: -60
    // becomes 86340, which is 23:59:00.
    const int t = ((seconds_of_day % Seconds_Per_Day) + Seconds_Per_Day) % Seconds_Per_Day;
    controls_.Times[static_cast<int>(picker)] = t;
    Apply_Time(picker);
    // The inner calls come back here with a picker that has no case of its own, so the chain ends
    // after one step. The follower is overwritten even if it was set by hand, so the leading time
    // is to be picked first.
    switch (picker) {
    case Picker::sto: // the default crossing time becomes the start opening
        Change_Time(Picker::STDefault, t);
        break;
    case Picker::eos: // goal closes with the end of speed section
        Change_Time(Picker::gc, t);
        break;
    case Picker::coff: // pilots on the ground an hour after the cut-off
        Change_Time(Picker::sf, t + 3600);
        break;
    default:
        break;
    }
}

void Task_Editor_Model::Change_Date(Date_Time date) {
    const Date_Time day = std::clamp(Date_Only(date), Date_Picker_Min(), Date_Picker_Max());
    controls_.DTP1 = day;
    // The take-off pickers take the date's 00:00:00 while the old task
    // date is still in force.
    Change_Time(Picker::too, 0);
    Change_Time(Picker::toc, 0);
    state_.Task_Date = day;
}

void Task_Editor_Model::Fill_Time(Picker picker, int seconds_of_day) {
    controls_.Times[static_cast<int>(picker)] =
        ((seconds_of_day % Seconds_Per_Day) + Seconds_Per_Day) % Seconds_Per_Day;
}

void Task_Editor_Model::Fill_Date(Date_Time date) {
    // A date outside the picker's range is shown at the nearest end of it;
    // Task_Date stays as it is until the operator picks a date.
    controls_.DTP1 = std::clamp(Date_Only(date), Date_Picker_Min(), Date_Picker_Max());
}

// ---------------------------------------------------------------- saves

bool Task_Editor_Model::Load_Saved_Task(const std::string& task_directory, bool times_saved) {
    // Setup_Task fills the state from the saved files and can overwrite what the operator has set
    // but not saved. So the editor's values are copied before the load and put back after it,
    // while the task tables, in neither copy, stay as loaded.
    const Editor_Values kept = Take_Editor_Values(state_);
    state_.Task_Directory = task_directory;
    Task_Load_Result result = Setup_Task(state_, services_);
    const Editor_Values loaded = Take_Editor_Values(state_);
    // Must come before the times are set below: Apply_Time joins them with Task_Date and
    // Time_Zone, which have to be the editor's again.
    Restore_Editor_Values(state_, kept);
    if (times_saved && result.Loaded) {
        // The times just written are the task's: memory holds them as a
        // fresh load of the task reads them, and the pickers show them.
        Restore_Times(state_, loaded);
        for (Picker p : All_Pickers) {
            auto vars = Variables_Of(state_, p);
            Fill_Time(p, Seconds_Of_Day(vars.Copy ? *vars.Copy : *vars.Value));
        }
    } else {
        // Times not saved yet stay as picked, on the task date as it stands
        // now: one picked before the date was changed still holds the old.
        for (Picker p : All_Pickers)
            Apply_Time(p);
    }
    if (result) hooks_.Show_Task_Load(result);
    return result.Loaded;
}

namespace {

std::string Too_Many_Task_Rows_Message(int rows) {
    return " Nothing saved: a task holds at most " + std::to_string(Max_Task_Rows) +
           " rows (take-off, 8 points, goal; a separate SS or ES is a row of its own). This task "
           "has " +
           std::to_string(rows) + " rows.";
}

} // namespace

bool Task_Editor_Model::Save_Task_Coordinates() {
    // The checks, the overwrite question and the conversion of the rows all stand before the first
    // write, so a refusal leaves the task folder untouched.
    if (state_.Task_Number == 0) {
        Message(" Task is 0. Should be 01,02,03,.. ");
        return false;
    }
    const std::string dir = Resolve(state_.Comp_Directory, Task_Folder_Name());
    const std::string task_file = Resolve(dir, "task.csv");
    const std::string id_file = Resolve(dir, "task_xmlid.csv");
    if (Is_File(task_file) &&
        services_.prompter->Message_Box(task_file + " \n\r already exists. Overwrite ?",
                                        Buttons::Yes_No) != Answer::Yes)
        return false;

    const int n = static_cast<int>(task_rows_.size());
    // The number of rows that go to the file: the whole table, or 1, 2 or 3 for a free, heading or
    // axis task. The table on screen keeps its surplus rows.
    int saved = n;
    switch (Type_Letter(state_.Task_Type)) {
    case 'F':
        if (n < 1) return Message(" need 1 waypoint for a Free XC task "), false;
        if (n > 1) Message(" only first row will be saved for a Free XC task ");
        saved = 1;
        break;
    case 'H':
        if (n < 2) return Message(" need 2 waypoints for a Free Heading task "), false;
        if (n > 2) Message(" only the first 2 waypoints will be saved for a Free Heading Task");
        saved = 2;
        break;
    case 'A':
        if (n < 3)
            return Message(
                       " need 3 waypoints for a Free Heading along Axis task with start Point "),
                   false;
        if (n > 3)
            Message(" only the first 3 waypoints will be saved for a Free Heading Task with start "
                    "point");
        saved = 3;
        break;
    default:
        break;
    }
    // The loader takes no more rows: a longer task.csv would fail every load.
    if (saved > Max_Task_Rows) {
        Message(Too_Many_Task_Rows_Message(saved));
        return false;
    }

    // A heading or axis task cut from a longer grid still ends in its axis
    // row, or the loader would not read it as one.
    const char type = Type_Letter(state_.Task_Type);
    // Needed only when rows are cut off, since Renumber_Task_Rows labels just the last row of the
    // table as the axis. In a heading task with four rows the second carries the label 1; it is
    // saved as AXIS with the marker ES. The change is made on the copy c, so the grid keeps its
    // labels.
    const bool ends_in_axis = saved < n && saved >= 2 && (type == 'H' || type == 'A');
    std::string task_text, id_text;
    for (int i = 0; i < saved; ++i) {
        Grid_Cells c = task_rows_[i].Cells;
        if (ends_in_axis && i == saved - 1) {
            c[Task_Col_Label] = "AXIS";
            c[Task_Col_Marker] = "ES";
        }
        auto lat = Strict_Number(c[Task_Col_Latitude]);
        auto lon = Strict_Number(c[Task_Col_Longitude]);
        auto radius = Strict_Number(c[Task_Col_Radius]);
        auto id = Whole_Number(c[Task_Col_Waypoint_Id]);
        // Names the first bad field. The column below is chosen by the same tests in the same
        // order, or the message would quote another cell's text.
        const char* bad = !lat      ? "latitude"
                          : !lon    ? "longitude"
                          : !radius ? "radius"
                          : !id     ? "waypoint id"
                                    : nullptr;
        if (bad) {
            const int column = !lat      ? Task_Col_Latitude
                               : !lon    ? Task_Col_Longitude
                               : !radius ? Task_Col_Radius
                                         : Task_Col_Waypoint_Id;
            Message(" Nothing saved: the " + std::string(bad) + " \"" + c[column] + "\" in row " +
                    std::to_string(i + 1) + " of the task table is no number");
            return false;
        }
        Record_Writer record;
        record.Text(Fixed(c[Task_Col_Label], 4))
            .Text(Fixed(c[Task_Col_Marker], 2))
            .Text(Fixed(c[Task_Col_Name], 6))
            .Number(*lat)
            .Number(*lon)
            .Number(*radius)
            .Text(c[Task_Col_Description]);
        task_text += record.Line();
        // The same record goes on: after the line for task.csv the id is added as an eighth field,
        // and that longer line goes into task_xmlid.csv, which Load_Task_Grid reads back.
        id_text += record.Whole(*id).Line();
    }

    Make_Task_Folders(dir);
    // The loader reads task.csv; it goes first, and a failure stops the save.
    for (const auto& [path, text] :
         {std::pair{task_file, task_text}, std::pair{id_file, id_text}}) {
        if (!Write_File_Atomic(path, text)) {
            Message(path + " could not be written. The task was not saved.");
            return false;
        }
    }

    // Set only after both files are written, so a failed save leaves the previous task folder in
    // force.
    state_.Task_Directory = dir;
    Init_Best_Pilot(state_, services_);
    Message(task_file + " created \r\n Also use SETUP/TASK/VALUES to define some more values");
    // The task is loaded once its settings are saved too; until then no
    // task counts as loaded, so nothing scores the previous task's tables.
    const bool loaded = Find_Existing(dir, "TASK.ini") ? Load_Saved_Task(dir, false) : false;
    state_.Task_Loaded = True_Flag; // the exports below need it
    hooks_.Start_Ozi_Pin_File(state_, services_);
    hooks_.Create_Task_XML(state_, services_);
    hooks_.Export_Task_KML(state_, services_);
    hooks_.Export_Task2_KML(state_, services_);
    // Takes back the flag raised for the exports and sets what the load really gave. A return
    // between the two would leave a task marked as loaded that is not.
    state_.Task_Loaded = To_Flag(loaded);
    return true;
}

bool Task_Editor_Model::Save_Task_Times() {
    if (state_.Task_Number == 0) {
        Message(" Task Day is 0. Should be 01,02,03,.. ");
        return false;
    }
    const std::string dir = Resolve(state_.Comp_Directory, Task_Folder_Name());
    const std::string ini = Resolve(dir, "Task.ini");
    if (Is_File(ini) && services_.prompter->Message_Box(ini + " \n\r already exists. Overwrite ?",
                                                        Buttons::Yes_No) != Answer::Yes)
        return false;

    // A RACE.xml with results in it is started again only when the operator
    // says so, and the old one is kept.
    const std::string race = Resolve(dir, "RACE.xml");
    bool renew_race = true;
    // Stays empty when there is nothing to keep: no RACE.xml, or one without results. The file is
    // then started afresh without a question.
    std::string backup;
    // One that cannot be read counts as holding results.
    if (auto old = Read_File(race); Is_File(race) && (!old || !Holds_No_Results(*old))) {
        backup = Unused_Backup_Name(dir, services_.clock->Now());
        // A No skips only the renewal of RACE.xml; Task.ini and the default task are still
        // written.
        renew_race = services_.prompter->Message_Box(
                         race +
                             " already holds pilot results.\r\n Start it again with no "
                             "pilots? The old file is kept as " +
                             backup,
                         Buttons::Yes_No) == Answer::Yes;
    }

    Make_Task_Folders(dir);
    std::vector<std::string> failed;
    state_.Auto_Task = state_.Task_Number;
    if (!Write_Default_Task_File(state_, services_))
        failed.push_back(Resolve(state_.Comp_Directory, "COMP.INI"));
    const bool ini_written =
        Write_Task_Settings(state_, services_, ini) && Write_Comp_Settings(state_, services_, ini);
    if (!ini_written) failed.push_back(ini);
    if (renew_race) {
        std::error_code ec;
        // The old file is moved away before a new one is started. If the rename fails, ec is set
        // and the || skips Start_Race_Bulk_File, so the old results are not overwritten and
        // RACE.xml is listed as failed. Without a backup ec stays clear and the file is started at
        // once.
        if (!backup.empty()) std::filesystem::rename(race, backup, ec);
        if (ec || !Start_Race_Bulk_File(race, state_.Race_XML_Task_ID, services_.clock))
            failed.push_back(race);
    }
    state_.Task_Directory = dir;

    if (failed.empty()) {
        Message(ini + " created.\n\rAnd default task is now set as " +
                Format_Long(state_.Auto_Task) +
                "\r\n Also use SETUP/TASK/VALUES to define some more values");
    } else {
        std::string text = " Could not be written:";
        for (const auto& path : failed)
            text += "\r\n " + path;
        Message(text);
    }
    // Only a failed Task.ini ends the save here. Trouble with COMP.INI or RACE.xml has been
    // reported above, but the task's times are saved and the rest goes on.
    if (!ini_written) return false;
    // The argument true makes the load take the times from the file just written. Without a
    // task.csv there are no points to load yet, and Save_Task_Coordinates does the load later.
    if (Find_Existing(dir, "task.csv")) Load_Saved_Task(dir, true);
    services_.host->Show_Window("TaskSetup");
    return true;
}

void Task_Editor_Model::Get_Task_From_Race() {
    // Empties the table before the ReadXML window opens. The edit box is closed too, or its late
    // focus loss could write the old text into a new row. With the mark at -1, a waypoint click on
    // a table that has rows again asks for a row first.
    marked_row_ = -1;
    clicked_column_ = -1;
    task_rows_.clear();
    edit_.Visible = false;
    services_.host->Show_Window("ReadXML");
}

} // namespace qv
