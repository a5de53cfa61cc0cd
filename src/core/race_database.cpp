/*
 * Turns database failures into readable text and reads the task list through the abstract
 * connection. Failures travel as values: each step is checked, and its error is handed on
 * unchanged to the caller.
 */
#include "race_database.h"

#include "paths.h"
#include "program_state.h"

namespace qv {

std::string Race_Error::Describe() const {
    std::string what;
    switch (Kind) {
    case Race_Failure::None:
        return {};
    case Race_Failure::Cannot_Open:
        what = "can not be opened";
        break;
    case Race_Failure::Locked:
        what = "is locked by another program";
        if (!Table.empty()) what += " (" + Table + ")";
        break;
    case Race_Failure::Missing_Table:
        what = "has no table " + Table;
        break;
    case Race_Failure::Missing_Column:
        what = "has no column " + Column + " in " + Table;
        break;
    case Race_Failure::Wrong_Type:
        what = "holds a value of the wrong type in " + Table + "." + Column;
        break;
    case Race_Failure::No_Row:
        what = "has no matching row in " + Table;
        break;
    case Race_Failure::Failed:
        what = "refused the change";
        if (!Table.empty()) what += " to " + Table;
        break;
    }
    std::string text = Database + " " + what;
    if (!Engine_Text.empty()) text += ": " + Engine_Text;
    return text;
}

Race_Outcome<std::vector<Race_Task>> Race_Database::Read_Tasks(const std::string& database_path) {
    // The connection lives in this local, so it closes on every return path.
    auto opened = Open(database_path);
    if (!opened.Ok()) return {std::nullopt, opened.Error};
    auto rows = (*opened.Value)
                    ->List("tblTask", {{"tasPk", Race_Type::Whole}, {"tasName", Race_Type::Text}});
    if (!rows.Ok()) return {std::nullopt, rows.Error};
    std::vector<Race_Task> tasks;
    // std::get throws if a value has another type, so this relies on List returning the fields in
    // the order and types requested: key first, then name.
    for (const auto& row : *rows.Value)
        tasks.push_back({std::get<Long>(row[0]), std::get<std::string>(row[1])});
    return {tasks, {}};
}

std::string Race_Database_Path(const Program_State& state) {
    return Join(state.Race_Path, state.Race_DB_Name);
}

} // namespace qv
