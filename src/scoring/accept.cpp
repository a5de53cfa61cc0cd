#include "accept.h"

#include "core/date_time.h"
#include "core/numbers.h"
#include "result_files.h"

namespace qv {

namespace {

constexpr const char* CRLF = "\r\n";

// The score as it stands before Accept: the fields Accept itself changes
// (the pins' point, the RACE id, the leading sum cleared by the hand-off,
// the problem text) do not make it another score.
Pilot_State Score_Key(const Pilot_State& pilot) {
    Pilot_State key = pilot;
    key.Landing_Point = {};
    key.Race_Pilot_Id = 0;
    key.Leading.Lead_Sum = 0.0;
    key.Problem_Text.clear();
    return key;
}

void Report_Failure(Services& services, const std::string& what) {
    if (services.lstTask) services.lstTask->Add(" " + what);
    if (services.prompter)
        services.prompter->Message_Box(" " + what + CRLF +
                                           " The score stays on screen: Accept it again once "
                                           "the task folder can be written. ",
                                       Buttons::OK, " Not accepted");
}

// Runs a writing step unless it was done at an earlier Accept of the same
// score; a failure is reported. False when the step failed.
template <class Step>
bool Run_Step(bool& done, Services& services, const std::string& failure, Step step) {
    if (done) return true;
    done = step();
    if (!done) Report_Failure(services, failure);
    return done;
}

std::string Not_Written(const Program_State& state, const char* name) {
    return "Could not write " + Task_Result_File(state, name);
}

void Clear_Display(const Accept_Links& links) {
    if (links.map) links.map->Unload();
    if (links.window) links.window->Reset_Score_Display();
}

// The RACE hand-off. The leading sum it clears stays when the hand-off
// fails, so that accepting again sends the whole sum.
bool Hand_To_Race(Program_State& state, Services& services, const Accept_Links& links,
                  bool distance) {
    if (!links.race) return true;
    const double lead_sum = state.Current_Pilot.Leading.Lead_Sum;
    const bool sent = distance ? links.race->Send_Distance_Result(state, services)
                               : links.race->Send_Race_Result(state, services);
    if (!sent) state.Current_Pilot.Leading.Lead_Sum = lead_sum;
    return sent;
}

// Step 2: the result file and the RACE hand-off, in the task type's order.
bool Write_Race_Results(Program_State& state, Services& services, const Accept_Links& links,
                        Accept_Progress& progress) {
    const std::string race_failure = "Could not hand the result of pilot " +
                                     Format_Long(state.Current_Pilot.Pilot_Number) + " to RACE";
    auto race = [&](bool distance) {
        return Run_Step(progress.Race_Sent, services, race_failure,
                        [&] { return Hand_To_Race(state, services, links, distance); });
    };
    if (Is_Distance_Task(state.Task_Type))
        return race(true) &&
               Run_Step(progress.Result_Written, services, Not_Written(state, XC_Score_Name),
                        [&] { return Write_XC_Score(state); });

    if (!Run_Step(progress.Result_Written, services, Not_Written(state, GOAL_Score_Name),
                  [&] { return Write_GOAL_Score(state); }) ||
        !race(false))
        return false;
    // A score the operator has to look at again (a track segment refused):
    // noted in the problem log for task types other than the goal and
    // distance tasks.
    if (!state.Current_Pilot.Special_Score || Is_Set(state.Task_Type, 'G')) return true;
    return Run_Step(
        progress.Special_Score_Noted, services, Not_Written(state, Problem_Log_Name), [&] {
            return Write_Problem_Record(
                state, services, "Special Score " + Format_Double(state.Current_Pilot.Distance));
        });
}

} // namespace

std::string Accepted_Caption(const Pilot_State& pilot) {
    const std::string head = " Last Pilot scored was " + Format_Long(pilot.Pilot_Number);
    if (pilot.In_Goal) return head + " goal " + Format_General_Date(pilot.Goal_Date);
    return head + "  " + Format_Pattern(pilot.Distance, "#00.000");
}

std::string Problem_Pilot_Message(const Program_State& state) {
    return std::string("No Auto Redo Score for Problem Pilot ") + CRLF +
           Format_Long(state.Current_Pilot.Pilot_Number) + CRLF + state.Current_Pilot.Problem_Text +
           CRLF + " Score this pilot by hand. See  " + CRLF +
           Task_Result_File(state, Problem_Log_Name) + CRLF + " for details ";
}

Accept_End Accept_Score(Program_State& state, Services& services, const Accept_Links& links,
                        Accept_Progress& progress) {
    const Pilot_State key = Score_Key(state.Current_Pilot);
    if (!progress.Score || !(*progress.Score == key)) {
        progress = Accept_Progress{};
        progress.Score = key;
    }

    if (Find_Problem_Pilot(state)) {
        if (services.prompter) services.prompter->Message_Box(Problem_Pilot_Message(state));
        Clear_Display(links);
        progress = Accept_Progress{};
        return Accept_End::Problem_Pilot;
    }

    if (Is_Set(state.Use_Race, 'Y') && !Write_Race_Results(state, services, links, progress))
        return Accept_End::Not_Written;
    if (!Run_Step(progress.Pinfile_CSV_Written, services, Not_Written(state, Pinfile_CSV_Name),
                  [&] { return Write_Pinfile_CSV(state); }) ||
        !Run_Step(progress.Pinfile_GD_Written, services, Not_Written(state, Pinfile_GD_Name),
                  [&] { return Write_Pinfile_GD(state); }))
        return Accept_End::Not_Written;

    const Pilot_State& p = state.Current_Pilot;
    if (links.ozi)
        links.ozi->Add_Ozi_Pin(state,
                               Is_Set(state.Task_Type, 'G') ? p.Reference_Point : p.Furthest_Point);
    if (links.window) links.window->Set_Caption(Accepted_Caption(p));
    Clear_Display(links);
    progress = Accept_Progress{};
    return Accept_End::Accepted;
}

} // namespace qv
