// RACE's database, as far as QV reads it: the task list of tblTask. The
// database belongs to the outside scoring program; this interface names the
// one query the task settings window relies on. The real implementation
// comes with the RACE interface; tests give a double.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

// One row of tblTask: its key (tasPk) and name (tasName).
struct Race_Task {
    int32_t Key = 0;
    std::string Name;
    friend bool operator==(const Race_Task&, const Race_Task&) = default;
};

class Race_Database {
  public:
    virtual ~Race_Database() = default;
    // The rows of tblTask in the order the database returns them, read from
    // the database file at database_path and closed again. nullopt when the
    // file, the table or its rows cannot be read.
    virtual std::optional<std::vector<Race_Task>> Read_Tasks(const std::string& database_path) = 0;
};

} // namespace qv
