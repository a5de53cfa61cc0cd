#include "igc_task_copy.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"

#include <filesystem>
#include <system_error>

namespace qv {

std::string Received_IGC_Task_Copy(const Program_State& state) {
    return Join(Resolve(state.Task_Directory, "IGC"),
                Format_Long(state.Current_Pilot.Pilot_Number) + "TASK" +
                    Format_Long(state.Task_Number) + ".IGC");
}

void Copy_Received_IGC(const Program_State& state, const std::string& igc_path) {
    if (!state.Task_Loaded || state.Task_Directory.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(Resolve(state.Task_Directory, "IGC"), ec);
    std::filesystem::copy_file(igc_path, Received_IGC_Task_Copy(state),
                               std::filesystem::copy_options::overwrite_existing, ec);
    Copy_IGC_Long_Name(state, igc_path);
}

} // namespace qv
