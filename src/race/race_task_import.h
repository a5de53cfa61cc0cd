// The RACE task export read into QV: the export's pilots become the RACE
// pilot ID file pilnrid.csv, its task key, name, date and speed-section
// times the current task's values, and its turnpoints rows of the task
// editor's task grid, for the operator to check and save as the task.
//
// The export comes from outside, so it is read whole and checked before
// anything is changed: a file that is not XML (or holds a document type
// declaration, which a RACE export never has), lacks one of its elements,
// has a task key, date or time that does not read, a pilot that does not
// fit the pilot ID file, a turnpoint that is not of position type GEO, or
// more turnpoints than the task grid holds is refused with a box, and
// nothing is written or set. The parts are found by position as RACE writes
// them, with the element names compared exactly:
//   RACETask / Competition(Name) / Pilots / <pilot ID Number>...
//                                / Task(ID Name Date SSOpen SSClose ESClose)
//                                       / Turnpoints / <turnpoint>...
// A turnpoint's Name is its long description, ID its waypoint name and
// TimeGateType its speed-section marker, as in the TASK.XML that QV writes.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "setup/task_editor_model.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct Race_Export_Pilot {
    Long Number = 0; // competition pilot number
    Long Id = 0;     // RACE's pilot id
};

struct Race_Export_Turnpoint {
    std::string Label;      // "TO  ", the number in 4 characters, "GOAL"
    std::string Marker;     // TimeGateType in 2 characters: "SS", "ES", "  "
    std::string Name;       // the Name text (a description)
    std::string Id;         // the ID text (a waypoint name)
    double Latitude = 0.0;  // degrees, south negative
    double Longitude = 0.0; // degrees, west negative
    double Radius_Km = 1.0; // Radius when the export gives one
};

struct Race_Export {
    std::string Competition_Name;
    std::vector<Race_Export_Pilot> Pilots;
    Integer Task_ID = 0;
    std::string Task_Name;
    Date_Time Task_Date;
    // A time of day without a date is that time on the zero date.
    Date_Time SS_Open, SS_Close, ES_Close;
    std::vector<Race_Export_Turnpoint> Turnpoints;
};

// Reads an export's bytes. Lines for the window's list go to list as the
// reading goes on; the boxes (a map date other than WGS84 warns, the
// refusals) to the operator. nullopt when the export is refused.
std::optional<Race_Export> Read_Race_Task_Export(std::string_view xml, Services& services,
                                                 Message_List& list);

// The editor's grid row for a turnpoint: label, waypoint name, description,
// latitude, longitude, radius, marker and the waypoint's record number in
// the turnpoint file (from the editor's waypoint grid; 0 when the name is
// not there).
Grid_Cells Race_Turnpoint_Row(const Race_Export_Turnpoint& turnpoint,
                              const std::vector<Grid_Cells>& waypoint_rows);

// ReadXML's button: qv.ini's settings read again, the export at path read
// and, when it is whole, pilnrid.csv rewritten (through a temporary file),
// the task values set, the rows added after the grid's own and the times
// pushed into the editor. editor: the task editor's model, asked for only
// once the export is known to be whole (loading the editor reads the loaded
// task first, so the export's values win). False when nothing changed.
bool Read_Race_Task_XML(Program_State& state, Services& services, Message_List& list,
                        const std::string& path, const std::function<Task_Editor_Model*()>& editor);

// The imported date and times into the editor's pickers and the task's
// working times; the default crossing time is shown as it stands.
void Push_Race_Task_Times(Program_State& state, Task_Editor_Model& editor);

} // namespace qv
