/*
 * Writes a downloaded track as the pilot's IGC file for the loaded task, and does nothing without
 * a task and its folder.
 */
#include "after_download.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "formats/igc_writer.h"

#include <filesystem>
#include <system_error>

namespace qv {

void After_Download_Exports(Program_State& state, const Services& services,
                            const std::string& track_file) {
    if (!state.Task_Loaded || state.Task_Directory.empty()) return;
    const std::string folder = Resolve(state.Task_Directory, "IGC");
    std::error_code ec;
    // With ec a failure here does not throw, so the export is still tried.
    std::filesystem::create_directories(folder, ec);
    const std::string igc =
        Resolve(folder, Five_Digit_Number(state.Current_Pilot.Pilot_Number) + "TASK" +
                            Format_Pattern(state.Task_Number, "00") + ".IGC");
    IGC_Writer writer(state, *services.clock);
    writer.CSVtoIGC(track_file, igc, nullptr);
    // Must follow CSVtoIGC, since it works from the file just written at igc.
    if (state.IGC_Long_Name_Copy == "Y") Copy_IGC_Long_Name(state, igc);
}

} // namespace qv
