/*
 * Scores the listed track files one after another and passes each result to Accept_Score, either
 * after a pause or on the operator's Yes. Selecting, scoring and accepting must follow in that
 * order, because they share state.Current_Pilot. Cancel and a failed write return before the map
 * is unloaded at the loop's end, so that file's result stays in view.
 */
#include "batch.h"

#include "core/numbers.h"
#include "core/text.h"
#include "scan_context.h"
#include "score_file.h"

namespace qv {

namespace {

// The loop's scoring of file i; false when nothing was scored.
bool Score_File(Batch_Method method, Batch_Run& run, int i) {
    if (method == Batch_Method::Goal || method == Batch_Method::Open) {
        run.window.Reset_Score_Display();
        return run.window.Score_Selected(method);
    }
    // The old methods take the number from the file name alone.
    Pilot_State& p = run.state.Current_Pilot;
    // Replaces whatever number Select_File left in Current_Pilot; the name is blanked with it, so
    // number and name cannot belong to different pilots.
    p.Pilot_Number = Pilot_Number_From_File(run.window.File_Name(i));
    p.Pilot_Name = Fixed("", 20);
    if (run.services.lstTask) run.services.lstTask->Add(Format_Long(p.Pilot_Number));
    return run.window.Score_Selected(method);
}

} // namespace

void Pause_Score_Display(const Program_State& state, Services& services) {
    if (services.clock) services.clock->Pause(state.Pause_Time);
}

Batch_End Run_Batch(Batch_Method method, Batch_Run run) {
    // run is a copy, so the caller's links stay as they were; progress is a reference, so steps
    // done here are still known to the window afterwards.
    if (!run.links.window) run.links.window = &run.window;
    const int count = run.window.File_Count();
    if (count <= 0) return Batch_End::Finished;
    if (method == Batch_Method::Fixed_Order)
        run.window.Set_Caption(" Pilot csv files count " + Format_Long(count));

    const auto accept = [&] {
        return Accept_Score(run.state, run.services, run.links, run.progress);
    };
    for (int i = 0; i < count; ++i) {
        run.window.Select_File(i);
        if (Score_File(method, run, i)) {
            if (!Is_Set(run.state.Auto_Score, 'N')) {
                run.window.Show_Result();
                Pause_Score_Display(run.state, run.services);
                // Only Not_Written ends the run. For Problem_Pilot, Accept_Score has already shown
                // its message and cleared the display, so the loop goes on.
                if (accept() == Accept_End::Not_Written) return Batch_End::Accept_Failed;
                if (method == Batch_Method::Goal && run.state.Current_Pilot.Race_Pilot_Id < 0 &&
                    run.services.prompter->Message_Box(" Carry on using the Auto Mode ?",
                                                       Buttons::Yes_No, " Carry on?") == Answer::No)
                    return Batch_End::Stopped;
            } else {
                const Answer answer = run.services.prompter->Message_Box(
                    " Accept the Score?", Buttons::Yes_No_Cancel,
                    method == Batch_Method::Any_Order ? "Accept?" : "Accept ?");
                if (answer == Answer::Cancel) return Batch_End::Cancelled;
                if (answer == Answer::Yes && accept() == Accept_End::Not_Written)
                    return Batch_End::Accept_Failed;
            }
        }
        if (run.links.map) run.links.map->Unload();
    }
    return Batch_End::Finished;
}

} // namespace qv
