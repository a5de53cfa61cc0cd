/*
 * Carries out the steps a scan takes around each fix, working on the Program_State and
 * Scan_Variables in its Scan_Context. Begin_Track_Scan must come first, because it clears the
 * fixes and the score the other steps build on. Read_Next_Fix then fills Current_Fix and the
 * segment flag, and the segment questions act on that flag while the time checks act on the fix.
 * Choose_Track saves and restores the whole pilot score through Score_Snapshot, so what a refused
 * segment added can be undone.
 */
#include "scan_steps.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "flight_measures.h"
#include "track_colours.h"

namespace qv {

namespace {

void Set_Landing(Program_State& state, const Track_Fix& fix) {
    Pilot_State& p = state.Current_Pilot;
    p.Landing_Point = Position_Of(fix);
    // Worked out from Landing_Point, so the point must be set first.
    p.Landing_DM = Lat_Lon_To_Deg_Min(p.Landing_Point);
    p.Landing_Time = fix.Fix_Time;
    p.Landing_Date = Seconds_To_Local_Date(fix.Fix_Time, state.Time_Zone);
}
} // namespace

bool Begin_Track_Scan(Scan_Context& ctx, Track_Reader& reader, const std::string& directory,
                      const std::string& file_name) {
    Program_State& s = ctx.state;
    ctx.analist.Clear();
    if (ctx.services.lstTask) ctx.services.lstTask->Clear();
    const bool readable = reader.Open(directory, file_name);
    s.Segment_Colour = Colour_Black;
    ctx.vars.Fix_Count = 0;
    s.Current_Fix = s.Previous_Fix = s.Second_Previous_Fix = Track_Fix{};
    Reset_Pilot_Score(s);
    // Taken after the reset, so the snapshot holds an empty score and nothing of the last pilot.
    ctx.vars.Score_Snapshot = s.Current_Pilot;
    if (readable) ctx.map.Show();
    return readable;
}

void Update_Closest_Approach(Program_State& state, Integer current_row, Integer target_row,
                             Distance_Memo* memo) {
    const auto i = static_cast<size_t>(current_row), k = static_cast<size_t>(target_row);
    Pilot_State& p = state.Current_Pilot;
    // A negative row turns into a huge size_t in the casts, so this one test rejects rows below 0
    // as well as rows past the end.
    if (i >= p.Closest_Distance.size() || k >= p.Closest_Distance.size()) return;
    const Task_Point& row = state.Task_Row_Table[k];
    const Lat_Lon at = Position_Of(state.Current_Fix);
    double d = memo ? memo->Distance(at, row.Position) : Get_Distance(at, row.Position);
    // Every fix inside the cylinder counts as being on its edge: 0.3 km from the centre of a 0.4
    // km radius gives 0.4. As only a smaller distance is kept, the first fix inside stays the
    // closest one.
    if (d < row.Radius) d = row.Radius;
    // Entry current_row alone decides. Entry target_row is overwritten with the same values
    // without a comparison of its own; when both rows are the same it is simply one entry.
    if (d < p.Closest_Distance[i]) {
        p.Closest_Distance[i] = d;
        p.Closest_To_Target = d;
        p.Closest_Fix[i] = at;
        p.Closest_Distance[k] = d;
        p.Closest_Fix[k] = at;
    }
}

Segment_Choice Choose_Track(Scan_Context& ctx) {
    Scan_Variables& v = ctx.vars;
    Program_State& s = ctx.state;
    if (v.Segment_Flag != 1) return Segment_Choice::Carry_On;
    ++v.Segment_Count;
    // At the very first fix no segment has ended yet, so it is counted but there is nothing to ask
    // about.
    if (v.Fix_Count == 0) return Segment_Choice::Carry_On;
    const Answer a =
        ctx.services.prompter->Message_Box("Use this track ?", Buttons::Yes_No, " Use it?");
    if (a != Answer::Yes) {
        // With no segment accepted there is no earlier score to go back to, so the score is
        // emptied and the scan may begin again with the new segment.
        if (v.First_Used_Segment == 0) {
            s.Segment_Colour = Colour_Black;
            Reset_Pilot_Score(s);
            v.Score_Snapshot = s.Current_Pilot;
            return Segment_Choice::Start_Afresh;
        }
        // Puts back the whole pilot state, dropping what the refused segment scored. Special_Score
        // has to be set afterwards, or this copy would overwrite it.
        s.Current_Pilot = v.Score_Snapshot;
        s.Current_Pilot.Special_Score = True_Flag;
        return Segment_Choice::Stop;
    }
    Pilot_State& p = s.Current_Pilot;
    if (v.First_Used_Segment == 0) {
        v.First_Used_Segment = v.Segment_Count;
        p.First_Track = v.Segment_Count;
    }
    p.Last_Track = v.Segment_Count;
    // Current_Fix may already belong to the next segment, so the landing is taken from the fix
    // before it. It goes in before the snapshot so that a later refusal brings this landing back
    // too.
    Set_Landing(s, s.Previous_Fix);
    v.Score_Snapshot = p;
    return Segment_Choice::Carry_On;
}

void Check_Back_At_Takeoff(Scan_Context& ctx) {
    Scan_Variables& v = ctx.vars;
    const Program_State& s = ctx.state;
    if (v.Segment_Flag != 1) return;
    ++v.Segment_Count;
    // A pilot exactly on the take-off radius is not counted as back, since the comparison is
    // strict. The distance is only worked out once SS_State is 0 or more.
    if (s.Current_Pilot.SS_State >= 0 &&
        Get_Distance(Position_Of(s.Current_Fix), s.Takeoff_Point.Position) <
            s.Takeoff_Point.Radius) {
        const Answer a = ctx.services.prompter->Message_Box(
            "Pilot back at takeoff after crossing SS ?\r\n Yes = Problem \r\n No = no problem ",
            Buttons::Yes_No);
        // The host may be null; a Yes then opens no window and the scan goes on as after a No.
        if (a == Answer::Yes && ctx.services.host) ctx.services.host->Show_Window("AddaProblem");
    }
}

bool Check_Cut_Off(Scan_Context& ctx) {
    Program_State& s = ctx.state;
    const Track_Fix& fix = s.Current_Fix;
    // A fix exactly at the cut-off second still counts: with a cut-off of 50000, 50000 passes and
    // 50001 is stopped or asked about.
    if (fix.Fix_Time <= s.Cut_Off_Time_Seconds) return false;
    const std::string cut_off_date = Date_Text(s, s.Cut_Off_Time_Seconds);
    ctx.analist.Add(" Still airborne? At " + Date_Text(s, fix.Fix_Time));
    ctx.analist.Add(" Speed " + Format_Double(fix.Speed));
    ctx.analist.Add(" GPS Seconds " + Format_Long(fix.Fix_Time));
    ctx.analist.Add(" after " + cut_off_date);
    ctx.analist.Add(" after " + Format_Long(s.Cut_Off_Time_Seconds));
    ctx.map.Draw_Line(To_Map_Point(s.Takeoff_Point.Position), To_Map_Point(Position_Of(fix)),
                      Colour_Black);
    // Stands unless AUTO_SCORE is "N", so without the question the scan stops.
    Answer a = Answer::Yes;
    if (Is_Set(s.Auto_Score, 'N')) {
        a = ctx.services.prompter->Message_Box(
            " Trackpoint at or past Cut_Off Time.\r\n Cut off  Time " + cut_off_date +
                "\r\n GPSTIME stamp is " + Format_Long(fix.Fix_Time) + "\r\n GPS Time " +
                Format_Long(s.Cut_Off_Time_Seconds) +
                "\r\n Scoring pilot up to here\r\n Yes = Stop , No = Carry on",
            Buttons::Yes_No, " Cut OFF ?");
    }
    // Nothing records a No, so the next fix past the cut-off adds its lines and asks again.
    if (a != Answer::Yes) return false;
    s.Current_Pilot.Stopped_At_Cut_Off = True_Flag;
    s.Current_Pilot.Cut_Off_Fix = fix;
    s.Segment_Colour = Colour_Red;
    return true;
}

bool Check_Stop_Flying(Scan_Context& ctx) {
    Program_State& s = ctx.state;
    const Track_Fix& fix = s.Current_Fix;
    if (fix.Fix_Time <= s.Stop_Flying_Seconds) return false;
    const std::string speed = Format_Double(fix.Speed);
    ctx.analist.Add(" Still airborne ? at " + Date_Text(s, fix.Fix_Time));
    ctx.analist.Add(" Speed " + speed);
    // Stored before the question, so it is kept after Yes as well; each later fix past the time
    // replaces it.
    s.Current_Pilot.Stop_Flying_Fix = fix;
    const Answer a = ctx.services.prompter->Message_Box(
        "Airborne after STOP Flying, feet on ground \n\r Speed " + speed +
            "\n\r Yes - carry on / No - Score Pilot up to here / Cancel - Zero Score ",
        Buttons::Yes_No_Cancel, " Stopped?");
    if (a == Answer::Yes) {
        s.Segment_Colour = Colour_Red;
        return false;
    }
    if (a != Answer::No) {
        // Cancel: a zero score, which still tells where the pilot was.
        Reset_Pilot_Score(s);
        s.Current_Pilot.Stop_Flying_Fix = fix;
    }
    // Set after the possible reset so that a zero score carries the flag too.
    s.Current_Pilot.Stopped_At_Stop_Flying = True_Flag;
    return true;
}

void Draw_Track_Segment(Scan_Context& ctx) {
    const Program_State& s = ctx.state;
    ctx.map.Draw_Line(To_Map_Point(Position_Of(s.Previous_Fix)),
                      To_Map_Point(Position_Of(s.Current_Fix)), s.Segment_Colour);
}

void Land_At_Current_Fix(Program_State& state) {
    Set_Landing(state, state.Current_Fix);
}

bool Read_Next_Fix(Scan_Context& ctx, Track_Reader& reader) {
    Track_Line line;
    // The line is read into a local first, so a corrupt one leaves Current_Fix and the segment
    // flag as they were.
    if (!reader.Read(line)) {
        ctx.services.prompter->Message_Box(" Track data file corrupted ? ");
        return false;
    }
    Program_State& s = ctx.state;
    // Current_Fix is overwritten in place. The caller must have moved the old fix to Previous_Fix
    // beforehand, except at the first fix, and Speed is not set from the line.
    Track_Fix& fix = s.Current_Fix;
    fix.Lat = line.Lat;
    fix.Lon = line.Lon;
    fix.Fix_Time = line.Fix_Time;
    fix.Altitude = line.Altitude;
    ctx.vars.Segment_Flag = static_cast<Integer>(line.New_Segment);
    // The first fix is its own previous fix: its speed and climb are 0.
    if (ctx.vars.Fix_Count == 0) s.Previous_Fix = s.Second_Previous_Fix = fix;
    return true;
}

} // namespace qv
