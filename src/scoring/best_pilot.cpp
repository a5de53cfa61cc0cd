/*
 * Keeps the task's leading pilot in step between five Best_Pilot variables in the state and a
 * one-record file. Starting afresh and updating change the variables and then write the whole
 * record; reading fills them field by field. An update takes the lock, reads the file, compares
 * Current_Pilot with it, writes on a change and drops the lock.
 */
#include "best_pilot.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/text.h"

#include <optional>
#include <vector>

namespace qv {

namespace {

// The five fields in order, each into its variable; false at the first that
// is missing or does not read.
bool Read_Best_Fields(Program_State& state, const std::vector<Record_Field>& f) {
    const auto in_goal = f.size() > 0 ? f[0].Truth() : std::nullopt;
    if (!in_goal) return false;
    state.Best_Pilot_In_Goal = To_Flag(*in_goal);
    const auto goal_time = f.size() > 1 ? f[1].Date() : std::nullopt;
    if (!goal_time) return false;
    state.Best_Pilot_Goal_Time = *goal_time;
    const auto distance = f.size() > 2 ? f[2].Strict() : std::nullopt;
    if (!distance) return false;
    state.Best_Pilot_Distance = *distance;
    const auto number = f.size() > 3 ? f[3].Strict() : std::nullopt;
    // The number is read as a double first; one that To_Integer refuses fails the record here,
    // with goal flag, time and distance already stored.
    const auto whole = number ? To_Integer(*number) : std::nullopt;
    if (!whole) return false;
    state.Best_Pilot_Number = *whole;
    if (f.size() < 5) return false;
    state.Best_Pilot_Name = Fixed(f[4].Text, 20);
    return true;
}

} // namespace

std::string Best_Pilot_File(const Program_State& state) {
    return Resolve(state.Task_Directory, "bestpilot.csv");
}

void Init_Best_Pilot(Program_State& state, Services& services) {
    state.Best_Pilot_In_Goal = False_Flag;
    // 86400 seconds is one day. While nobody is in goal Update_Best_Pilot does not compare this
    // time, so the first pilot in goal replaces it whatever his own time is.
    state.Best_Pilot_Goal_Time = Add_Seconds(services.clock->Now(), 86400);
    state.Best_Pilot_Distance = 0.0;
    state.Best_Pilot_Number = 0;
    state.Best_Pilot_Name = Fixed("notset", 20);
    Write_Best_Pilot(state);
}

bool Write_Best_Pilot(const Program_State& state) {
    Record_Writer record;
    record.Truth(state.Best_Pilot_In_Goal != False_Flag);
    // A date at midnight is written without its time of day.
    if (Seconds_Of_Day(state.Best_Pilot_Goal_Time) == 0)
        record.Raw("#" + Format_Date_Time(state.Best_Pilot_Goal_Time, "yyyy-mm-dd") + "#");
    else
        record.Date(state.Best_Pilot_Goal_Time);
    record.Number(state.Best_Pilot_Distance)
        .Whole(state.Best_Pilot_Number)
        .Text(Fixed(state.Best_Pilot_Name, 20));
    return Write_File_Atomic(Best_Pilot_File(state), record.Line());
}

std::string Best_Pilot_Lock(const Program_State& state) {
    return Best_Pilot_File(state) + ".lock";
}

void Read_Best_Pilot(Program_State& state) {
    const auto lines = Read_Lines(Best_Pilot_File(state));
    // A missing or empty file gives no fields, so reading fails at the first one: only the name is
    // blanked and the other four variables keep their values.
    const auto f =
        lines && !lines->empty() ? Read_Record(lines->front()) : std::vector<Record_Field>{};
    if (!Read_Best_Fields(state, f)) state.Best_Pilot_Name = Fixed("", 20);
}

void Update_Best_Pilot(Program_State& state, Services& services) {
    const bool shared_folder = !state.Task_Directory.empty() && Is_Directory(state.Task_Directory);
    const std::string lock = Best_Pilot_Lock(state);
    const bool locked = shared_folder && Take_Lock_File(lock, services.clock);
    // Without the lock another PC is rewriting the file: leave it to him.
    if (shared_folder && !locked) return;

    // Read again under the lock, so that the comparison is with what another PC may have written
    // and not with older values in memory.
    Read_Best_Pilot(state);
    const Pilot_State& p = state.Current_Pilot;
    bool changed = false;
    if (state.Best_Pilot_In_Goal) {
        // Once someone is in goal only an earlier goal time counts, whatever the distance: against
        // 14:05:00, a pilot at 14:04:59 takes over and one at 14:05:00 does not.
        changed = p.In_Goal && p.Goal_Date < state.Best_Pilot_Goal_Time;
    } else if (p.In_Goal) {
        changed = true;
        state.Best_Pilot_In_Goal = True_Flag;
        state.Best_Pilot_Distance = p.Distance;
    } else if (p.Distance > state.Best_Pilot_Distance) {
        changed = true;
        state.Best_Pilot_Distance = p.Distance;
    }
    if (changed) {
        // A change on distance alone leaves the goal time as it was read.
        if (p.In_Goal) state.Best_Pilot_Goal_Time = p.Goal_Date;
        state.Best_Pilot_Number = p.Pilot_Number;
        state.Best_Pilot_Name = Fixed(p.Pilot_Name, 20);
        Write_Best_Pilot(state);
    }
    // Released only after the write, and only if this call took it.
    if (locked) Remove_File(lock);
}

} // namespace qv
