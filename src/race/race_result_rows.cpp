/*
 * Finds the keys a pilot's result needs and writes that result into RACE's tblResult.
 * Find_Race_Result_Keys comes before a write: it leaves the task key in the program state and the
 * datum key in the Race_Result, with -1 marking a key that was not found. The two public writers
 * only choose the columns; Write_Result_Row checks the keys, then updates the pilot's row or
 * inserts one. Each operation opens its own connection through Open_Race_Database, and failures of
 * a write reach the operator through Box.
 */
#include "race_result_rows.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/settings.h"
#include "race_messages.h"
#include "race_turnpoints.h"

#include <filesystem>
#include <limits>

namespace qv {

namespace {

constexpr const char* CR_LF = "\r\n";
constexpr const char* Result_Table = "tblResult";

// A key as the 16-bit number the program keeps; -1 when it does not fit.
Integer Short_Key(Long key) {
    // A plain cast would wrap 40000 to -25536, and 65537 to 1, which is a valid-looking key of
    // some other row. The callers treat a negative result as no key.
    if (key < std::numeric_limits<Integer>::min() || key > std::numeric_limits<Integer>::max())
        return -1;
    return static_cast<Integer>(key);
}

// A row writer's failure: the box's own text with the database's error
// number, then the pilot and what went wrong.
void Row_Failure(const Program_State& state, Services& services, const std::string& message,
                 const Race_Error& error) {
    Box(services, With_Cause(message + error.Number + CR_LF + " Pilot " +
                                 Format_Long(state.Current_Pilot.Pilot_Number),
                             error));
}

// The pilot's row: the columns of an existing row, or the keys and the
// columns of a new one, in one transaction.
bool Write_Result_Row(Program_State& state, Services& services, Race_Database& database,
                      Integer geodate_key, const std::vector<Race_Column>& existing_row,
                      const std::vector<Race_Column>& new_row) {
    const Pilot_State& pilot = state.Current_Pilot;
    // All three keys are checked before the database is touched. This exit returns true although
    // nothing is written, so true does not prove that a row exists; false is kept for database
    // failures.
    if (state.Race_XML_Task_ID < 0 || pilot.Race_Pilot_Id < 0 || geodate_key < 0) {
        Box(services, " No valid id pointer assigned ");
        return true;
    }
    const std::string open_problem = " RACE Database open problem " + state.Race_Path + "\\" +
                                     state.Race_DB_Name + CR_LF + " Pilot " +
                                     Format_Long(pilot.Pilot_Number);
    auto opened = Open_Race_Database(state, database);
    if (!opened.Ok()) {
        Box(services, With_Cause(open_problem, opened.Error));
        return false;
    }
    Race_Connection& connection = **opened.Value;
    // Covers the update and the insert together, and the early returns below leave without
    // reaching Commit. It is declared after opened, so it is destroyed before the connection it
    // works on.
    Race_Transaction transaction(connection);
    if (transaction.Error().Failed()) {
        Box(services, With_Cause(open_problem, transaction.Error()));
        return false;
    }
    // Pilot and task together pick out the row. The same pair serves as the search condition of
    // the update and as the first columns of an insert.
    const std::vector<Race_Column> keys = {{"pilPk", Long{pilot.Race_Pilot_Id}},
                                           {"tasPk", Long{state.Race_XML_Task_ID}}};
    const auto updated = connection.Update(Result_Table, keys, existing_row);
    if (!updated.Ok()) {
        Row_Failure(state, services, " No record update of database ", updated.Error);
        return false;
    }
    // An update that matched no row means RACE has no result yet for this pilot in this task. The
    // new row must then carry the keys itself, ahead of the other columns.
    if (*updated.Value == 0) {
        std::vector<Race_Column> row = keys;
        row.insert(row.end(), new_row.begin(), new_row.end());
        if (const Race_Error e = connection.Insert(Result_Table, row); e.Failed()) {
            Row_Failure(state, services, " No record added to database ", e);
            return false;
        }
    }
    // A commit can fail after both statements went well. The row count from the update tells which
    // of the two messages fits.
    if (const Race_Error e = transaction.Commit(); e.Failed()) {
        Row_Failure(state, services,
                    *updated.Value == 0 ? " No record added to database "
                                        : " No record update of database ",
                    e);
        return false;
    }
    return true;
}

} // namespace

Race_Outcome<std::unique_ptr<Race_Connection>> Open_Race_Database(const Program_State& state,
                                                                  Race_Database& database) {
    const std::string path = Race_Database_Path(state);
    // Checked ahead of Open so that a missing file gets a clear cause of its own. The error is
    // filled in by hand because the database engine has not been asked yet.
    if (!Find_Existing(state.Race_Path, state.Race_DB_Name)) {
        Race_Error e;
        e.Kind = Race_Failure::Cannot_Open;
        e.Database = path;
        e.Engine_Text = "the file does not exist";
        return {std::nullopt, e};
    }
    return database.Open(path);
}

Race_Outcome<Long> Get_Race_Task_Pk(Race_Connection& connection, const std::string& task_name) {
    auto key = connection.Lookup("tblTask", {{"tasName", task_name}}, {"tasPk", Race_Type::Whole});
    if (!key.Ok()) return {std::nullopt, key.Error};
    return {std::get<Long>(*key.Value), {}};
}

Integer Find_Race_Task_Key(Program_State& state, Services& services, Race_Database& database) {
    auto opened = Open_Race_Database(state, database);
    Race_Error error = opened.Error;
    Integer key = -1;
    if (opened.Ok()) {
        const auto found = Get_Race_Task_Pk(**opened.Value, state.Race_Task_Name);
        if (found.Ok()) {
            key = Short_Key(*found.Value);
            // The lookup itself succeeded here, so error is still empty. It is filled in to let
            // the box name the column whose key does not fit 16 bits.
            if (key < 0) {
                error.Kind = Race_Failure::Wrong_Type;
                error.Database = Race_Database_Path(state);
                error.Table = "tblTask";
                error.Column = "tasPk";
            }
        } else {
            error = found.Error;
        }
    }
    if (key < 0)
        Box(services, With_Cause(" Can not assign a pointer for " + state.Race_Task_Name, error));
    // Stored on failure too: the -1 replaces the key of an earlier task, which a later write would
    // otherwise use for the wrong task.
    state.Race_XML_Task_ID = key;
    return key;
}

void Find_Race_Result_Keys(Program_State& state, Services& services, Race_Database& database,
                           Race_Result& result) {
    Find_Race_Task_Key(state, services, database);
    // Set before the database is opened, so a failed open or a failed lookup both leave a key that
    // Write_Result_Row refuses. A missing datum is not reported here; the operator hears of it
    // when the write is turned down.
    result.Geodate_Pk = -1;
    auto opened = Open_Race_Database(state, database);
    if (!opened.Ok()) return;
    const auto datum = Get_Race_Geodate_Pk(**opened.Value);
    if (datum.Ok()) result.Geodate_Pk = Short_Key(*datum.Value);
}

bool Write_Race_DB_Result(Program_State& state, Services& services, Race_Database& database,
                          const Race_Result& result) {
    const std::vector<Race_Column> columns = {
        {"resStatus", result.Status},
        {"resComment", result.Comment},
        {"resReachedES", result.Reached_ES},
        {"resTurnpointsReached", Long{result.Turnpoints_Reached}},
        {"geoPk", Long{result.Geodate_Pk}},
        {"resPositionLatitudeDirection", result.Lat_Direction},
        {"resPositionLongitudeDirection", result.Lon_Direction},
    };
    // The same columns serve an existing row and a new one, so a second hand-off overwrites what
    // the first one left in them.
    return Write_Result_Row(state, services, database, result.Geodate_Pk, columns, columns);
}

bool Write_Race_DB_Abs_Result(Program_State& state, Services& services, Race_Database& database,
                              const Race_Result& result) {
    // The status is the pilot's own ("LO" after an accepted take-off, else
    // "DNF"), whether RACE had a row for him before or not.
    const std::vector<Race_Column> columns = {
        {"resStatus", result.Status},
        {"resComment", result.Comment},
        {"resTurnpointsReached", Long{0}},
        {"resPositionAbsolute", state.Current_Pilot.Distance},
        {"resPositionType", std::string("ABS")},
    };
    // The datum key is only checked for being non-negative here; geoPk is not among the columns
    // written. The 0 of a fresh Race_Result passes that check.
    return Write_Result_Row(state, services, database, result.Geodate_Pk, columns, columns);
}

// Tests whether RACE's pilot table can be read; the rows it finds are not used or shown. The
// settings are read again first, so the test runs against the database file currently set.
void Race_Pilot_Probe::Show_Pilot_Data(Integer pilot_number) {
    Read_Program_Settings(state_, services_, state_.Program_Ini_File);
    auto opened = Open_Race_Database(state_, database_);
    Race_Error error = opened.Error;
    if (opened.Ok()) {
        const auto rows =
            (*opened.Value)->List("tblPilot", {}, {{"pilNumber", Long{pilot_number}}});
        // A number RACE does not have is a valid answer, not a failure, so No_Row is turned into
        // an empty error and no box appears.
        error = rows.Ok() || rows.Error.Kind == Race_Failure::No_Row ? Race_Error{} : rows.Error;
    }
    if (error.Failed()) Box(services_, With_Cause(" derror in Show Pilot Data from RACE", error));
}

} // namespace qv
