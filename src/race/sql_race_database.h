// RACE's database over Qt SQL. The default is an SQLite file, made with
// RACE's tables when it is missing; a file whose name ends in ".mdb" or
// ".accdb" is RACE's own Access file, reached through the ODBC driver for
// Access.
#pragma once

#include "core/race_database.h"

#include <string>

namespace qv {

struct Sql_Race_Options {
    // How long a statement waits for another program's lock on an SQLite
    // file before it fails (RACE or a second PC may be writing).
    int Busy_Timeout_Ms = 2000;
    // The ODBC driver for Access files.
    std::string Access_Driver = Default_Access_Driver();
    static std::string Default_Access_Driver();
    // Whether to take the driver's count of the rows a statement changed.
    // Some ODBC drivers answer -1 (unknown), and then the rows are counted
    // by a query; false counts them that way always (to check that path on
    // a driver that does report them).
    bool Use_Driver_Row_Counts = true;
};

class Sql_Race_Database : public Race_Database {
  public:
    explicit Sql_Race_Database(Sql_Race_Options options = {}) : options_(std::move(options)) {}
    Race_Outcome<std::unique_ptr<Race_Connection>> Open(const std::string& database_path) override;
    // Only from a file that is there: listing RACE's tasks never makes one.
    Race_Outcome<std::vector<Race_Task>> Read_Tasks(const std::string& database_path) override;

  private:
    Sql_Race_Options options_;
    long connections_ = 0; // numbers the connections' names
};

// True for the names of Access files (".mdb", ".accdb", any letter case).
bool Is_Access_File(const std::string& path);

// The ODBC connection string for an Access file. Driver and path are
// braced (a "}" in them doubled), so a ";" or "=" in a folder name stays
// part of the path and cannot add a setting to the connection.
std::string Access_Connection_String(const std::string& driver, const std::string& path);

} // namespace qv
