// What every instrument's pilot-ID upload shares around its own sentence:
// the question after a turnpoint upload, and the two log records of an
// identification waypoint that went out. The waypoint itself comes from
// Create_Pilot_ID_Waypoint (core/pilot_id.h).
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Asked with Yes and No once a turnpoint upload has ended.
constexpr std::string_view Add_Pilot_ID_Question = " Add a Pilot ID Waypoint now?";

// The activity log's CREATE_PILOTID record with upload_source and the pilot
// ID log's record with log_source, for the current pilot. Only for a
// waypoint that was sent: a failed upload leaves no record claiming it.
void Log_Pilot_ID_Upload(const Program_State& state, const Services& services,
                         std::string_view upload_source, std::string_view log_source);

// The box for a turnpoint that an upload must not send because it could
// pass for a pilot's identity: its ident as read from the turnpoint file
// (before any cut) is "PILOTID", its six-character name is the competition
// id, or it begins with "-". nullopt for a turnpoint that may go.
std::optional<std::string> Pilot_ID_Lookalike_Box(std::string_view ident_as_read,
                                                  std::string_view comp_id,
                                                  std::string_view turnpoint_file);

} // namespace qv
