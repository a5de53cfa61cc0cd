// The MLR GPS receiver's operations, one for each button of its window:
// the rapid track download handed to scoring, the waypoint list download
// with the pilot-identification waypoint, the identity test requests, and
// (mlr_upload.h) the turnpoint upload.
#pragma once

#include "logger_job.h"

#include <optional>
#include <string>

namespace qv {

inline constexpr Long Mlr_Default_Baud = 19200;

std::string Mlr_Track_File(const Program_State& state);
std::string Mlr_Waypoint_File(const Program_State& state);

// The track into Work_Directory\mlrtrk.csv (replaced).
pmlr::Track_Download Download_Mlr_Track(Logger_Job& job);

// The waypoint list into Work_Directory\mlrwpt.csv (replaced); with query
// on, each waypoint is tested for the pilot-identification waypoint, which
// sets the current pilot and the window's caption. Gives the outcome;
// nullopt when the waypoint file could not be written (said to the
// operator).
std::optional<pmlr::Outcome> Download_Mlr_Waypoints(Logger_Job& job, bool query);

// "Score a Pilot track": the track, then with a loaded task the waypoints
// for the pilot's identity and the pilot-file store. "Track only": the
// track and the store, no waypoints. A track transfer that breaks off is
// filed nowhere and said to the operator.
void Mlr_Score_Track(Logger_Job& job);
void Mlr_Track_Only(Logger_Job& job);

// "Request ID 1" / "Request ID 2": sends the request and reads (without
// showing) the six reply sentences.
void Mlr_Request_ID(Logger_Job& job, std::string_view command);

} // namespace qv
