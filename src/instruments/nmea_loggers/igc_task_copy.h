// The received IGC file of a logger that sends IGC text (WenLog, MaxLogger)
// goes as it came into the task's IGC folder: <pilot>TASK<task>.IGC (both
// numbers in plain decimal) and the dated copy beside it.
#pragma once

#include "core/program_state.h"

#include <string>

namespace qv {

// Copies the file there (making the folder) and makes the dated copy,
// while a task is loaded; an unidentified pilot's copies never replace
// another's, and every failure is passed over. Run on the GUI thread.
void Copy_Received_IGC(const Program_State& state, const std::string& igc_path);

} // namespace qv
