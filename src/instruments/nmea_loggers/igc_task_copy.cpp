#include "igc_task_copy.h"

#include "core/paths.h"
#include "core/pilot_files.h"

#include <filesystem>
#include <system_error>

namespace qv {

void Copy_Received_IGC(const Program_State& state, const std::string& igc_path) {
    if (!state.Task_Loaded || state.Task_Directory.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(Resolve(state.Task_Directory, "IGC"), ec);
    // The dated name of an unidentified pilot (number 0) is every other
    // one's too: where the task copy was kept from replacing another
    // unknown pilot's file, so is the dated copy.
    if (Copy_IGC_To_Task(state, igc_path) || state.Current_Pilot.Pilot_Number != 0)
        Copy_IGC_Long_Name(state, igc_path);
}

} // namespace qv
