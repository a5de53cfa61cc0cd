/*
 * Turns a pilot's race result into one XML element and puts it in the task's bulk file, starts
 * that file again, or saves a closed copy of it for import. The line builders only make text from
 * the state and the result. The functions that write test for the task folder before they touch
 * the bulk file, and tell the operator of trouble by a box or a list line. The task's own file
 * stays without its closing line, so later results can still go in.
 */
#include "race_bulk_result.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/race_bulk_file.h"
#include "race_messages.h"
#include "scoring/flight_measures.h"
#include "scoring/scan_context.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace qv {

namespace {

constexpr const char* CRLF = "\r\n";

// "<Pilot", then name="value" for each attribute, then "/>".
class Pilot_Line {
  public:
    // Puts value in as it stands, so it must hold no quote, ampersand or angle bracket. Attributes
    // appear in the order of the calls: adding ID "7" first gives <Pilot ID="7".
    Pilot_Line& Add(const char* name, const std::string& value) {
        text_ += ' ';
        text_ += name;
        text_ += "=\"";
        text_ += value;
        text_ += '"';
        return *this;
    }
    std::string Done() const { return text_ + "/>"; }

  private:
    std::string text_ = "<Pilot";
};

Pilot_Line Line_Of(const Pilot_State& pilot, const std::string& status) {
    Pilot_Line line;
    line.Add("ID", Format_Long(pilot.Race_Pilot_Id)).Add("STATUS", status);
    return line;
}

std::string Time_Of_Day(Date_Time d) {
    return Format_Date_Time(d, "hh:nn:ss");
}

bool Task_Folder_Known(const Program_State& state) {
    return !state.Task_Directory.empty() && Is_Directory(state.Task_Directory);
}

void Bulk_File_Problem(const Program_State& state, Services& services) {
    Box(services, std::string(" Did you load a Task? Got a problem finding the bulk file. ") +
                      CRLF + "Current Task Directory is set to " + CRLF + state.Task_Directory);
}

// Compares the files themselves, not the spelling of their paths, so two routes to one file count
// as the same. A path that does not exist yet, as for a new copy, gives false instead of an
// exception.
bool Same_File(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

} // namespace

std::string Race_XML_Line(const Program_State& state, const Race_Result& result) {
    const Pilot_State& p = state.Current_Pilot;
    Pilot_Line line = Line_Of(p, result.Status);
    const std::string turnpoints = Format_Long(result.Turnpoints_Reached);
    if (result.Status == "GOAL") {
        if (Is_Set(state.SS_R2G_Or_ET, 'E')) line.Add("SSTime", Time_Of_Day(result.SS_Time));
        // Reached_ES is text, so it is compared with "True" rather than tested as a flag.
        const Date_Time end = result.Reached_ES == "True" ? result.ES_Time : p.Goal_Date;
        return line.Add("ESTime", Time_Of_Day(end)).Add("TurnpointsReached", turnpoints).Done();
    }
    line.Add("TurnpointsReached", turnpoints);
    // The closest distance to the target takes precedence: with this setting on, the landing point
    // is not written at all.
    if (Is_Set(state.Use_Closest_Distance, 'Y'))
        return line.Add("PositionType", "CIR")
            .Add("PositionCirceled", Format_Double(p.Closest_To_Target))
            .Done();
    const Lat_Lon landing = Scored_Landing_Point(p);
    // The sign is dropped because the direction attribute carries the hemisphere: a latitude of
    // -33.5 goes out as 33.5.
    return line.Add("PositionType", "GEO")
        .Add("PositionLatitudeDecimal", Format_Double(std::fabs(landing.Lat)))
        .Add("PositionLatitudeDirection", result.Lat_Direction)
        .Add("PositionLongitudeDecimal", Format_Double(std::fabs(landing.Lon)))
        .Add("PositionLongitudeDirection", result.Lon_Direction)
        .Done();
}

std::string Race_XML_Abs_Line(const Program_State& state, const Race_Result& result) {
    const Pilot_State& p = state.Current_Pilot;
    return Line_Of(p, result.Status)
        .Add("TurnpointsReached", "0")
        .Add("PositionType", "ABS")
        .Add("PositionAbsolute", Format_Double(p.Distance))
        .Done();
}

bool Write_Race_XML_Result(Program_State& state, Services& services, const Race_Result& result) {
    const Pilot_State& p = state.Current_Pilot;
    if (p.Race_Pilot_Id <= 0) {
        Box(services,
            " Pilot Number " + Format_Long(p.Pilot_Number) + " has no Pilot ID assigned in RACE ");
        // True although nothing was written: Hand_Off takes false as a failed hand-off and would
        // then leave out the pilot's leading record.
        return true;
    }
    const std::string line = Is_Distance_Task(state.Task_Type) ? Race_XML_Abs_Line(state, result)
                                                               : Race_XML_Line(state, result);
    const std::string path = Race_Bulk_File(state);
    // The folder test comes first and short-circuits, so no write is tried without a task folder;
    // both failures end in the same list line.
    if (Task_Folder_Known(state) &&
        Put_Race_Bulk_Line(path, state.Race_XML_Task_ID, p.Race_Pilot_Id, line, services.clock))
        return true;
    Add(services, " Could not write " + path);
    return false;
}

bool Reset_Bulk(Program_State& state, Services& services) {
    Add(services, " Using " + state.Task_Directory + " for RACE Bulk");
    if (!services.prompter ||
        services.prompter->Message_Box(" Using RACE Taskid " + Format_Long(state.Race_XML_Task_ID),
                                       Buttons::Yes_No) != Answer::Yes)
        return false;
    // Without a task folder there is no file to start.
    if (!Task_Folder_Known(state)) {
        Bulk_File_Problem(state, services);
        return false;
    }
    const std::string path = Race_Bulk_File(state);
    if (Start_Race_Bulk_File(path, state.Race_XML_Task_ID, services.clock)) return true;
    Box(services, " Could not write " + path);
    return false;
}

bool Create_RACE_Bulk_Data(Program_State& state, Services& services) {
    if (!services.prompter) return false;
    // The time of day helps keep proposed names apart: task 12 at one in the morning gives
    // TASK12S3600.xml.
    const std::string proposed =
        "TASK" + Format_Long(state.Race_XML_Task_ID) + "S" +
        Format_Single(static_cast<float>(Seconds_Of_Day(services.clock->Now()))) + ".xml";
    auto chosen = services.prompter->Save_File("Create Task XML Bulk File", state.Task_Directory,
                                               proposed, "XML|*.xml");
    // Cancelled: nothing is written.
    if (!chosen) return false;
    // A bare name belongs in the task folder, never the program's current one.
    if (!std::filesystem::path(*chosen).is_absolute()) chosen = Join(state.Task_Directory, *chosen);
    // Cleared only after a name is chosen, so cancelling leaves the earlier lines in place.
    if (services.lstTask) services.lstTask->Clear();
    Add(services, " Using " + *chosen + " to create a RACE Bulk");

    const std::string bulk = Race_Bulk_File(state);
    const auto lines =
        Task_Folder_Known(state) ? Read_Race_Bulk_File(bulk, services.clock) : std::nullopt;
    // Without its header line the copy would not be the XML RACE reads.
    if (!lines || lines->empty() || !Is_Race_Bulk_Header(lines->front())) {
        Bulk_File_Problem(state, services);
        return false;
    }
    // Shows the header read from the file rather than the id in state, since the copy will carry
    // that header.
    if (services.prompter->Message_Box(
            std::string(" Using RACE Taskid ") + CRLF + lines->front() + CRLF +
                " Make sure the Task ID is correct ! " + CRLF +
                " Otherwise you update the wrong task and you are in for a lot of ..... "
                "*&&^%%$#@@!! ",
            Buttons::Yes_No) != Answer::Yes)
        return false;

    // The whole copy is put together in memory first, so that one atomic write can replace the
    // chosen file.
    std::string copy;
    for (const std::string& line : *lines) {
        copy += line;
        copy += CRLF;
    }
    copy += Race_Bulk_Closing;
    copy += CRLF;
    // The task's own file never takes the closing line: pilots are still
    // added to it.
    if (Same_File(*chosen, bulk) || !Write_File_Atomic(*chosen, copy)) {
        Bulk_File_Problem(state, services);
        return false;
    }
    Box(services, " Created " + *chosen);
    return true;
}

} // namespace qv
