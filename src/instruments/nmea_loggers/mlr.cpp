/*
 * Runs the MLR window's downloads by pairing a transfer over job.link with a work file in the work
 * directory. Each download empties its file first, so a failure later on cannot leave old data to
 * be taken for new. Track_To_Store joins the steps: it blanks the current pilot, fetches and keeps
 * the track, and with a loaded task goes on to the waypoints and the pilot-file store. Program
 * state is touched inside Gui_Call, and the values needed later are copied to locals there.
 */
#include "mlr.h"

#include "logit.h"
#include "work_files.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/text.h"
#include "core/track_file.h"
#include "instruments/serial/serial_job.h"

namespace qv {

std::string Mlr_Track_File(const Program_State& state) {
    return Resolve(state.Work_Directory, "mlrtrk.csv");
}

std::string Mlr_Waypoint_File(const Program_State& state) {
    return Resolve(state.Work_Directory, "mlrwpt.csv");
}

pmlr::Track_Download Download_Mlr_Track(Logger_Job& job) {
    std::string path;
    Integer time_zone = 0;
    Gui_Call([&] {
        path = Mlr_Track_File(job.state);
        time_zone = job.state.Time_Zone;
    });
    job.link.Status("Using " + path);
    pmlr::Track_Download d;
    // No earlier pilot's track stays under this download's name, and a
    // folder that takes no file is said before the receiver is asked.
    Work_Files files;
    if (!files.Write(path, "")) {
        Tell_Operator(job, Work_File_Failure_Message("MLR", files), "MLR");
        d.Result = pmlr::Outcome::No_Port;
        return d;
    }
    return job.link.Download_Pmlr_Track(job.settings.Baud, time_zone);
}

// The waypoints are gathered in memory and written in one go at the end, so a transfer that breaks
// off still leaves the entries received up to then in the file. The outcome tells the caller which
// it was; nullopt speaks only of the file.
std::optional<pmlr::Outcome> Download_Mlr_Waypoints(Logger_Job& job, bool query) {
    std::string path;
    Gui_Call([&] { path = Mlr_Waypoint_File(job.state); });
    Work_Files files;
    if (!files.Write(path, "")) {
        Tell_Operator(job, Work_File_Failure_Message("MLR", files), "MLR");
        return std::nullopt;
    }
    const pmlr::Waypoint_Download d = job.link.Download_Pmlr_Waypoints(job.settings.Baud);
    std::string text;
    for (const Waypoint_Record& wp : d.Waypoints) {
        text += Format_Waypoint_Line(wp);
        if (!query) continue;
        std::string found;
        Gui_Call([&] {
            // The test and the reading of Current_Pilot share one Gui_Call, so the name shown
            // belongs to the waypoint just tested. The loop goes on after a find, and later
            // waypoints are tested too.
            if (!Read_Pilot_ID_Waypoint(job.state, job.gui, wp, "MLR")) return;
            const Pilot_State& p = job.state.Current_Pilot;
            found = "Found Pilot " + Format_Long(p.Pilot_Number) + " " + Fixed(p.Pilot_Name, 20);
        });
        if (found.empty()) continue;
        job.list.Add(found);
        if (job.caption) job.caption(found);
    }
    if (!files.Write(path, text)) {
        Tell_Operator(job, Work_File_Failure_Message("MLR", files), "MLR");
        return std::nullopt;
    }
    return d.Result;
}

namespace {

// The track, and with a loaded task the pilot-file store; query also
// downloads the waypoints for the pilot's identity first.
void Track_To_Store(Logger_Job& job, bool query) {
    Gui_Call([&] {
        // Number 0 and twenty blanks replace the last pilot before anything is received; otherwise
        // a track without an identification waypoint would be filed under that pilot.
        job.state.Current_Pilot.Pilot_Number = 0;
        job.state.Current_Pilot.Pilot_Name = std::string(20, ' ');
    });
    const pmlr::Track_Download d = Download_Mlr_Track(job);
    std::string path;
    bool task_loaded = false;
    Gui_Call([&] {
        path = Mlr_Track_File(job.state);
        task_loaded = job.state.Task_Loaded;
    });
    if (!Keep_Pmlr_Track(job, "MLR", path, d)) return;
    if (!task_loaded) return;
    // The pilot's identity comes from the waypoint list: a list that could
    // not be kept files nothing either.
    if (query && !Download_Mlr_Waypoints(job, true)) return;
    // Reached with query on whenever the waypoint file was written, even after an incomplete
    // waypoint transfer, because the test above asks only whether there is an outcome, not which.
    Gui_Call([&] { Store_Pilot_Files(job.state, job.gui, "MLR_DOWNLOAD", path, d.Fixes, ""); });
}

} // namespace

void Mlr_Score_Track(Logger_Job& job) {
    Track_To_Store(job, true);
}

void Mlr_Track_Only(Logger_Job& job) {
    Track_To_Store(job, false);
}

// Reading stops at the first sentence that fails, so a silent receiver costs one timeout and not
// six. The end command goes out in either case.
void Mlr_Request_ID(Logger_Job& job, std::string_view command) {
    job.link.Close_Logger_Port();
    if (job.link.Open_Logger_Port(4800)) {
        job.link.Send(command);
        for (int i = 0; i < 6; ++i)
            if (!job.link.Read_Nmea_Sentence(true)) break;
        job.link.Send(pmlr::End_Command);
    }
    job.link.Close_Logger_Port();
}

} // namespace qv
