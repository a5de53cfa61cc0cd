// What QV leaves after a download, for the pilot and the task: the IGC
// file under its fixed name in the task's IGC folder, its dated long-name
// and short-name copies, and, when the KML and GPX settings ask for them,
// the KML track, its KMZ archive and the GPX track. The results web site
// has its own variant under a task's web folder.
//
// A step that fails skips itself (and the steps that need its file), is
// said in the main window's list, and never stops the caller; every file
// is written whole through a temporary file, so no half file is left.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "formats/igc_writer.h"
#include "formats/kml_writer.h"

#include <string>
#include <vector>

namespace qv {

// 1 to 9 as the digit, 10 and above as a capital letter (10 = "A").
char IGC_Date_Char(Integer number);
// Year digit, month and day characters, pilot text, flight digit, ".igc":
// Make_IGC_Short_Name(25, 7, 5, "007", 1) is "57P0071.igc".
std::string Make_IGC_Short_Name(Integer day, Integer month, Integer year_minus_2000,
                                const std::string& pilot, Integer flight);
// Copies the IGC file into the task's IGC folder under the short name of
// the task date and the current pilot (nothing without a loaded task).
// False when the copy was due and failed.
bool Copy_IGC_Short_Name(const Program_State& state, const std::string& igc_path);

// "Pilot7TASK03": the KML placemark id and description of a pilot's track.
std::string Track_Label(const Program_State& state);
// "00007TASK03": the base of the pilot's file names.
std::string Pilot_Task_Name(const Program_State& state);

// The fan-out for the loaded task. Gives the failures it said in the list
// (none when all went well).
std::vector<std::string> CSVtoTaskxxIGC(const Program_State& state, const Services& services,
                                        IGC_Writer& writer, Track_Colour_Picker& colours,
                                        const std::string& track_path);
// The same four files (IGC, KML, KMZ, GPX; upper-case endings) under the
// web folder, whatever the settings say; no copies, no viewer.
std::vector<std::string> CSVtoWEBTaskxxIGC(const Program_State& state, const Services& services,
                                           IGC_Writer& writer, Track_Colour_Picker& colours,
                                           const std::string& track_path,
                                           const std::string& web_folder);

} // namespace qv
