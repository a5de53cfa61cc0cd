// RACE's database: the outside scoring program keeps a competition in one
// database file, which QV reads and writes through this interface. Each use
// opens the file, runs a few operations and closes it again (the returned
// connection closes when it goes). The operations are the four RACE's data
// is reached with: a lookup of one value, a listing of rows, an update of
// the rows with given keys and an insert of one row. Every value goes into
// a query as a bound parameter. Table and column names are matched without
// regard to case, as RACE's own engine does. The real implementation is the
// RACE interface's; tests give a double or a real SQLite file.
#pragma once

#include "types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace qv {

struct Program_State;

// One row of tblTask: its key (tasPk) and name (tasName).
struct Race_Task {
    int32_t Key = 0;
    std::string Name;
    friend bool operator==(const Race_Task&, const Race_Task&) = default;
};

// A value read from or written to RACE: a whole number (RACE's keys are
// 32-bit here), a double or a text (bytes, Latin-1).
using Race_Value = std::variant<Long, double, std::string>;
enum class Race_Type { Whole, Number, Text };

// A column with the value to match (criteria, keys) or to write.
struct Race_Column {
    std::string Name;
    Race_Value Value;
};
// A column to read and the type the caller needs it in. A value that does
// not convert is a failure, as is an empty (NULL) number; an empty text
// reads as "".
struct Race_Field {
    std::string Name;
    Race_Type Type = Race_Type::Text;
};
// The values of one row, in the order of the fields asked for; each holds
// the alternative of its field's type.
using Race_Row = std::vector<Race_Value>;

enum class Race_Failure {
    None,
    Cannot_Open,    // the file is missing, unreadable or not a database
    Locked,         // another program holds the file or the table
    Missing_Table,  // Table names it
    Missing_Column, // Table and Column name it
    Wrong_Type,     // a value (Column) that does not convert, or is out of range
    No_Row,         // a lookup found no row, a listing an empty table
    Failed,         // the engine refused the statement (Engine_Text says why)
};

struct Race_Error {
    Race_Failure Kind = Race_Failure::None;
    std::string Database; // the file
    std::string Table;
    std::string Column;
    std::string Engine_Text; // the database engine's description, if any
    std::string Number;      // the engine's error number, "" when none
    bool Failed() const { return Kind != Race_Failure::None; }
    // What went wrong, naming the file and what was missing, for the line
    // after a caller's own message.
    std::string Describe() const;
};

// A value, or the failure that kept it.
template <class T> struct Race_Outcome {
    std::optional<T> Value;
    Race_Error Error;
    bool Ok() const { return Value.has_value(); }
};

class Race_Connection {
  public:
    virtual ~Race_Connection() = default;
    // The first row's column of the rows of table matching every criterion
    // (no criteria: the table's first row). No row is a No_Row failure.
    virtual Race_Outcome<Race_Value> Lookup(const std::string& table,
                                            const std::vector<Race_Column>& criteria,
                                            const Race_Field& field) = 0;
    // The rows of table matching every criterion, first to last, with the
    // fields asked for. No row is a No_Row failure.
    virtual Race_Outcome<std::vector<Race_Row>>
    List(const std::string& table, const std::vector<Race_Field>& fields,
         const std::vector<Race_Column>& criteria = {}) = 0;
    // Sets the columns of the rows matching every key; the count of those
    // rows, 0 (no failure) when none match. Values are converted to the
    // column's own type. Either every matching row is written or none.
    virtual Race_Outcome<int> Update(const std::string& table, const std::vector<Race_Column>& keys,
                                     const std::vector<Race_Column>& values) = 0;
    // Adds one row with these columns set; the others take their defaults.
    virtual Race_Error Insert(const std::string& table, const std::vector<Race_Column>& values) = 0;
    // Several writes as one: nothing of them stays unless Commit succeeds.
    virtual Race_Error Begin() = 0;
    virtual Race_Error Commit() = 0;
    virtual void Rollback() = 0;
};

// Rolls back on leaving unless committed.
class Race_Transaction {
  public:
    explicit Race_Transaction(Race_Connection& connection)
        : connection_(connection), error_(connection.Begin()) {}
    ~Race_Transaction() {
        if (!done_ && !error_.Failed()) connection_.Rollback();
    }
    Race_Transaction(const Race_Transaction&) = delete;
    Race_Transaction& operator=(const Race_Transaction&) = delete;
    // Begin's failure, if any.
    const Race_Error& Error() const { return error_; }
    Race_Error Commit() {
        done_ = true;
        return error_.Failed() ? error_ : connection_.Commit();
    }

  private:
    Race_Connection& connection_;
    Race_Error error_;
    bool done_ = false;
};

class Race_Database {
  public:
    virtual ~Race_Database() = default;
    // Opens the database file at database_path (shared, read-write).
    virtual Race_Outcome<std::unique_ptr<Race_Connection>>
    Open(const std::string& database_path) = 0;
    // The rows of tblTask in the order the database returns them, read from
    // the database file at database_path and closed again; else why the
    // file, the table or its rows could not be read (an empty table is a
    // No_Row failure).
    virtual Race_Outcome<std::vector<Race_Task>> Read_Tasks(const std::string& database_path);
};

// RACE's database file: Race_Path and Race_DB_Name joined.
std::string Race_Database_Path(const Program_State& state);

} // namespace qv
