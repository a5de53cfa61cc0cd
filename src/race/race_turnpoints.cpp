/*
 * Moves turnpoints between QV's turnpoint file and RACE's tables in both directions. Into RACE,
 * CSV2RACE_Load shows the file and the origins to choose from, and Copy_Turnpoints_To_Race or
 * csv2dbs passes the file to Add_Turnpoints, which inserts it in one transaction. From RACE,
 * Copy_Turnpoints_From_Race asks the operator, lets Race_Turnpoints_Text build the new text in
 * memory, keeps a backup and only then replaces the file. The functions that open the database
 * read qv.ini again first, so their paths follow the current settings. Signed degrees on QV's side
 * are a magnitude and a direction letter on RACE's.
 */
#include "race_turnpoints.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/track_file.h"
#include "race_messages.h"
#include "race_result_rows.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace qv {

namespace {

constexpr const char* CR_LF = "\r\n";

// The message, then what went wrong in the database on a line of its own.
std::string With_Cause(const std::string& message, const std::string& cause) {
    return cause.empty() ? message : message + CR_LF + cause;
}

// Every RACE step reads [QVGPS] and [RACE] of qv.ini afresh, so a second
// PC's change of the RACE file is seen.
std::string Reread_Database_Path(Program_State& state, Services& services) {
    Read_Program_Settings(state, services, state.Program_Ini_File);
    return Race_Database_Path(state);
}

// " Problem with database " and the path twice, as the origin list says it.
std::string Origin_Problem(const std::string& database_path) {
    return " Problem with database " + std::string(CR_LF) + database_path + CR_LF + database_path;
}

// Text from RACE goes into a line of the turnpoint file: a line break or
// another control character in it would end or garble the record, so each
// becomes a blank (the record writer doubles the quotes).
std::string Record_Safe(std::string text) {
    // The cast matters where char is signed: a Latin-1 letter such as 0xE9 would be negative
    // there, count as less than 0x20 and be blanked.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// An empty text counts as blank too, as the search finds no character in it.
bool Blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

// One turnpoint-file line as the copy into RACE reads it.
struct File_Turnpoint {
    Waypoint_Record Point;          // id and description at their fixed lengths
    std::string Lat_Text, Lon_Text; // the numbers as the file has them
    Integer Altitude = 0;           // read as a whole number
};

std::optional<File_Turnpoint> Read_File_Turnpoint(const std::string& line) {
    const auto point = Parse_Waypoint_Line(line);
    if (!point) return std::nullopt;
    // RACE gets the altitude as a whole number, so a line whose altitude does not convert to
    // Integer is treated as no turnpoint at all.
    const auto altitude = To_Integer(point->Altitude);
    if (!altitude) return std::nullopt;
    // The line is split a second time only to show latitude and longitude as they are written in
    // the file. Fields 1 and 2 may be indexed because Parse_Waypoint_Line has already accepted the
    // same line.
    const auto fields = Read_Record(line);
    return File_Turnpoint{*point, fields[1].Text, fields[2].Text, *altitude};
}

// The difference is who tells the operator. Refused has already shown its box and list line inside
// Add_Turnpoints; Not_Started has shown nothing, and the caller must report the Cause.
enum class Copy_Result { Added, Not_Started, Refused };

struct Copy_Outcome {
    Copy_Result Result = Copy_Result::Added;
    std::string Cause; // why it did not start
};

// What csv2dbs does; the public form tells the caller only whether the
// turnpoints are in RACE.
Copy_Outcome Add_Turnpoints(Race_Connection& connection, Services& services,
                            const std::string& path, Long origin_key, Long datum_key,
                            Message_List& lst) {
    const auto lines = Read_Lines(path);
    if (!lines) return {Copy_Result::Not_Started, "Can not read " + path};
    // Blank lines (an editor's last line) hold no turnpoint.
    std::vector<std::pair<std::size_t, const std::string*>> records;
    for (std::size_t i = 0; i < lines->size(); ++i)
        if (!Trim((*lines)[i]).empty()) records.emplace_back(i + 1, &(*lines)[i]);
    if (records.empty()) return {Copy_Result::Not_Started, path + " holds no turnpoints"};

    // Begun only once the file is known to hold something. The returns between here and the Commit
    // leave the transaction uncommitted, which is what keeps a partial copy out of RACE.
    Race_Transaction transaction(connection);
    if (transaction.Error().Failed())
        return {Copy_Result::Not_Started, transaction.Error().Describe()};

    // Either every turnpoint reaches RACE or none: a table half filled with
    // the competition's turnpoints is worse than an empty one.
    const auto refuse = [&](const std::string& box) {
        lst.Add(" No turnpoints were added to RACE");
        Box(services, box);
        return Copy_Outcome{Copy_Result::Refused, {}};
    };
    // Zero also marks the border between the two kinds of failure. An unreadable first record is
    // handed back as Not_Started with its cause; the same fault in the third record, after two
    // inserts, is told here and gives Refused.
    int added = 0;
    for (const auto& [number, line] : records) {
        const auto tp = Read_File_Turnpoint(*line);
        if (!tp) {
            if (added == 0)
                return {Copy_Result::Not_Started,
                        "Line " + Format_Long(static_cast<int64_t>(number)) + " of " + path +
                            " is not a turnpoint: " + *line};
            lst.Add(" No update of line " + Format_Long(static_cast<int64_t>(number)) + ": " +
                    *line);
            return refuse(" No turnpoints added to RACE." + std::string(CR_LF) + " Line " +
                          Format_Long(static_cast<int64_t>(number)) + " of " + path +
                          " is not a turnpoint:" + CR_LF + *line);
        }
        const std::string& id = tp->Point.Name;
        std::string description = tp->Point.Comment;
        const double lat = tp->Point.Position.Lat;
        const double lon = tp->Point.Position.Lon;
        const std::string altitude = Format_Long(tp->Altitude);
        lst.Add(id + " " + tp->Lat_Text + "  " + tp->Lon_Text + " " + altitude + " " + description);
        // Zero degrees counts as north and as east, since only a negative value turns the letter.
        const std::string ns = lat < 0 ? "S" : "N";
        const std::string ew = lon < 0 ? "W" : "E";
        lst.Add(id + " " + ns + " " + Format_Double(lat) + " " + ew + " " + Format_Double(lon) +
                " " + description + " " + altitude);
        // RACE allows no two turnpoints with the same name, as CSV2RACE_Load tells the operator,
        // so several blank descriptions could not stand side by side. When the first five
        // characters are blank the id is used instead, even if text follows them. The list lines
        // above still show the file's own description.
        if (Blank(std::string_view(description).substr(0, 5))) description = Fixed(id, 40);

        // RACE keeps the magnitude and the direction apart: a latitude of -46.5 goes in as 46.5
        // with "S". Race_Turnpoints_Text joins the two again on the way back, so both places have
        // to change together.
        const Race_Error error = connection.Insert(
            "tblTurnpoint", {{"trnPositionType", std::string("GEO")},
                             {"trnname", description},
                             {"trnid", id},
                             {"trnpositionlatitudedecimal", Format_Double(std::fabs(lat))},
                             {"trnpositionlatitudedirection", ns},
                             {"trnpositionlongitudedecimal", Format_Double(std::fabs(lon))},
                             {"trnpositionlongitudedirection", ew},
                             {"trnpositionaltitude", Long{tp->Altitude}},
                             {"geoPk", datum_key},
                             {"oriPk", origin_key}});
        // A table that is not there or cannot be written to yet is the
        // copy not starting, not a turnpoint RACE refused.
        const bool table_unusable = error.Kind == Race_Failure::Missing_Table ||
                                    error.Kind == Race_Failure::Missing_Column ||
                                    error.Kind == Race_Failure::Locked;
        // Holds only for the first insert. A database that becomes locked after some turnpoints
        // went in falls through to the refusal below.
        if (added == 0 && table_unusable) return {Copy_Result::Not_Started, error.Describe()};
        if (error.Failed()) {
            lst.Add(" No update of " + id);
            lst.Add(error.Number);
            lst.Add(error.Describe());
            return refuse(" No turnpoints added to RACE: it refused " + Trim_Right(id) + CR_LF +
                          error.Describe());
        }
        ++added;
    }
    // The inserts count for nothing until this succeeds, so a failed commit is told like a refused
    // turnpoint, although each single insert went through.
    if (const Race_Error error = transaction.Commit(); error.Failed())
        return refuse(" No turnpoints added to RACE" + std::string(CR_LF) + error.Describe());
    lst.Add(" Turnpoints added to RACE: " + Format_Long(added));
    // The defaults of Copy_Outcome stand for success: Added, with no cause.
    return {};
}

} // namespace

// A setting that lacks a folder or a file name is returned as it stands; otherwise folder and name
// go to Resolve separately. Both copy directions and the list use this path, so they work on the
// same file.
std::string Race_Turnpoint_File_Path(const Program_State& state) {
    const std::filesystem::path p(state.Turnpoint_File);
    if (!p.has_parent_path() || !p.has_filename()) return state.Turnpoint_File;
    return Resolve(p.parent_path().string(), p.filename().string());
}

// ---- into RACE ----

std::string Get_Nation_Name(Race_Connection& connection, Services& services, Long nation_key) {
    // Any failed lookup, not just a missing nation, gives the box and a single blank as the name,
    // so the caller can go on building its text.
    const auto name =
        connection.Lookup("tblNation", {{"natPk", nation_key}}, {"natName", Race_Type::Text});
    if (name.Ok()) return std::get<std::string>(*name.Value);
    Box(services, "No  Nation in the RACE db");
    return " ";
}

// A database that cannot be opened or listed gives a box and an empty list, so the caller sees no
// origins and not an error. An origin whose nation is not found stays in the list with a blank
// name, after a box of its own.
std::vector<Race_Origin> Fill_Origin_List(Program_State& state, Services& services,
                                          Race_Database& database) {
    const std::string database_path = Reread_Database_Path(state, services);
    std::vector<Race_Origin> origins;
    auto opened = database.Open(database_path);
    if (!opened.Ok()) {
        Box(services, With_Cause(Origin_Problem(database_path), opened.Error.Describe()));
        return origins;
    }
    Race_Connection& connection = **opened.Value;
    const auto rows = connection.List(
        "tblOrigin",
        {{"oriPk", Race_Type::Whole}, {"natPk", Race_Type::Whole}, {"oriRegion", Race_Type::Text}});
    if (!rows.Ok()) {
        Box(services, With_Cause(Origin_Problem(database_path), rows.Error.Describe()));
        return origins;
    }
    // The cells follow the order of the columns asked for above, and std::get must name the type
    // each was asked for with, or it throws. Key 3 in Austria with the region Tirol reads "3
    // Austria Tirol ".
    for (const Race_Row& row : *rows.Value) {
        const Long key = std::get<Long>(row[0]);
        const std::string nation = Get_Nation_Name(connection, services, std::get<Long>(row[1]));
        origins.push_back(
            {key, Format_Long(key) + " " + nation + " " + std::get<std::string>(row[2]) + " "});
    }
    return origins;
}

// Lists the lines unparsed, blank and damaged ones included, so that the operator can judge the
// file by eye before copying it.
void List_Turnpoint_File(const Program_State& state, Message_List& lst) {
    const auto lines = Read_Lines(Race_Turnpoint_File_Path(state));
    if (!lines) {
        lst.Add(" Can not read " + state.Turnpoint_File);
        return;
    }
    for (const std::string& line : *lines)
        lst.Add(line);
}

// The origins are fetched before the file is listed, so a database box comes up while the list
// still ends at the start line. The file is listed even when no origin could be read.
std::vector<Race_Origin> CSV2RACE_Load(Program_State& state, Services& services,
                                       Race_Database& database, Message_List& lst) {
    lst.Add(" Choose the correct region from the drop down choice");
    lst.Add(" ");
    lst.Add(" Make sure the " + state.Turnpoint_File + " looks clean");
    lst.Add(" No 2 turnpoints with the same name or id are allowed in RACE");
    lst.Add(" If the list looks corrupted, open a notepad editor and fix " + state.Turnpoint_File);
    lst.Add(" --- start of turnpoints --- ");
    auto origins = Fill_Origin_List(state, services, database);
    List_Turnpoint_File(state, lst);
    lst.Add(" --- end of turnpoints --- ");
    return origins;
}

// Returns current unless the whole text is a whole number that fits an Integer: "12" gives 12,
// while "12.5" differs from its floor of 12 and leaves the choice as it was.
Long Origin_Key_From_Text(const std::string& text, Long current) {
    const auto number = Strict_Number(text);
    if (!number || *number != std::floor(*number)) return current;
    const auto key = To_Integer(*number);
    return key ? Long{*key} : current;
}

// Turns the general cell into a Long and passes a failure on unchanged, so the caller can show
// RACE's own reason.
Race_Outcome<Long> Get_Race_Geodate_Pk(Race_Connection& connection) {
    auto key = connection.Lookup("tblGeoDate", {{"gedName", std::string("WGS84")}},
                                 {"gedPk", Race_Type::Whole});
    if (!key.Ok()) return {std::nullopt, key.Error};
    return {std::get<Long>(*key.Value), {}};
}

// For a caller that already has an open connection and both keys. A copy that did not start leaves
// its cause in the list without a box, whereas a refused one has been listed and boxed already;
// both give false.
bool csv2dbs(Race_Connection& connection, Services& services, const std::string& path,
             Long origin_key, Long datum_key, Message_List& lst) {
    const Copy_Outcome outcome =
        Add_Turnpoints(connection, services, path, origin_key, datum_key, lst);
    if (outcome.Result == Copy_Result::Not_Started) lst.Add(outcome.Cause);
    return outcome.Result == Copy_Result::Added;
}

// The return value is the window's caption and is the same whether the copy worked or not; the
// outcome reaches the operator through the boxes and lst. Both paths are taken after the settings
// are read again.
std::string Copy_Turnpoints_To_Race(Program_State& state, Services& services,
                                    Race_Database& database, Long origin_key, Message_List& lst) {
    const std::string database_path = Reread_Database_Path(state, services);
    const std::string file = Race_Turnpoint_File_Path(state);
    const std::string caption = "Using " + file + " to copy Turnpoints to " + database_path;
    const std::string problem = "problem with " + std::string(CR_LF) + database_path + CR_LF +
                                database_path + CR_LF + " or " + CR_LF + file;
    auto opened = database.Open(database_path);
    if (!opened.Ok()) {
        Box(services, With_Cause(problem, opened.Error.Describe()));
        return caption;
    }
    Race_Connection& connection = **opened.Value;
    // The datum is RACE's own key for WGS84, whatever number it has there.
    const auto datum = Get_Race_Geodate_Pk(connection);
    // Without the datum's key no row could be given its geoPk, so the copy stops before the
    // turnpoint file is read or a transaction begun.
    if (!datum.Ok()) {
        Box(services, With_Cause(" No WGS84 datum in tblGeoDate of " + database_path + CR_LF +
                                     " No turnpoints added to RACE",
                                 datum.Error.Describe()));
        return caption;
    }
    const Copy_Outcome outcome =
        Add_Turnpoints(connection, services, file, origin_key, *datum.Value, lst);
    // Only this outcome needs a box here; a refusal has already shown its own, and a second one
    // would tell the same failure twice.
    if (outcome.Result == Copy_Result::Not_Started)
        Box(services, With_Cause(problem, outcome.Cause));
    return caption;
}

// ---- from RACE ----

std::optional<std::string> Race_Turnpoints_Text(Race_Connection& connection, Message_List& tplist,
                                                Race_Error& error) {
    // The order of this list fixes the row indexes used below: 0 id, 1 and 2 latitude and its
    // letter, 3 and 4 longitude and its letter, 5 altitude, 6 name. Text is read back as
    // std::string and Number as double, so a changed column needs its std::get changed as well.
    const auto rows =
        connection.List("tblTurnpoint", {{"trnid", Race_Type::Text},
                                         {"trnpositionlatitudedecimal", Race_Type::Number},
                                         {"trnpositionlatitudedirection", Race_Type::Text},
                                         {"trnpositionlongitudedecimal", Race_Type::Number},
                                         {"trnpositionlongitudedirection", Race_Type::Text},
                                         {"trnpositionaltitude", Race_Type::Number},
                                         {"trnname", Race_Type::Text}});
    if (!rows.Ok()) {
        error = rows.Error;
        return std::nullopt;
    }
    std::string text;
    for (const Race_Row& row : *rows.Value) {
        Waypoint_Record tp;
        // Control characters are replaced before the text is fitted to its length, so the id
        // handed to the line formatter has six characters and no line break.
        tp.Name = Fixed(Record_Safe(std::get<std::string>(row[0])), 6);
        // Only the letters themselves turn a position south or west.
        const double lat = std::get<double>(row[1]);
        const double lon = std::get<double>(row[3]);
        tp.Position.Lat = std::get<std::string>(row[2]) == "S" ? -lat : lat;
        tp.Position.Lon = std::get<std::string>(row[4]) == "W" ? -lon : lon;
        tp.Altitude = static_cast<Single>(std::get<double>(row[5]));
        tp.Comment = Fixed(Record_Safe(std::get<std::string>(row[6])), 40);
        tplist.Add(" ID " + tp.Name + " NS " + Format_Double(tp.Position.Lat) + " EW " +
                   Format_Double(tp.Position.Lon) + "  ALTITUDE " + Format_Single(tp.Altitude) +
                   " " + tp.Comment);
        // The text grows in memory and nothing is written here, so a failure in RACE cannot leave
        // a half-written turnpoint file.
        text += Format_Waypoint_Line(tp);
    }
    return text;
}

// Overwrites the turnpoint file only after the operator's Yes, a full read from RACE and a backup,
// in that order. The caption is set before the first return, so it is there in each case, and
// Written tells whether the file was replaced.
Race_To_File_Outcome Copy_Turnpoints_From_Race(Program_State& state, Services& services,
                                               Race_Database& database, Message_List& tplist) {
    const std::string database_path = Reread_Database_Path(state, services);
    const std::string file = Race_Turnpoint_File_Path(state);
    Race_To_File_Outcome outcome;
    outcome.Caption = "Using " + database_path + " to copy Turnpoints to " + file;
    // Without a prompter nobody can agree, so that counts as a No and the file is left alone
    // before RACE is even opened.
    if (!services.prompter ||
        services.prompter->Message_Box("This will overwrite your " + std::string(CR_LF) + file +
                                           CR_LF + " Carry on ?",
                                       Buttons::Yes_No) != Answer::Yes)
        return outcome;

    // Both outlive the block below, which releases the connection at its end; the backup and the
    // write then run without holding RACE's database.
    Race_Error error;
    std::optional<std::string> text;
    {
        // Turnpoints come only from a RACE file that is there.
        auto opened = Open_Race_Database(state, database);
        if (opened.Ok())
            text = Race_Turnpoints_Text(**opened.Value, tplist, error);
        else
            error = opened.Error;
    }
    if (!text) {
        // An empty table is not a competition's turnpoints: the file that
        // is there stays.
        if (error.Kind == Race_Failure::No_Row && error.Table == "tblTurnpoint") {
            tplist.Add(" RACE holds no turnpoints");
            Box(services,
                " RACE holds no turnpoints in " + database_path + CR_LF + file + " is unchanged");
            return outcome;
        }
        tplist.Add(error.Describe());
        Box(services, " Problem with database " + database_path);
        return outcome;
    }

    // The old file stays whole until the new one is complete, and is kept.
    const std::string backup = file + ".bak";
    // On a first copy there is no old file and nothing to keep. Otherwise the backup replaces an
    // earlier .bak, so only the state just before this copy can be brought back.
    if (Is_File(file)) {
        std::error_code ec;
        std::filesystem::copy_file(file, backup, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        // Without a backup the overwrite does not take place, so the operator's old turnpoints are
        // not lost to a full or write-protected disk.
        if (ec) {
            tplist.Add(" Can not keep the old file as " + backup);
            Box(services,
                " Can not keep the old file as " + backup + CR_LF + file + " is unchanged");
            return outcome;
        }
    }
    if (!Write_File_Atomic(file, *text)) {
        tplist.Add(" Can not write " + file);
        Box(services, " Can not write " + file + CR_LF + " The old file is unchanged");
        return outcome;
    }
    // Set only after the write has succeeded; the earlier returns leave it as Race_To_File_Outcome
    // starts it.
    outcome.Written = true;
    return outcome;
}

} // namespace qv
