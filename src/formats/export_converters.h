// The KML and GPX converter windows' work, as each does it when it opens:
// the open dialog, the conversion beside the chosen file, and the window's
// list lines. Each gives the window's new caption ("" when nothing was
// chosen).
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "formats/kml_writer.h"

#include <string>

namespace qv {

// The message of IGC2KML and IGC2GPX when the dialog is cancelled or a
// step fails.
inline constexpr const char* Got_A_Problem =
    " Got a problem, maybe filename is not 8 characters long?";

// IGC2KML: an IGC file to KML and KMZ beside it, then the viewer.
std::string Convert_IGC_File_To_KML(const Program_State& state, const Services& services,
                                    Track_Colour_Picker& colours, Message_List& list);
// CSV2KML: a track file to KML and KMZ beside it, then the viewer.
std::string Convert_Track_File_To_KML(const Program_State& state, const Services& services,
                                      Track_Colour_Picker& colours, Message_List& list);
// IGC2GPX: an IGC file to GPX beside it.
std::string Convert_IGC_File_To_GPX(const Program_State& state, const Services& services,
                                    Message_List& list);
// CSV2GPX: a track file to GPX beside it.
std::string Convert_Track_File_To_GPX(const Program_State& state, const Services& services,
                                      Message_List& list);

} // namespace qv
