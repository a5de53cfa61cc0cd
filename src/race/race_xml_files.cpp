/*
 * Builds each XML document for RACE as one string in memory and hands it, complete, to a single
 * writer that checks the name and replaces the file. Two appenders turn CSV records into elements,
 * one reading the turnpoint id file and the other the task file; both report a record they cannot
 * read and go on with the next. The creating functions put the opening and closing tags around
 * them, so the document closes properly even when an appender adds no lines. The competition file
 * and the turnpoints file use the same table appender and so get their rows by the same rules.
 */
#include "race_xml_files.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/text.h"
#include "core/xml_text.h"
#include "race_messages.h"
#include "setup/task_editor_model.h"

#include <cmath>
#include <vector>

namespace qv {

namespace {

constexpr const char* CR_LF = "\r\n";
// The boxes' line break, line feed before carriage return.
constexpr const char* LF_CR = "\n\r";

// One attribute with its leading blank: name="value".
std::string Attribute(std::string_view name, std::string_view value) {
    // Only the value is escaped. The name goes in as it stands, so it has to be a valid XML name
    // already.
    return " " + std::string(name) + "=\"" + XML_ASCII(value) + "\"";
}

// The four position attributes: the absolute values in degrees and the
// hemisphere letters, each line its own (no letter carries over).
std::string Position_Attributes(std::string_view prefix, double latitude, double longitude) {
    // Latitude -33.5 with longitude 151.25 gives 33.5 and S, then 151.25 and E. Zero counts as N
    // and E, so a direction is written for every position.
    const std::string p(prefix);
    return Attribute(p + "LatitudeDecimal", Format_Double(std::fabs(latitude))) +
           Attribute(p + "LatitudeDirection", latitude >= 0 ? "N" : "S") +
           Attribute(p + "LongitudeDecimal", Format_Double(std::fabs(longitude))) +
           Attribute(p + "LongitudeDirection", longitude >= 0 ? "E" : "W");
}

std::string Comp_Id(const Program_State& state) {
    // The padding is part of the id: a three-letter id is followed by three blanks, in the file
    // name too.
    return Fixed(state.Comp_ID, 6);
}

void Say_Left_Out(Services& services, int line, const std::string& path) {
    Add(services, " Left out line " + std::to_string(line) + " of " + path + ": it cannot be read");
}

// Writes a file RACE reads; false (with a box) when it could not be written.
// The id becomes part of the name, so a name that would leave the folder is
// refused before anything is written.
bool Write_Race_File(Services& services, const std::string& folder, const std::string& name,
                     const std::string& content, std::string& path) {
    if (!Is_Safe_File_Name(name)) {
        Box(services, " The competition id \"" + name + "\" cannot name a file in " + folder +
                          LF_CR + " Nothing was written for RACE.");
        return false;
    }
    // The path is set before the write, so the failure box can name the file. After a refused name
    // it stays as the caller passed it, and callers read it only on true.
    path = Resolve(folder, name);
    if (!Write_File_Atomic(path, content)) {
        Box(services, path + LF_CR + " could not be written. The previous file is kept.");
        return false;
    }
    return true;
}

std::string Missing_Id_File_Message(const Program_State& state, const std::string& id_file) {
    return std::string(" Problem finding turnpoint data file") + LF_CR + id_file + CR_LF +
           "Use TASK/CREATE to create the " + LF_CR + id_file +
           " Or download a WAYPOINTx.csv file from the GPS " + LF_CR +
           " then copy WAYPOINTx.csv to " + LF_CR + state.Turnpoint_File + CR_LF +
           " Or use GARMIN DOWNLOAD COPY Option " + CR_LF +
           "and then use TASK/CREATE to rebuild the " + LF_CR + id_file;
}

// A record of the turnpoint id file: name, latitude, longitude, altitude,
// description, the record's number in the turnpoint file.
struct Id_Record {
    std::string Name;
    double Latitude = 0.0, Longitude = 0.0, Altitude = 0.0;
    Integer Id = 0;
};

// Takes exactly six fields and gives nullopt for any other count. The description has to be there
// but is neither checked nor returned.
std::optional<Id_Record> Read_Id_Record(std::string_view line) {
    const auto f = Read_Record(line);
    if (f.size() != 6) return std::nullopt;
    const auto latitude = f[1].Strict();
    const auto longitude = f[2].Strict();
    const auto altitude = f[3].Strict();
    const auto id = f[5].Strict();
    // The floor test refuses a number such as 12.5 before it reaches To_Integer, so a fraction
    // never turns into some other record's number. 12.0 passes.
    if (!latitude || !longitude || !altitude || !id || *id != std::floor(*id)) return std::nullopt;
    const auto whole = To_Integer(*id);
    if (!whole) return std::nullopt;
    return Id_Record{Fixed(f[0].Text, 6), *latitude, *longitude, *altitude, *whole};
}

} // namespace

void Write_Race_Turnpoint_Table(const Program_State& state, Services& services, std::string& out) {
    const std::string id_file = Turnpoint_XMLID_File_Path(state);
    // The table is opened in any case: RACE gets an empty table, never a
    // closing tag without its opening one.
    out += "<tblTurnpoint>";
    out += CR_LF;
    const auto lines = Read_Lines(id_file);
    if (!lines) Box(services, Missing_Id_File_Message(state, id_file));
    int number = 0;
    int line_number = 0;
    // When the id file could not be read, the loop runs over an empty vector and the closing tag
    // still follows.
    for (const std::string& line : lines ? *lines : std::vector<std::string>{}) {
        // Counted before blank lines are skipped, so the number reported is the line's real place
        // in the file.
        ++line_number;
        if (Trim(line).empty()) continue;
        const auto record = Read_Id_Record(line);
        if (!record) {
            Say_Left_Out(services, line_number, id_file);
            continue;
        }
        // The key counts accepted records only. If the second of three lines is unreadable, the
        // other two get trnPk 1 and 2 without a gap, while trnID keeps the numbers the records
        // carry themselves.
        out += "<tblTurnpoint" + Attribute("trnPk", Format_Long(++number)) +
               Attribute("trnName", record->Name) + Attribute("trnID", Format_Long(record->Id)) +
               Attribute("trnPositionType", "GEO") +
               Position_Attributes("trnPosition", record->Latitude, record->Longitude) +
               Attribute("trnPositionAltitude", Format_Double(record->Altitude)) + "/>" + CR_LF;
    }
    out += "</tblTurnpoint>";
    out += CR_LF;
}

void Write_Race_Task_Turnpoints(const Program_State& state, Services& services, std::string& out) {
    // A file that is not found and one that cannot be read both end as nullopt and share one box.
    // The box joins the folder and the name itself because there may be no found path to show.
    const auto path = Find_Existing(state.Task_Directory, "task.csv");
    const auto lines = path ? Read_Lines(*path) : std::nullopt;
    if (!lines) {
        Box(services, " Problem with the " + Join(state.Task_Directory, "task.csv") + " file");
        return;
    }
    int number = 0;
    int line_number = 0;
    for (const std::string& line : *lines) {
        ++line_number;
        if (Trim(line).empty()) continue;
        // label, marker, name, latitude, longitude, radius, description
        const auto f = Read_Record(line);
        // With any other count than seven all three stay empty and the record is left out below,
        // so the later reads of f[2] and f[6] happen only when those fields exist.
        const auto latitude = f.size() == 7 ? f[3].Strict() : std::nullopt;
        const auto longitude = f.size() == 7 ? f[4].Strict() : std::nullopt;
        const auto radius = f.size() == 7 ? f[5].Strict() : std::nullopt;
        if (!latitude || !longitude || !radius) {
            Say_Left_Out(services, line_number, *path);
            continue;
        }
        // Number starts at 0 here, unlike trnPk in the turnpoint table, which starts at 1. Name
        // takes the description (f[6]) and ID takes the short name (f[2]), cut or filled to its
        // fixed width.
        out += "<Turnpoint" + Attribute("Number", Format_Long(number++)) +
               Attribute("Name", f[6].Text) + Attribute("ID", Fixed(f[2].Text, 6)) +
               Attribute("PositionType", "GEO") + Position_Attributes("", *latitude, *longitude) +
               Attribute("TimeGateType", Fixed(f[1].Text, 2)) +
               Attribute("Radius", Format_Double(*radius)) + "/>" + CR_LF;
    }
}

void Create_Comp_XML(Program_State& state, Services& services) {
    const std::string id = Comp_Id(state);
    // The outer tblCompetition element stands for the table and the inner one for its single row,
    // the same nesting as in the turnpoint table.
    std::string out = std::string("<QV>") + CR_LF + "<tblCompetition>" + CR_LF + "<tblCompetition" +
                      Attribute("comPk", "1") + Attribute("comName", id) + " " +
                      Attribute("siteName", id) + "/>" + CR_LF + "</tblCompetition>" + CR_LF;
    Write_Race_Turnpoint_Table(state, services, out);
    out += "</QV>";
    out += CR_LF;
    std::string path;
    // A failure has already been told by Write_Race_File, so there is no else branch here.
    if (Write_Race_File(services, state.Comp_Directory, id + ".XML", out, path))
        Box(services, path + LF_CR + "created");
}

void Create_Turnpoints_XML(Program_State& state, Services& services) {
    std::string out;
    // The table block is the whole document here, without the QV element around it that the
    // competition file has.
    Write_Race_Turnpoint_Table(state, services, out);
    std::string path;
    Write_Race_File(services, state.Comp_Directory, Comp_Id(state) + "_Turnpoints.xml", out, path);
}

void Create_Task_XML(Program_State& state, Services& services) {
    // Tested before anything is read or written, so without a loaded task an existing TASK.XML
    // stays untouched.
    if (state.Task_Loaded == False_Flag) {
        Box(services, "You have to load a Task first. Setup/Task/Load ");
        return;
    }
    const std::string task = Format_Long(state.Task_Number);
    // Task number 3 gives ID="3" and Name="TASK3". The elements opened here stay open until the
    // loop after the turnpoints closes them.
    std::string out = std::string("<RACETask>") + CR_LF + "<Competition" +
                      Attribute("Name", Comp_Id(state)) + ">" + CR_LF + "<Task" +
                      Attribute("ID", task) + Attribute("Name", "TASK" + task) +
                      Attribute("Date", Format_Date_Time(state.Task_Date, "dd.MM.yyyy")) +
                      Attribute("TaskType", "") + Attribute("StartType", "GROUND") +
                      Attribute("SSOpen", Format_Date_Time(state.SS_Open_Date, "hh:nn:ss")) +
                      Attribute("SSClose", Format_Date_Time(state.SS_Close_Date, "hh:nn:ss")) +
                      Attribute("ESClose", Format_Date_Time(state.ES_Date, "hh:nn:ss")) + ">" +
                      CR_LF + "<Turnpoints>" + CR_LF;
    Write_Race_Task_Turnpoints(state, services, out);
    // The reverse of the order in which the elements were opened. An element added above needs its
    // closing tag at the matching place in this list.
    for (const char* closing : {"</Turnpoints>", "</Task>", "</Competition>", "</RACETask>"})
        out += std::string(closing) + CR_LF;
    std::string path;
    if (Write_Race_File(services, state.Task_Directory, "TASK.XML", out, path))
        Box(services, path + LF_CR + "created");
}

} // namespace qv
