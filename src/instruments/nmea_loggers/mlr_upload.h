// Waypoints into an MLR receiver as NMEA 0183 "$GPWPL" sentences at 4800
// baud: the competition's turnpoints, then (when the operator wants it)
// the pilot-identification waypoint.
#pragma once

#include "logger_job.h"

#include <string>

namespace qv {

// "$GPWPL,4530.000,N,00615.000,E,<name 6>0<comment 40>*": the sentence up
// to and including its "*" (its checksum: Compute_Nmea_Checksum).
std::string Gpwpl_Text(const Waypoint_Record& wp);
// Shows the sentence in the status label, sends it with its checksum and
// CR LF, and pauses half a second (the receiver stores it meanwhile).
void Send_Gpwpl_Waypoint(Logger_Job& job, const Waypoint_Record& wp);
// Asks for the pilot, sends the identification waypoint and logs it
// ("CREATE_PILOTID", "MLR"); nothing when the operator gives no pilot.
void Send_Pilot_Id_Waypoint(Logger_Job& job);

// "Waypoint Upload": every turnpoint but those that could pass for a
// pilot's identity ("PILOTID", Comp_ID, names starting with "-"), each said
// to the operator, then the offer of the identification waypoint.
void Mlr_Upload_Waypoints(Logger_Job& job);
// "Pilot ID into MLR".
void Mlr_Send_Pilot_ID(Logger_Job& job);

} // namespace qv
