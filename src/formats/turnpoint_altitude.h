// The altitude-in-id rewrite of the competition's turnpoint file: an id
// of a letter and a two-digit number gets the turnpoint's altitude in tens
// of metres after the number ("T01" at 1234 m becomes "T01123"), so that
// instruments that show only the name still show the height.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/types.h"

#include <string>
#include <string_view>

namespace qv {

// The id for a turnpoint at altitude metres: the first character, the
// number of characters 2 and 3 with two digits (an id "T1_..." numbers as
// 1), and the altitude in tens of metres rounded down, with three digits
// (0 to 9 m give "000"). Unchanged when the altitude is below 0 or the id
// has no such number. Not upper-cased.
std::string Altitude_Id(std::string_view id, Integer altitude);

// What the rewrite did, for the window's list.
struct Altitude_Rewrite_Result {
    bool Asked = false;     // the operator answered Yes
    bool Rewritten = false; // the new turnpoint file is in place
    Long Records = 0;
};

// AddAltitude: asks, copies the turnpoint file to its backup (below) and
// writes the turnpoint file anew from that copy,
// through a temporary file and a rename, adding each new id to list. A
// failed copy or write leaves the turnpoint file as it was, and the
// operator is told. A line that is not a turnpoint record is kept as it
// stands and named in the list. A file whose ids already carry their
// altitudes (rewritten before) is left alone and the operator told so,
// without a question.
Altitude_Rewrite_Result Add_Altitude_To_Ids(const Program_State& state, Prompter& prompter,
                                            Message_List& list);

// The backup the next rewrite makes: "<Comp_Directory>/AddAltiOld.csv"
// for the first, which keeps the ids as they were before any rewrite, and
// AddAltiOld1.csv, AddAltiOld2.csv ... after it, so no backup is replaced.
std::string Altitude_Backup_Path(const Program_State& state);

} // namespace qv
