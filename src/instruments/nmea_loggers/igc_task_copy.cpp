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
    Copy_IGC_To_Task(state, igc_path);
    Copy_IGC_Long_Name(state, igc_path);
}

} // namespace qv
