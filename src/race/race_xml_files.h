// The competition's definition as XML files for RACE to import:
// - <Comp_ID>.XML in the competition folder: the competition record and the
//   turnpoint table;
// - <Comp_ID>_Turnpoints.xml in the competition folder: the turnpoint table
//   alone, from the turnpoint id file that the task editor writes;
// - TASK.XML in the task folder: the task's date, speed-section times and
//   task points, from the task file task.csv.
// The id is always its six characters, trailing blanks included, in file
// names and values alike.
//
// RACE may read these files line by line: one element a line, CR LF, the
// attributes in a fixed order. Values are escaped for XML (core/text.h),
// numbers are in the general form with a point, times of day "hh:nn:ss" and
// the date "dd.MM.yyyy", never in the machine's locale. Each file is written
// whole through a temporary file and a rename, so RACE never finds half a
// file; a write that fails is said and leaves the old file as it was.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "setup/settings_race_files.h"

#include <string>

namespace qv {

// The turnpoint table block ("<tblTurnpoint>", a line per readable record
// of the turnpoint id file, "</tblTurnpoint>") appended to out. A missing
// id file is said in a box and gives the empty table; a record that cannot
// be read is left out and named in the main window's list.
void Write_Race_Turnpoint_Table(const Program_State& state, Services& services, std::string& out);
// The task point lines of TASK.XML, one per readable record of the task's
// task.csv, appended to out. A missing task file is said in a box and gives
// no lines.
void Write_Race_Task_Turnpoints(const Program_State& state, Services& services, std::string& out);

// RACE menu CompXMLFile&Info and every competition settings save; a
// "created" box.
void Create_Comp_XML(Program_State& state, Services& services);
// Every competition settings save; no box unless it fails.
void Create_Turnpoints_XML(Program_State& state, Services& services);
// RACE menu CreateXML&Task and the task editor's Save the Task Coordinates;
// needs a loaded task. A "created" box.
void Create_Task_XML(Program_State& state, Services& services);

// The files for the settings windows and the task editor.
class Race_XML_Files : public Race_Competition_Files {
  public:
    Race_XML_Files(Program_State& state, Services& services) : state_(state), services_(services) {}
    void Create_Comp_XML() override { qv::Create_Comp_XML(state_, services_); }
    void Create_Turnpoints_XML() override { qv::Create_Turnpoints_XML(state_, services_); }
    void Create_Task_XML() override { qv::Create_Task_XML(state_, services_); }

  private:
    Program_State& state_;
    Services& services_;
};

} // namespace qv
