// The settings store: every reader and writer of the program, competition,
// task, Garmin, KML and GPX settings. Each takes the full path of the INI
// file it works on (see ini_file.h for the file rules). Readers list each
// value on lstTask; a missing file shows " Can not find " + path. A reader
// that meets a value its strict key cannot convert stops at that key and
// reports it: the keys before it keep their new values, it and the keys
// after it their old ones.
//
// Every key is read with its variable's current value as the default, so a
// missing key leaves the variable as it was (put once more through its
// conversion); the one exception is SS_DEFAULT_CROSSING_TIME, whose default
// is the start-close time read just before it. Value kinds:
// - flag: the value's first character upper-cased ("" gives a blank " ");
// - text: the value as it stands;
// - competition id: its first six characters upper-cased, padded to six; an
//   id that would leave its folder when it names a file (a separator, ":",
//   "..") is refused with a message box and the current id kept;
// - lenient number: the number the value begins with (0 for none); for an
//   Integer rounded half to even, and a value outside -32768..32767 fails;
// - strict number: the whole value must be a number that fits its type;
// - date: "dd/MMM/yyyy" (22/Oct/2005), also "yyyy-mm-dd"; a time after the
//   date is ignored;
// - time of day: "hh:nn" or "hh:nn:ss"; a date before it is ignored, a date
//   alone is midnight. A time is put on Task_Date and its GPS seconds set
//   with Time_Zone; seconds outside 32 bits fail the read.
// List lines show dates as "dd/MMM/yyyy" and task times as
// "dd/MMM/yyyy hh:nn:ss".
//
// Writers return false when the file could not be written (missing folder,
// read-only medium); the file is then as it was. A writer rewrites the file
// once with all its keys.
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

Read_Result Read_Program_Settings(Program_State& state, Services& services,
                                  const std::string& path);
bool Write_Program_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_Comp_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Comp_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_Race_Task_Settings(Program_State& state, Services& services,
                                    const std::string& path);
bool Write_Race_Task_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_Task_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Task_Settings(Program_State& state, Services& services, const std::string& path);

// Always COMP.INI in Comp_Directory; a missing file is passed over silently.
Read_Result Read_Default_Task_File(Program_State& state, Services& services);
bool Write_Default_Task_File(Program_State& state, Services& services);

// The main window's nine Garmin menu entries Garmin1..Garmin9 (indexes 0..8).
// The main window implements it; Read_Garmin_Settings only ever enables.
class Garmin_Menu {
  public:
    virtual ~Garmin_Menu() = default;
    virtual void Enable_Garmin_Entry(int index, bool on) = 0;
};

// Reads [GARMIN] into Switch_Off_GPS_After_Download, Garmin_Ports_Used,
// Garmin_Comports (element i-1 = GARMIN_COMPORTi) and Garmin_Buffer_Size,
// and enables the menu entry of each configured port when a menu is given.
// Garmin_Ports_Used is kept within 0..9 (a value outside is clamped with a
// list line), so entries 0..Garmin_Ports_Used-1 are the ones to enable for
// a caller that holds the menu itself.
Read_Result Read_Garmin_Settings(Program_State& state, Services& services, const std::string& path,
                                 Garmin_Menu* menu);
Read_Result Read_Garmin_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_Garmin_Settings(Program_State& state, Services& services, const std::string& path);

Read_Result Read_KML_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_KML_Settings(Program_State& state, Services& services, const std::string& path);
Read_Result Read_GPX_Settings(Program_State& state, Services& services, const std::string& path);
bool Write_GPX_Settings(Program_State& state, Services& services, const std::string& path);

// inifiles/<Comp_ID>.ini beside the program (blanks of the id kept); an
// existing folder or file is matched without regard to case. Empty when
// Comp_ID would leave the folder (the writers then report failure).
std::string Comp_Settings_Copy_Path(const Program_State& state);

// Where qv.ini and inifiles/ live ("beside the program"): the executable's
// folder when it is writable, else the user's configuration folder for QV
// ($XDG_CONFIG_HOME/QV, else ~/.config/QV), created when missing.
std::string Choose_Program_Directory(const std::string& executable_dir);

} // namespace qv
