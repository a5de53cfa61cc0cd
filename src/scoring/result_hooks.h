// What Accept hands on to the rest of the program: the RACE result hand-off,
// the OziExplorer landing pin, and the scoring window's own display. Each is
// a small interface; the RACE interface, the file exports and the scoring
// window implement them, tests record the calls.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/types.h"

#include <string>

namespace qv {

// The RACE hand-off of an accepted pilot. Each sender reads the RACE
// settings again, looks the pilot up in RACE and leaves the RACE id in
// Current_Pilot.Race_Pilot_Id (below 0 when RACE does not know the pilot;
// then nothing is sent). Once the id is known it sends the result and
// appends the pilot's leading-coefficient record (Write_GAP2003_Score).
// Returns false when something it had to write could not be written; Accept
// then reports it, keeps the leading sum and hands the pilot over again when
// the operator accepts again. A pilot RACE does not know is no failure.
class Race_Hand_Off {
  public:
    virtual ~Race_Hand_Off() = default;
    // A goal-task pilot ("NYP", "DNF", "LO" or "GOAL").
    virtual bool Send_Race_Result(Program_State& state, Services& services) = 0;
    // An open-distance pilot ("LO", or "DNF" without a take-off).
    virtual bool Send_Distance_Result(Program_State& state, Services& services) = 0;
};

// Appends the current pilot's waypoint line at point to the task's
// oziPinfile.txt and sets Pilotdata_Directory from the task directory. A
// failure ends the call without a word.
class Ozi_Pin_File {
  public:
    virtual ~Ozi_Pin_File() = default;
    virtual void Add_Ozi_Pin(Program_State& state, const Lat_Lon& point) = 0;
};

// The scoring window ("Cylinder") as Accept and the batch runs change it.
class Score_Window {
  public:
    virtual ~Score_Window() = default;
    virtual void Set_Caption(const std::string& caption) = 0;
    // Clears the result list, hides the verdict boxes, resets Accept's
    // caption and the window's colours.
    virtual void Reset_Score_Display() = 0;
};

} // namespace qv
