// What a logger download leaves besides the pilot's track file: the exports
// made from the track once it has been handed to the pilot-file store.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>

namespace qv {

// While a task is loaded: the pilot's IGC file <pilot>TASK<nn>.IGC in the
// task's IGC folder, written from the track file with the task declaration
// and security record, and its dated copy when that copy is set. Every
// failure is passed over. Run on the GUI thread.
void After_Download_Exports(Program_State& state, const Services& services,
                            const std::string& track_file);

} // namespace qv
