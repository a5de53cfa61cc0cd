/*
 * Supplies the checks and file access around an export: whether a task is loaded, the rows of the
 * task and turnpoint files, and the writing of a finished document. The readers return nullopt
 * when a file cannot be read and skip lines that do not parse, so an empty vector means a file
 * that was read but held no usable row.
 */
#include "export_sources.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/paths.h"
#include "core/track_file.h"

namespace qv {

bool Task_Loaded_Or_Say(const Program_State& state, const Services& services) {
    // Any value other than False_Flag counts as loaded, not just one true value.
    if (state.Task_Loaded != False_Flag) return true;
    if (services.prompter) services.prompter->Message_Box(Load_Task_First, Buttons::OK, "QV");
    return false;
}

std::optional<std::vector<Task_File_Row>> Read_Task_Rows(const Program_State& state,
                                                         const Services& services) {
    const std::string path = Resolve(state.Task_Directory, "task.csv");
    // An unset folder is treated as an unreadable file, so no task.csv is looked for elsewhere.
    const auto lines = state.Task_Directory.empty() ? std::nullopt : Read_Lines(path);
    if (!lines) {
        if (services.prompter)
            services.prompter->Message_Box(" Problem with the " + path + " file", Buttons::OK,
                                           "QV");
        return std::nullopt;
    }
    std::vector<Task_File_Row> rows;
    for (const std::string& line : *lines)
        if (auto row = Parse_Task_File_Row(line)) rows.push_back(std::move(*row));
    return rows;
}

std::optional<std::vector<Waypoint_Record>> Read_Turnpoints(const Program_State& state) {
    const auto lines =
        state.Turnpoint_File.empty() ? std::nullopt : Read_Lines(state.Turnpoint_File);
    // No message is shown here, unlike in Read_Task_Rows; nullopt is the caller's one sign of the
    // failure.
    if (!lines) return std::nullopt;
    std::vector<Waypoint_Record> records;
    for (const std::string& line : *lines)
        if (auto record = Parse_Waypoint_Line(line)) records.push_back(std::move(*record));
    return records;
}

std::string Day_Month_Year(Date_Time date) {
    return Format_Date_Time(date, "dd.mm.yyyy");
}

bool Write_Document(const std::string& path, const std::string& document) {
    // Receives the reason and drops it, for callers that need just success or failure.
    std::string problem;
    return Write_Document(path, document, problem);
}

bool Write_Document(const std::string& path, const std::string& document, std::string& problem) {
    // A folder that is not set never sends a document to wherever the
    // program happens to run.
    if (!fs::path(path).is_absolute()) {
        problem = " Could not write " + path + ": no folder is set";
        return false;
    }
    std::error_code error;
    if (Write_File_Atomic(path, document, error)) return true;
    problem = " Could not write " + path + ": " + error.message();
    return false;
}

} // namespace qv
