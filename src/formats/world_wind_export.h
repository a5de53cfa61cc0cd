// The World Wind exports: the competition's turnpoints (a red path and a
// placename set), one IGC flight file or one track file (a green path),
// each an add-on folder below the World Wind folder and a layer set file
// in its Config\Earth folder that World Wind loads at its next start.
// Nothing here starts World Wind.
//   turnpoints  Add-ons\Earth\<Comp_ID>      Config\Earth\_<Comp_ID>.xml
//   IGC, track  Add-ons\Earth\QV_<layer>     Config\Earth\_QV_<layer>.xml
// The layer name is the chosen file's name less its last four characters.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>
#include <string_view>

namespace qv {

// The layer set documents, 17 and 36 lines with CR LF. Names and paths
// are escaped; a competition id is Latin-1 written as UTF-8, a path and the
// track layer's name (its file's) keep the file system's letters.
std::string WW_Track_LayerSet(std::string_view layer_name, std::string_view add_on_path);
std::string WW_Turnpoint_LayerSet(std::string_view comp_id, std::string_view add_on_path,
                                  std::string_view placename_list_path);

// Export_Turnpoints_WW, from the main menu: ends with the box " Turnpoint
// data for WW created at <folder>" or " error creating Turnpoint data for
// WW".
void Export_Turnpoints_WW(const Program_State& state, const Services& services);

// The WORLDWIND and CSV2WW windows' work as they load: the open dialog,
// the layer set file and the add-on folder, and their lines in list.
// Each gives the window's new caption ("" to keep it).
std::string Export_IGC_File_To_WW(const Program_State& state, const Services& services,
                                  Message_List& list);
std::string Export_Track_File_To_WW(const Program_State& state, const Services& services,
                                    Message_List& list);

} // namespace qv
