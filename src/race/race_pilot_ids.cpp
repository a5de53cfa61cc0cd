/*
 * Finds the key under which RACE knows a pilot, given his competition number. Get_Race_Pilot_ID
 * picks one of two routes: a direct query of tblPilot, or a search of a text file that
 * Create_PilNrID_File derives from the same table. The file route tries what is on disk first and
 * goes to the database only when that gives no answer. Both routes report a failed search through
 * Box and return -1. Only the file route stores the id in Current_Pilot, while the database route
 * just returns it.
 */
#include "race_pilot_ids.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/records.h"
#include "core/settings.h"
#include "race_messages.h"
#include "race_result_rows.h"

namespace qv {

namespace {

constexpr const char* Pilot_ID_File = "pilnrid.csv";
// The boxes' line break, line feed before carriage return.
constexpr const char* LF_CR = "\n\r";

// Every RACE step reads [QVGPS] and [RACE] of qv.ini afresh, so a second
// PC's change of the RACE file is seen.
void Reread_Program_Settings(Program_State& state, Services& services) {
    Read_Program_Settings(state, services, state.Program_Ini_File);
}

// A field that Strict() refuses gives no value instead of 0, so a heading or a damaged line cannot
// pass for pilot 0.
std::optional<Long> Whole_Field(const Record_Field& field) {
    const auto n = field.Strict();
    if (!n) return std::nullopt;
    return To_Long(*n);
}

// An unreadable file and a file without the pilot both come back as nullopt, and the caller
// answers both with a rebuild. The file is read again on each call, so a rebuild is seen at once.
std::optional<Long> Read_Cross_Reference(const Program_State& state, Long pilot_number) {
    const auto text = Read_File(Pilot_ID_File_Path(state));
    if (!text) return std::nullopt;
    return Find_Pilot_In_Cross_Reference(*text, pilot_number);
}

// cause: what went wrong, for the box's second line and the list, which
// keeps it once the box is gone (no guesses at other causes).
void Report_Create_Failure(Services& services, const std::string& cause) {
    Box(services, " Error in Create Pilot Nr ID cross reference file\r\n" + cause);
    // Progress lines such as " set db" are dropped here, leaving only the failure in the list.
    Clear(services);
    Add(services, " Problem in creating pilnrid.csv");
    Add(services, " " + cause);
}

} // namespace

std::string Pilot_ID_File_Path(const Program_State& state) {
    return Resolve(state.Comp_Directory, Pilot_ID_File);
}

std::optional<Long> Find_Pilot_In_Cross_Reference(const std::string& text, Long pilot_number) {
    for (const std::string& line : Split_Lines(text)) {
        const auto fields = Read_Record(line);
        // Fields after the second are ignored. With the lines "7,31" and "7,45", number 7 gives
        // 31, because the search stops at the first match.
        if (fields.size() < 2) continue;
        const auto number = Whole_Field(fields[0]);
        const auto id = Whole_Field(fields[1]);
        if (number && id && *number == pilot_number) return id;
    }
    return std::nullopt;
}

Long Get_Race_Pilot_ID(Program_State& state, Services& services, Race_Database& database,
                       Long pilot_number) {
    // Any setting other than "D" takes the file route.
    if (state.Use_Race_XML_Or_DB == "D")
        return Find_Race_Pilot_ID_In_DB(state, services, database, pilot_number);
    return Find_Race_Pilot_ID_In_File(state, services, database, pilot_number);
}

Long Find_Race_Pilot_ID_In_File(Program_State& state, Services& services, Race_Database& database,
                                Long pilot_number) {
    // Cleared before the first early return, so a failed search cannot leave the previous pilot's
    // id in place.
    state.Current_Pilot.Race_Pilot_Id = -1;
    if (!File_Exists(Pilot_ID_File_Path(state))) {
        Create_PilNrID_File(state, services, database);
        // The test is whether the file is there now, not what Create_PilNrID_File returned; that
        // function has already reported its own cause.
        if (!File_Exists(Pilot_ID_File_Path(state))) {
            Box(services, " Can not find " + Join(state.Comp_Directory, Pilot_ID_File) + " " +
                              LF_CR + " or create a pilot numer RACE ID xreference file " + LF_CR +
                              "Is this a readonly directory or file? " + LF_CR +
                              " Do you run off a CD? Or copy a CD? And not write enable the file?");
            return -1;
        }
    }
    auto id = Read_Cross_Reference(state, pilot_number);
    if (!id) {
        // A pilot entered in RACE after the file was built.
        Create_PilNrID_File(state, services, database);
        // Even after a failed rebuild the old file is still there to be read, since it is replaced
        // only by a complete new one. The search then simply fails again and ends in the box
        // below.
        if (File_Exists(Pilot_ID_File_Path(state))) id = Read_Cross_Reference(state, pilot_number);
    }
    if (!id) {
        Box(services, " Can not find for Pilot Number " + Format_Long(pilot_number) +
                          " a Pilot ID assigned in RACE " + LF_CR +
                          Join(state.Comp_Directory, "PILNRID.csv") + LF_CR +
                          " Has the Pilot beend defined in RACE ?");
        return -1;
    }
    state.Current_Pilot.Race_Pilot_Id = *id;
    return *id;
}

Long Find_Race_Pilot_ID_In_DB(Program_State& state, Services& services, Race_Database& database,
                              Long pilot_number) {
    Reread_Program_Settings(state, services);
    // RACE's pilots are in a file RACE wrote: a missing one is said as
    // missing, never made empty.
    auto opened = Open_Race_Database(state, database);
    // Holds the open error at first and the lookup error later, so one box at the end serves both
    // failures.
    Race_Error error = opened.Error;
    if (opened.Ok()) {
        auto id =
            (*opened.Value)
                ->Lookup("tblPilot", {{"pilNumber", pilot_number}}, {"pilPk", Race_Type::Whole});
        if (id.Ok()) return std::get<Long>(*id.Value);
        error = id.Error;
    }
    Box(services, With_Cause("Problem in getting Pilot ID from RACE", error));
    return -1;
}

bool Create_PilNrID_File(Program_State& state, Services& services, Race_Database& database) {
    // Has to come before the path is formed, or the list would show the path from the old
    // settings.
    Reread_Program_Settings(state, services);
    const std::string database_path = Race_Database_Path(state);
    Clear(services);
    Add(services, database_path);
    auto opened = Open_Race_Database(state, database);
    if (!opened.Ok()) {
        Report_Create_Failure(services, opened.Error.Describe());
        return false;
    }
    Add(services, " set db");
    const auto rows =
        (*opened.Value)
            ->List("tblPilot", {{"pilNumber", Race_Type::Whole}, {"pilPk", Race_Type::Whole}});
    // Destroys the connection before the file is written, so RACE's database is not held open
    // meanwhile. The rows are still used after this point and must not depend on the connection.
    opened.Value->reset();
    if (!rows.Ok()) {
        Report_Create_Failure(services, rows.Error.Describe());
        return false;
    }
    const std::string path = Pilot_ID_File_Path(state);
    Clear(services);
    Add(services, " Creating Pilot ID Cross Reference File ");
    Add(services, path);
    std::string content;
    for (const Race_Row& row : *rows.Value) {
        // The values stand in the order the columns were asked for: pilNumber, then pilPk. The
        // record written below keeps that order, which Find_Pilot_In_Cross_Reference relies on
        // when it reads field 0 as the number and field 1 as the id.
        const Long number = std::get<Long>(row[0]);
        const Long id = std::get<Long>(row[1]);
        Add(services, Format_Long(number));
        content += Record_Writer().Whole(number).Whole(id).Line();
        Add(services, Format_Long(number) + " " + Format_Long(id));
    }
    // The old file stays whole until the new one is complete.
    if (!Write_File_Atomic(path, content)) {
        Report_Create_Failure(services, "Can not write " + path);
        return false;
    }
    return true;
}

} // namespace qv
