// The competition's turnpoints and RACE's turnpoint table tblTurnpoint, kept
// in step both ways:
// - into RACE (window CSV2RACE): every line of the turnpoint file becomes a
//   new tblTurnpoint row tagged with the RACE origin (country and region)
//   the operator chose from tblOrigin. It only adds rows, all of them or,
//   when RACE refuses one, none.
// - from RACE (window RACE2CSV): every tblTurnpoint row becomes a line of
//   the turnpoint file in the waypoint file layout. The new file replaces
//   the old one whole, after the operator said so, and the old one is kept
//   beside it as <file>.bak; a table without rows replaces nothing.
#pragma once

#include "core/program_state.h"
#include "core/race_database.h"
#include "core/seams.h"

#include <string>
#include <vector>

namespace qv {

// The turnpoint file, in the spelling it has on disk.
std::string Race_Turnpoint_File_Path(const Program_State& state);

// ---- into RACE ----

// One entry of the origin list: its key (oriPk) and its text.
struct Race_Origin {
    Long Key = 0;
    std::string Entry; // oriPk, nation name, region, each followed by a blank
    friend bool operator==(const Race_Origin&, const Race_Origin&) = default;
};

// The rows of tblOrigin in the database's order, each with its nation's
// name. A failure is boxed; the entries listed until then are given.
std::vector<Race_Origin> Fill_Origin_List(Program_State& state, Services& services,
                                          Race_Database& database);
// natName of the tblNation row with the key; " " (after a box) when none.
std::string Get_Nation_Name(Race_Connection& connection, Services& services, Long nation_key);

// Adds every line of the turnpoint file, unchanged, to lst.
void List_Turnpoint_File(const Program_State& state, Message_List& lst);
// CSV2RACE's load: the help lines, the origin list, the turnpoint file and
// the closing line, in this order. Gives the origin list.
std::vector<Race_Origin> CSV2RACE_Load(Program_State& state, Services& services,
                                       Race_Database& database, Message_List& lst);

// The origin key the operator typed: the text as a 16-bit whole number, or
// the current key when it is not one.
Long Origin_Key_From_Text(const std::string& text, Long current);

// Command1: adds the turnpoint file to tblTurnpoint under the origin key.
// Gives the window's caption. The operator is told of every failure.
std::string Copy_Turnpoints_To_Race(Program_State& state, Services& services,
                                    Race_Database& database, Long origin_key, Message_List& lst);
// The rows of the turnpoint file at path added to tblTurnpoint in one
// transaction on an open connection; datum_key is RACE's key of WGS84.
// The lines go to lst; false (with nothing added) when a line cannot be
// read or RACE refuses a row.
bool csv2dbs(Race_Connection& connection, Services& services, const std::string& path,
             Long origin_key, Long datum_key, Message_List& lst);

// gedPk of the tblGeoDate row named "WGS84", the datum of QV's positions.
Race_Outcome<Long> Get_Race_Geodate_Pk(Race_Connection& connection);

// ---- from RACE ----

// RACE2CSV's load: the question, then tblTurnpoint into the turnpoint file.
// Gives the window's caption; the lines go to tplist. True when the file
// was replaced.
struct Race_To_File_Outcome {
    std::string Caption;
    bool Written = false;
};
Race_To_File_Outcome Copy_Turnpoints_From_Race(Program_State& state, Services& services,
                                               Race_Database& database, Message_List& tplist);

// The waypoint-file text of tblTurnpoint's rows in the database's order,
// with a tplist line for each; nullopt with error set when the table cannot
// be read or has no rows.
std::optional<std::string> Race_Turnpoints_Text(Race_Connection& connection, Message_List& tplist,
                                                Race_Error& error);

} // namespace qv
