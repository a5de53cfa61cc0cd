/*
 * Works out each pilot's leading coefficient from the task's score file and writes it to RACE's
 * result table. GAP_To_Race goes over the records twice: first to find the earliest start and the
 * latest end of all active pilots, then to combine these with each pilot's own record and update
 * his row. GAP2RACE_Load comes before it, as it stores the speed section distance that GAP_To_Race
 * takes from the shared GAP2RACE_Data. A refused row does not stop the others, but a coefficient
 * that cannot be computed ends the second pass.
 */
#include "race_leading.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/settings.h"
#include "core/time_base.h"
#include "race_messages.h"
#include "race_result_rows.h"

#include <limits>
#include <map>

namespace qv {

namespace {

constexpr const char* CR_LF = "\r\n";
constexpr const char* GAP2003_File_Name = "GAP2003_Score.csv";

const char* Truth_Text(bool b) {
    return b ? "True" : "False";
}

std::string Local_Text(Long gps_seconds, Integer time_zone) {
    return Format_General_Date(Seconds_To_Local_Date(gps_seconds, time_zone));
}

// Empty when the field does not read as a number, which makes Parse_GAP2003_Line reject the line.
std::optional<Long> Whole(const Record_Field& field) {
    const auto n = field.Strict();
    if (!n) return std::nullopt;
    return To_Long(*n);
}

std::optional<Integer> Short(const Record_Field& field) {
    const auto n = field.Strict();
    if (!n) return std::nullopt;
    return To_Integer(*n);
}

// Reads one record, all or nothing: a wrong field count or one unreadable field rejects the line,
// so no half-filled record reaches the extremes. The fields are pilot number, RACE id, three flags
// (lead flag, active, ES reached), start time, ES time, lead sum, best remaining distance and time
// of last improvement.
std::optional<GAP2003_Line> Parse_GAP2003_Line(const std::string& text) {
    const auto f = Read_Record(text);
    if (f.size() != 10) return std::nullopt;
    const auto number = Short(f[0]);
    const auto id = Whole(f[1]);
    const auto flag = f[2].Truth(), active = f[3].Truth(), es = f[4].Truth();
    const auto ss_time = Whole(f[5]), es_time = Whole(f[6]), improved = Whole(f[9]);
    const auto sum = f[7].Strict(), remaining = f[8].Strict();
    if (!number || !id || !flag || !active || !es || !ss_time || !es_time || !improved || !sum ||
        !remaining)
        return std::nullopt;
    GAP2003_Line line;
    line.Pilot_Number = *number;
    line.Race_Pilot_Id = *id;
    Leading_State& lead = line.Leading;
    lead.Lead_Flag = To_Flag(*flag);
    lead.Lead_Active = To_Flag(*active);
    lead.ES_Reached = To_Flag(*es);
    lead.Lead_SS_Time = *ss_time;
    lead.Lead_ES_Time = *es_time;
    lead.Lead_Sum = *sum;
    lead.Best_Remaining = *remaining;
    lead.Last_Improvement_Time = *improved;
    return line;
}

// Callers subtract in 64 bits and pass the result here, so the subtraction itself cannot overflow.
// 2,000,000,000 minus -2,000,000,000 is 4,000,000,000, above the 32-bit limit of 2,147,483,647,
// and comes back empty.
std::optional<Long> Fits_32(int64_t value) {
    if (value < std::numeric_limits<Long>::min() || value > std::numeric_limits<Long>::max())
        return std::nullopt;
    return static_cast<Long>(value);
}

// RACE's database cannot be opened (or has no tasks): the box and the list
// lines of the window.
void Open_Problem(Services& services, const std::string& path, const Race_Error& error,
                  Message_List& list) {
    std::string text =
        "problem with opening RACE database " + std::string(CR_LF) + path + CR_LF + path;
    if (error.Failed()) text += CR_LF + error.Describe();
    Box(services, text);
    list.Add("problem with opening RACE database ");
    list.Add(" " + path);
    list.Add(" " + path);
}

void List_Race_Tasks(const Program_State& state, Services& services, Race_Database& database,
                     const std::string& path, Message_List& list) {
    // Wipes whatever the list held, so a caller must add its own lines after this call, as
    // GAP2RACE_Load does with the distance.
    list.Clear();
    list.Add(" Using " + path);
    auto opened = Open_Race_Database(state, database);
    if (!opened.Ok()) return Open_Problem(services, path, opened.Error, list);
    const auto rows =
        (*opened.Value)
            ->List("tblTask", {{"tasPk", Race_Type::Whole}, {"tasName", Race_Type::Text}});
    if (!rows.Ok()) return Open_Problem(services, path, rows.Error, list);
    // The types taken out here must match the column types and order asked for in List above;
    // change both together.
    for (const Race_Row& row : *rows.Value)
        list.Add(" Id " + Format_Long(std::get<Long>(row[0])) + " " +
                 std::get<std::string>(row[1]) + " ");
}

// In database mode the task's RACE key is RACE's own key of its RACE name,
// as the hand-off wrote the result rows under.
void Settle_Task_Key(Program_State& state, Services& services, Race_Database& database) {
    if (state.Use_Race_XML_Or_DB == "D") Find_Race_Task_Key(state, services, database);
}

void Report_Extremes(const Program_State& state, const Leading_Extremes& x, Message_List& list) {
    if (!x.ES_Reached_By_Anyone) {
        list.Add(" No one made ES ");
        list.Add(" First SS Time set to " + Format_Long(x.First_Start_Time));
    }
    list.Add(std::string(" A pilot got to ES ") + Truth_Text(x.ES_Reached_By_Anyone));
    list.Add(" ");
    list.Add(" First SS GPS Time " + Format_Long(x.First_Start_Time));
    list.Add(" First Pilot in SS " + Local_Text(x.First_Start_Time, state.Time_Zone));
    list.Add(" First pilot Number " + Format_Long(x.First_Pilot_Number));
    list.Add("  ");
    list.Add(" Last GPS Time " + Format_Long(x.Last_End_Time));
    list.Add(" Last Pilot in SS " + Local_Text(x.Last_End_Time, state.Time_Zone));
    list.Add(" Last pilot Number " + Format_Long(x.Last_Pilot_Number));
}

std::string Pilot_Text(const GAP2003_Line& line) {
    return "pilot " + Format_Long(line.Pilot_Number);
}

// Write_Leading_Coefficient: the coefficient into the pilot's row of the
// task, in one transaction. The reason when it was not written.
std::optional<std::string> Write_Leading_Coefficient(Race_Connection& connection,
                                                     const Program_State& state,
                                                     const GAP2003_Line& line, double coefficient,
                                                     Message_List& list) {
    list.Add(" ");
    // A negative id or key marks one that is not known. Tested before the transaction begins, so
    // the database is not touched for such a pilot.
    if (state.Race_XML_Task_ID < 0 || line.Race_Pilot_Id < 0) {
        list.Add(" No valid RACE id pointer assigned ");
        return "no valid RACE id or task key";
    }
    const std::string lc = Format_Double(coefficient);
    Race_Transaction transaction(connection);
    Race_Error error = transaction.Error();
    // Tells a failure of the change itself from one that came earlier, such as a transaction that
    // did not begin. Only the former gets the "Noupdate" line below.
    bool selected = !error.Failed();
    // Stays empty unless the update ran, which keeps "not run or refused" apart from 0, "ran but
    // matched no row".
    std::optional<int> count;
    if (!error.Failed()) {
        const auto updated = connection.Update(
            "tblResult",
            {{"pilPk", Long{line.Race_Pilot_Id}}, {"tasPk", Long{state.Race_XML_Task_ID}}},
            {{"resLeadingCoeff", coefficient}});
        error = updated.Error;
        // The engine's refusal of the change itself; anything else kept
        // the rows from being found.
        selected = updated.Ok() || error.Kind == Race_Failure::Failed ||
                   error.Kind == Race_Failure::Wrong_Type;
        if (updated.Ok()) count = *updated.Value;
    }
    // An empty count does not equal 0, so a refused update passes on to the error lines below.
    // This return leaves without a Commit, as there is nothing to keep.
    if (count == 0) {
        list.Add(" No Pilot record exists in database " + Format_Long(0));
        return "no result row in RACE for RACE id " + Format_Long(line.Race_Pilot_Id);
    }
    // Commit is tried only after an update that found a row. Its result replaces error, so a
    // failed commit falls through and is reported with its own reason.
    if (count && !(error = transaction.Commit()).Failed()) {
        list.Add(" Updated " + Format_Long(line.Pilot_Number) + " " + lc);
        return std::nullopt;
    }
    if (selected) list.Add(" Noupdate for " + Format_Long(line.Pilot_Number) + " " + lc);
    list.Add(" RACE Database problem " + error.Number);
    list.Add(" " + error.Describe());
    return "RACE refused it: " + error.Describe();
}

} // namespace

std::string GAP2003_File_Path(const Program_State& state) {
    return Resolve(state.Task_Directory, GAP2003_File_Name);
}

// Keeps one record per pilot, the last in the file, because a pilot accepted again has a further
// line appended. The record stays at the place of his first: lines for pilots 5, 8, 5 give two
// entries, pilot 5 with the third line's values, then pilot 8.
GAP2003_File Read_GAP2003_Score(const std::string& path) {
    GAP2003_File file;
    const auto lines = Read_Lines(path);
    // Read stays false here, which tells a file that could not be read from one that is merely
    // empty.
    if (!lines) return file;
    file.Read = true;
    std::map<Integer, std::size_t> place; // pilot number -> index in Lines
    int number = 0;
    for (const std::string& text : *lines) {
        // Counts blank lines too, starting from 1, so the numbers in Skipped match the lines as an
        // editor shows them.
        ++number;
        if (text.find_first_not_of(' ') == std::string::npos) continue;
        const auto line = Parse_GAP2003_Line(text);
        if (!line) {
            file.Skipped.push_back(number);
            continue;
        }
        // The size before push_back is the index the new record will get. For a pilot already
        // seen, try_emplace changes nothing and hands back the index of his earlier record.
        const auto [at, added] = place.try_emplace(line->Pilot_Number, file.Lines.size());
        if (added)
            file.Lines.push_back(*line);
        else
            file.Lines[at->second] = *line;
    }
    return file;
}

// Looks at active pilots only. With times 36000 to 40000 for one and 36300 to 41000 for another,
// the first start is 36000 and the last end 41000. The comparisons are strict, so of two equal
// times the pilot earlier in the list is named.
Leading_Extremes Find_Leading_Extremes(const std::vector<GAP2003_Line>& lines, Long ss_open) {
    Leading_Extremes x;
    for (const GAP2003_Line& line : lines) {
        const Leading_State& lead = line.Leading;
        if (!lead.Lead_Active) continue;
        if (lead.Lead_SS_Time < x.First_Start_Time) {
            x.First_Start_Time = lead.Lead_SS_Time;
            x.First_Pilot_Number = line.Pilot_Number;
        }
        if (lead.ES_Reached) x.ES_Reached_By_Anyone = true;
        // Taken as recorded: the cut-off time shortens a pilot's own end in Leading_Coefficient,
        // not here.
        const Long end = Leading_End_Time(lead);
        if (end > x.Last_End_Time) {
            x.Last_End_Time = end;
            x.Last_Pilot_Number = line.Pilot_Number;
        }
    }
    // With nobody at ES, the opening time stands in for the first start. First_Pilot_Number is
    // left alone and still names the earliest starter.
    if (!x.ES_Reached_By_Anyone) x.First_Start_Time = ss_open;
    return x;
}

// A pilot who did not reach ES counts up to the last time he improved his distance, not up to his
// landing.
Long Leading_End_Time(const Leading_State& lead) {
    return lead.ES_Reached ? lead.Lead_ES_Time : lead.Last_Improvement_Time;
}

// Adds to the pilot's own sum his late start times the section's distance, and his early end times
// the distance he had left, then divides by the distance times 1800. With distance 50, a start 600
// late, an end 1200 early, 10 remaining and a sum of 48000: (30000 + 12000 + 48000) / 90000 = 1.
// Empty when the distance is 0 or a time difference does not fit.
std::optional<double> Leading_Coefficient(const GAP2003_Line& line, const Leading_Extremes& x,
                                          double ss_distance, Long cut_off) {
    const Leading_State& lead = line.Leading;
    // Comes before the distance test, so a pilot who was never active gets 0 even when the
    // distance is 0.
    if (!lead.Lead_Active) return 0.0;
    if (ss_distance == 0.0) return std::nullopt;
    // An end of 41000 with a cut-off of 40000 counts as 40000, which makes the early end below
    // 1000 longer.
    const Long end = std::min(Leading_End_Time(lead), cut_off);
    const auto late_start = Fits_32(int64_t{lead.Lead_SS_Time} - x.First_Start_Time);
    const auto early_end = Fits_32(int64_t{x.Last_End_Time} - end);
    if (!late_start || !early_end) return std::nullopt;
    // Zero for a pilot at ES, so his early end adds nothing, however long before the last pilot he
    // finished.
    const double remaining = lead.ES_Reached ? 0.0 : lead.Best_Remaining;
    return (*late_start * ss_distance + *early_end * remaining + lead.Lead_Sum) /
           (ss_distance * 1800.0);
}

GAP2RACE_View GAP2RACE_Task_View(const Program_State& state) {
    GAP2RACE_View view;
    const std::string id = Format_Long(state.Race_XML_Task_ID);
    view.Command1_Caption = " Press here to create GAP score in RACE with XML ID" + id;
    view.Label = " Make sure RACE Task ID " + id + " correct";
    view.Label_Red = true;
    view.Caption = "Calculation GAP Lc value for " + state.Race_Task_Name + " using ID " + id;
    return view;
}

GAP2RACE_View GAP2RACE_Load(Program_State& state, Services& services, Race_Database& database,
                            GAP2RACE_Data& data, Message_List& list) {
    list.Clear();
    GAP2RACE_View view;
    // Without a task this returns before any settings are read, leaves data as it was and disables
    // the command.
    if (!state.Task_Loaded) {
        list.Add(" No Task Is loaded");
        view.Label = " No Task is loade ";
        view.Label_Red = true;
        view.Command1_Enabled = false;
        view.Command1_Caption = " No Task loaded ";
        return view;
    }
    // The settings are read first, as the mode and the task's id decide the key, and the captions
    // built next show that id.
    Read_Program_Settings(state, services, state.Program_Ini_File);
    Read_Race_Task_Settings(state, services, Resolve(state.Task_Directory, "TASK.ini"));
    Settle_Task_Key(state, services, database);
    view = GAP2RACE_Task_View(state);
    data.Race_Db_Path = Race_Database_Path(state);
    List_Race_Tasks(state, services, database, data.Race_Db_Path, list);
    // Fixed at load: GAP_To_Race uses this stored value, so a later change of the distance in
    // state has no effect until the next load.
    data.Gap_SS_Distance = state.Speed_Section_Distance;
    list.Add(" GAP SS Distance is " + Format_Double(data.Gap_SS_Distance));
    return view;
}

GAP2RACE_Outcome GAP_To_Race(Program_State& state, Services& services, Race_Database& database,
                             GAP2RACE_Data& data, Message_List& list) {
    GAP2RACE_Outcome outcome;
    list.Clear();
    // Another PC may have moved RACE's file; the operator may have changed
    // the task's RACE name or id with "Change TASK ID".
    Read_Program_Settings(state, services, state.Program_Ini_File);
    data.Race_Db_Path = Race_Database_Path(state);
    list.Add(" GAP SS Distance is " + Format_Double(data.Gap_SS_Distance));
    list.Add(" Using " + data.Race_Db_Path);
    // Must come before the second pass, which picks the rows to update by the task id in state.
    Settle_Task_Key(state, services, database);

    // Pass 1.
    const std::string path = GAP2003_File_Path(state);
    const GAP2003_File file = Read_GAP2003_Score(path);
    // Rejected lines appear in the list only; without a parsed record there is no pilot to name in
    // Not_Written.
    for (int number : file.Skipped)
        list.Add(" Line " + Format_Long(number) + " of " + path + " is no leading record");
    data.Extremes = Find_Leading_Extremes(file.Lines, state.SS_Time_Open_Seconds);
    Report_Extremes(state, data.Extremes, list);
    // Such a file has no records, so the second pass has nothing to go through and the outcome
    // reports 0 written.
    if (!file.Read) list.Add(" Can not read " + path);

    // Pass 2.
    auto not_written = [&](std::size_t from, const std::string& why) {
        // Gives one reason to every record from index from to the end. Stopping at index 2 of 5
        // records marks the last three; the first two keep the outcome they already have.
        for (std::size_t i = from; i < file.Lines.size(); ++i)
            outcome.Not_Written.push_back(Pilot_Text(file.Lines[i]) + ": " + why);
    };
    auto opened = Open_Race_Database(state, database);
    if (!opened.Ok()) {
        Open_Problem(services, data.Race_Db_Path, opened.Error, list);
        not_written(0, "RACE's database can not be opened");
    } else {
        for (std::size_t i = 0; i < file.Lines.size(); ++i) {
            const GAP2003_Line& line = file.Lines[i];
            const Leading_State& lead = line.Leading;
            list.Add("Pilot " + Format_Long(line.Pilot_Number) + " Race ID " +
                     Format_Long(line.Race_Pilot_Id) + " In SS " + Truth_Text(lead.Lead_Active));
            // These lines only inform the operator; the shortening itself is done in
            // Leading_Coefficient.
            if (lead.Lead_Active && Leading_End_Time(lead) > state.Cut_Off_Time_Seconds) {
                const std::string read = Format_Long(Leading_End_Time(lead));
                const std::string cut_off = Format_Long(state.Cut_Off_Time_Seconds);
                if (lead.ES_Reached) {
                    list.Add(" Pilot ES time after cut off " + read);
                    list.Add("ES  time set to " + cut_off);
                } else {
                    list.Add(" Pilot land time after cut off " + read);
                    list.Add(" set to " + cut_off);
                }
            }
            const auto lc = Leading_Coefficient(line, data.Extremes, data.Gap_SS_Distance,
                                                state.Cut_Off_Time_Seconds);
            if (!lc) {
                // Leading_Coefficient comes back empty for two reasons only, so a distance other
                // than 0 means that a time difference did not fit.
                const std::string why = data.Gap_SS_Distance == 0.0
                                            ? "the speed section's distance is 0"
                                            : "a time in the file is out of range";
                list.Add(" Stopped: " + why);
                // Starts at i, as this pilot has no coefficient either. Rows committed before him
                // stay, each having had a transaction of its own.
                not_written(i, why);
                break;
            }
            list.Add(" Lc " + Format_Double(*lc));
            // A refusal concerns this pilot alone, so the reason is kept and the loop goes on to
            // the next.
            if (const auto why = Write_Leading_Coefficient(**opened.Value, state, line, *lc, list))
                outcome.Not_Written.push_back(Pilot_Text(line) + ": " + *why);
            else
                ++outcome.Written;
        }
    }
    list.Add(" ");
    list.Add(" Leading coefficients written for " + Format_Long(outcome.Written) + " pilots");
    for (const std::string& pilot : outcome.Not_Written)
        list.Add(" Not written: " + pilot);
    return outcome;
}

} // namespace qv
