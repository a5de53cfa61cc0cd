// The settings store: every reader and writer of the program, competition,
// task, Garmin, KML and GPX settings. Each takes the full path of the INI
// file it works on. Readers list each value on lstTask; a missing file
// shows " Can not find " + path. A reader that meets a value its strict
// key cannot convert stops at that key and reports it.
#pragma once

#include "program_state.h"
#include "seams.h"

#include <string>

namespace qv {

struct Read_Result {
    bool Missing_File = false; // the file was not there: nothing read
    bool Failed = false;       // stopped at a value that did not convert
    std::string Failed_Key;    // that key
    std::string Failed_Value;  // and its text
    explicit operator bool() const { return !Failed; }
};

Read_Result Read_Program_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Program_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_Comp_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Comp_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_Race_Task_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Race_Task_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_Task_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Task_Settings(Program_State& state, Services& services, const std::string& path);

// Always COMP.INI in Comp_Directory; a missing file is passed over silently.
Read_Result Read_Default_Task_File(Program_State& state, Services& services);
bool Write_Default_Task_File(Program_State& state, Services& services);

Read_Result Read_Garmin_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Garmin_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_KML_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_KML_Settings(Program_State& state, Services& services, const std::string& path);
Read_Result Read_GPX_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_GPX_Settings(Program_State& state, Services& services, const std::string& path);

// inifiles/<Comp_ID>.ini beside the program (blanks of the id kept).
std::string Comp_Settings_Copy_Path(const Program_State& state);

} // namespace qv
