// Pilot identification: an extra waypoint uploaded to a pilot's instrument
// carries the pilot's number and name, so a track downloaded later from it
// is tied to its pilot without asking. Every identification handed out is
// recorded in the competition's pilot ID log xref.csv, which also serves to
// look a pilot's name up by number.
#pragma once

#include "program_state.h"
#include "seams.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The identification waypoint's position is this reference position moved
// south and west by the digit sum of the pilot number, in whole degrees.
// Every PC scoring one competition must use the same values: they are
// fixed here and nowhere else.
struct Pilot_ID_Key {
    static constexpr double Reference_Latitude = 50.0;
    static constexpr double Reference_Longitude = 100.0;
    // Degrees, applied to latitude and longitude each on its own. Well below
    // the one degree between neighbouring digit sums, well above what an
    // instrument's storage of a position loses.
    static constexpr double Tolerance = 0.01;
};

// Asks for the pilot number and name, stores them in Current_Pilot and
// returns the identification waypoint for them. nullopt, with Current_Pilot
// unchanged, when the operator cancels or gives a number outside 1..32767
// (or keeps answering 0: see Max_Pilot_Number_Asks).
std::optional<Waypoint_Record> Create_Pilot_ID_Waypoint(Program_State& state,
                                                        const Services& services);

// The waypoint for Comp_ID and Current_Pilot, without asking anything.
Waypoint_Record Build_Pilot_ID_Waypoint(const Program_State& state);

// The sum of the five digits of the number written as five digits (0..45).
Integer Pilot_Number_Digit_Sum(Integer number);

// True when the downloaded waypoint is an identification waypoint of this
// competition; Current_Pilot's number and name are then set from it (a
// second one in the same download is reported and logged under source, and
// the last one wins). False changes nothing.
bool Read_Pilot_ID_Waypoint(Program_State& state, const Services& services,
                            const Waypoint_Record& waypoint, std::string_view source);

// The pilot number the waypoint carries (from its comment, else from its
// altitude), or -1 when its position does not match the number and the
// operator refuses it.
Integer Check_Pilot_ID_Waypoint(const Services& services, const Waypoint_Record& waypoint);

// Appends one record for the current pilot to xref.csv with one write.
// Failures are passed over.
void Write_Pilot_ID_Log(const Program_State& state, const Services& services,
                        std::string_view source);

// The name of the first record of xref.csv for the number, as stored; ""
// when there is none or the log cannot be read. Lines that are no record
// of the log are skipped.
std::string Lookup_Pilot_Name(const Program_State& state, Integer number);

} // namespace qv
