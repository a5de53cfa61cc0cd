/*
 * Turns the state a scan left in the pilot into a scored distance and a display of verdict boxes,
 * text lines and map marks. Show_Cyl3_Score walks the task rows in order, gives each to the scorer
 * for its kind, and stops at the first row missed or at the goal. The scorers add whole or partial
 * legs to the pilot's distance and leave the point the closing map line starts from. They are tied
 * together by Last_Accepted_Time: a turnpoint or goal counts only when reached later than the
 * take-off or turnpoint accepted before it.
 */
#include "result_walk.h"

#include "core/date_time.h"
#include "core/geodesy.h"
#include "core/numbers.h"
#include "core/time_base.h"
#include "flight_measures.h"
#include "scan_context.h"

#include <cstdint>

namespace qv {

namespace {

constexpr Single Check_Step = 300.0f;
constexpr Single Check_Top_Start = 4680.0f;
constexpr double Marker_Circle_Km = 0.04;

bool Is(Flag f) {
    return f != False_Flag;
}

std::string Number_Text(Integer n) {
    return std::to_string(n);
}

// A per-point array entry; rows never go beyond 9, but a wrong index must
// not read outside the table.
template <class T> T& At(Point_Array<T>& a, int i) {
    // Index -1 gives entry 0 and index 12 gives entry 9. Callers that ask for i + 1 from row 9
    // therefore get row 9 again.
    return a[static_cast<size_t>(i < 0 ? 0 : i > 9 ? 9 : i)];
}
template <class T> const T& At(const Point_Array<T>& a, int i) {
    return a[static_cast<size_t>(i < 0 ? 0 : i > 9 ? 9 : i)];
}

// The number n counts turnpoints for the operator, while row is the index in the task table; with
// a take-off and a start ahead of it, the first turnpoint has n 1 and row 2.
void Mark_Turnpoint_Check(Walk_Display& display, Integer n, Integer row, int state) {
    Verdict_Box& box = Place_Check_Box(display, Verdict_Kind::Turnpoint, n, row);
    box.Ticked = state == 1;
    if (state == 0) {
        box.Colour = Walk_Red;
        box.Caption = "Missed TP" + Number_Text(n);
    } else {
        box.Colour = Walk_Green;
        box.Caption = " TP " + Number_Text(n) + " accepted";
    }
}

// Adds what is left of a leg after the closest approach; never negative.
void Add_Partial_Leg(Pilot_State& pilot, double leg, double closest) {
    // With a leg of 12 and a closest approach of 5 the pilot gains 7. With a closest approach of
    // 15 the difference is -3 and he gains nothing, so a miss cannot take away distance already
    // earned.
    double partial = leg - closest;
    if (partial < 0) partial = 0;
    pilot.Distance += partial;
}

void Draw_Closest_Line_To_Next_TP(const Program_State& state, Walk_Display& display) {
    const Pilot_State& pilot = state.Current_Pilot;
    // During the walk only a missed turnpoint sets Target_Index; after another kind of miss the
    // line runs to the row the index already named.
    if (Is(pilot.In_Goal)) return;
    Add_Mark(display, Map_Mark::Shape::Solid_Circle, pilot.Reference_Point, {}, Walk_Cyan,
             Marker_Circle_Km);
    Add_Mark(display, Map_Mark::Shape::Xor_Line, pilot.Reference_Point,
             At(state.Task_Row_Table, pilot.Target_Index).Position, Walk_Cyan);
}

void Draw_Min_Max_Markers(const Program_State& state, Walk_Display& display) {
    const Pilot_State& pilot = state.Current_Pilot;
    auto text = [&](const Lat_Lon& at, const char* t) {
        Add_Mark(display, Map_Mark::Shape::Text, at, {}, Walk_Black).Text = t;
    };
    // An altitude or lift of zero, or a sink that is not negative, counts as nothing recorded and
    // gets no mark.
    if (pilot.Max_Altitude > 0) text(pilot.Max_Altitude_Point, "^^");
    if (pilot.Max_Lift > 0) text(pilot.Max_Lift_Point, "/");
    if (pilot.Min_Altitude > 0) text(pilot.Min_Altitude_Point, "--");
    if (pilot.Max_Sink < 0) text(pilot.Max_Sink_Point, "\\");
}

// The goal caption of the task map: goal time, start time and the time
// between them. Without a start row no start time was recorded, so the
// caption then ends after the goal time.
std::string Goal_Caption(const Program_State& state) {
    const Pilot_State& pilot = state.Current_Pilot;
    std::string caption = " Pilot " + Number_Text(pilot.Pilot_Number) + " got to Goal at" +
                          Format_Date_Time(pilot.Goal_Date, "hh:nn:ss");
    if (!Is(state.SS_Used)) return caption;
    // Both times are widened to 64 bits before the subtraction so that it cannot overflow. An
    // elapsed time of 3725 seconds prints as "1 2 5": hours, minutes and seconds without leading
    // zeros.
    const int64_t elapsed =
        static_cast<int64_t>(pilot.Goal_Time) - static_cast<int64_t>(pilot.SS_Crossing_Time);
    caption += " crossed SS " +
               Format_Date_Time(Seconds_To_Local_Date(pilot.SS_Crossing_Time, state.Time_Zone),
                                "hh:nn:ss") +
               " " + std::to_string(elapsed / 3600) + " " + std::to_string((elapsed / 60) % 60) +
               " " + std::to_string(elapsed % 60);
    return caption;
}

} // namespace

Map_Mark& Add_Mark(Walk_Display& display, Map_Mark::Shape kind, const Lat_Lon& from,
                   const Lat_Lon& to, Long colour, double radius_km) {
    Map_Mark m;
    m.Kind = kind;
    m.From = from;
    m.To = to;
    m.Colour = colour;
    m.Radius_Km = radius_km;
    display.Marks.push_back(m);
    // Callers finish the returned mark at once, before adding another, so they do not depend on
    // the reference once the list grows.
    return display.Marks.back();
}

// Gives the first match, or null when there is none. Turnpoint boxes carry numbers from 1 up; the
// other kinds are placed with number 0.
Verdict_Box* Walk_Display::Find(Verdict_Kind kind, Integer number) {
    for (auto& box : Boxes)
        if (box.Kind == kind && box.Number == number) return &box;
    return nullptr;
}

// The marker overrules the label. A row labelled "TP1" with the marker "ES" is walked as the goal,
// and so ends the walk, unless ES_Is_Goal is 'N'; then it is "ES" and is passed over. A kind the
// walk does not know is scored as a turnpoint.
std::string Walk_Row_Kind(const Program_State& state, const Task_Point& row) {
    std::string kind = row.Label.substr(0, 2);
    if (row.Marker == "SS") kind = "SS";
    if (row.Marker == "ES") kind = Is_Set(state.ES_Is_Goal, 'N') ? "ES" : "GO";
    return kind;
}

// Last_Accepted_Time is not touched here; Show_Cyl3_Score sets it itself before the walk.
void Reset_Score_Display(Walk_Display& display) {
    display.Lines.clear();
    display.Boxes.clear();
    display.Marks.clear();
    display.Map_Caption.clear();
    display.Ceiling_Caption.clear();
    display.Speed_Caption.clear();
    display.Window_Caption.reset();
    display.Window_Back_Colour = Button_Face_Colour;
    display.Check_Top = Check_Top_Start;
    display.Turnpoint_Counter = 0;
}

Verdict_Box& Place_Check_Box(Walk_Display& display, Verdict_Kind kind, Integer number,
                             Integer row) {
    // The kind's numeric value is the index into this table, so the names must stay in the order
    // of the Verdict_Kind values.
    static const char* const controls[] = {"tocheck", "sscheck", "tpcheck", "goalcheck",
                                           "goaltimecheck"};
    Verdict_Box box;
    box.Kind = kind;
    box.Control = controls[static_cast<int>(kind)];
    box.Number = number;
    box.Row = row;
    box.Top = display.Check_Top;
    box.Visible = true;
    // Boxes stack downwards: after a reset the first stands at 4680, the second at 4980, the third
    // at 5280.
    display.Check_Top += Check_Step;
    display.Boxes.push_back(box);
    return display.Boxes.back();
}

void Ask_Race_For_Pilot(const Program_State& state, Race_Pilot_Data* race) {
    if (race && Is_Set(state.Use_Race, 'Y') && Is_Set(state.Use_Race_XML_Or_DB, 'D'))
        race->Show_Pilot_Data(state.Current_Pilot.Pilot_Number);
}

void Show_Flag_Labels(const Program_State& state, Walk_Display& display) {
    const Pilot_State& pilot = state.Current_Pilot;
    display.Ceiling_Caption = Is(pilot.Above_Ceiling) ? "Ceiling?" : "";
    display.Speed_Caption.clear();
    if (Is(pilot.Too_Fast)) display.Speed_Caption += " Too Fast? ";
    if (Is(pilot.Too_Slow)) display.Speed_Caption += " Too Slow? ";
}

void Draw_Furthest_Point(const Program_State& state, Walk_Display& display) {
    const Pilot_State& pilot = state.Current_Pilot;
    Add_Mark(display, Map_Mark::Shape::Solid_Circle, pilot.Furthest_Point, {}, Walk_Red,
             Marker_Circle_Km);
    Add_Mark(display, Map_Mark::Shape::Line, pilot.Furthest_Point,
             At(state.Task_Row_Table, pilot.Last_Turnpoint_Index).Position, Walk_Cyan);
}

bool Score_Takeoff_Row(Program_State& state, Walk_Display& display, Integer i, const Task_Point&) {
    Pilot_State& pilot = state.Current_Pilot;
    Verdict_Box& box = Place_Check_Box(display, Verdict_Kind::Takeoff, 0, i);
    if (Is(pilot.Takeoff_Ok)) {
        display.Lines.push_back(" Took off " + Date_Text(pilot.Takeoff_Date));
        // The turnpoint and goal rows that follow must be reached after this time.
        display.Last_Accepted_Time = pilot.Takeoff_Time;
        box.Ticked = true;
        box.Colour = Walk_Green;
        box.Caption = "TO Accepted";
        return true;
    }
    display.Lines.push_back(" Not in Take Off area ");
    box.Ticked = false;
    box.Colour = Walk_Red;
    box.Caption = "TO Invalid";
    return false;
}

bool Score_Start_Row(Program_State& state, Walk_Display& display, Integer i,
                     const Task_Point& row) {
    Pilot_State& pilot = state.Current_Pilot;
    Verdict_Box& box = Place_Check_Box(display, Verdict_Kind::Start, 0, i);
    if (pilot.SS_State >= 0) {
        display.Lines.push_back(" START of Speed Section OK at ");
        display.Lines.push_back(Date_Text(state, pilot.SS_Crossing_Time));
        if (Is(pilot.SS_Defaulted)) display.Lines.push_back(" SS time set to default");
        box.Ticked = true;
        box.Colour = Walk_Green;
        box.Caption = "SS OK";
        Add_Mark(display, Map_Mark::Shape::Point_Marker, pilot.SS_Crossing_Point, {}, Walk_White,
                 0.02);
        Add_Mark(display, Map_Mark::Shape::Line, row.Position, pilot.SS_Crossing_Point, Walk_White);
        // An accepted start adds no distance. It moves the reference point on to the closest fix
        // for the next row, which stands until a later row sets its own.
        pilot.Reference_Point = At(pilot.Closest_Fix, i + 1);
        pilot.Closest_To_Target = At(pilot.Closest_Distance, i + 1);
        return true;
    }
    box.Ticked = false;
    box.Colour = Walk_Red;
    box.Caption = "Missed SS ";
    // A crossing outside the time window replaces the start row's closest fix and distance with
    // the crossing point and its distance to the next row; the lines below read those entries.
    // With a next leg of 20 km and a crossing 18 km from the next point, 2 km are added. The
    // replaced entries stay in the pilot after the walk.
    if (Is(pilot.SS_Crossed)) {
        display.Lines.push_back(" Crossed SS out of time window ");
        pilot.Reference_Point = pilot.SS_Crossing_Point;
        At(pilot.Closest_Fix, i) = pilot.SS_Crossing_Point;
        const double d =
            Get_Distance(pilot.SS_Crossing_Point, At(state.Task_Row_Table, i + 1).Position);
        At(pilot.Closest_Distance, i) = d;
        pilot.Closest_To_Target = d;
    }
    const double closest = At(pilot.Closest_Distance, i);
    display.Lines.push_back(" Missed SS by " + Format_Double(closest) + " kms ");
    display.Lines.push_back(" or " + Format_Double(closest - state.SS_Radius));
    // The turnpoint table keeps every row before the start at its own index
    // and leaves the start out, so its entry here is the point after the start.
    Add_Partial_Leg(pilot, At(state.Turnpoint_Table, i).Leg_Distance, closest);
    pilot.Reference_Point = At(pilot.Closest_Fix, i);
    pilot.Closest_To_Target = closest;
    return false;
}

bool Score_Turnpoint_Row(Program_State& state, Walk_Display& display, Integer i,
                         const Task_Point& row) {
    Pilot_State& pilot = state.Current_Pilot;
    const Integer n = ++display.Turnpoint_Counter;
    // The scan's acceptance is not enough: the row must also come strictly later than the last
    // accepted one. With that at 50000, a reach time of 49000 or of 50000 is a miss.
    if (Is(At(pilot.Turnpoint_Accepted, i)) &&
        At(pilot.Turnpoint_Reach_Time, i) > display.Last_Accepted_Time) {
        pilot.Turnpoints_Done += 1;
        display.Last_Accepted_Time = At(pilot.Turnpoint_Reach_Time, i);
        Mark_Turnpoint_Check(display, n, i, 1);
        pilot.Distance += row.Leg_Distance;
        pilot.Turnpoints_In_Order += 1;
        display.Lines.push_back(" Accepted Turnpoint " + Number_Text(n));
        return true;
    }
    Mark_Turnpoint_Check(display, n, i, 0);
    display.Lines.push_back(" Missed TP " + Number_Text(n));
    pilot.Target_Index = i;
    // With 'N' the reported miss is measured from the landing point, and Reference_Point and
    // Closest_To_Target stay as earlier rows left them. The partial leg below uses the closest
    // approach under either setting.
    if (!Is_Set(state.Use_Closest_Distance, 'N')) {
        display.Lines.push_back(" Using closest track point ");
        pilot.Missed_By = At(pilot.Closest_Distance, i);
        pilot.Closest_To_Target = pilot.Missed_By;
        pilot.Reference_Point = At(pilot.Closest_Fix, i);
    } else {
        pilot.Missed_By = Get_Distance(Scored_Landing_Point(pilot), row.Position);
    }
    display.Lines.push_back(" BY " + Format_Pattern(pilot.Missed_By, "##0.000") + " KMS ");
    Add_Partial_Leg(pilot, row.Leg_Distance, At(pilot.Closest_Distance, i));
    return false;
}

bool Score_Goal_Row(Program_State& state, Walk_Display& display, Integer i, const Task_Point& row) {
    Pilot_State& pilot = state.Current_Pilot;
    Place_Check_Box(display, Verdict_Kind::Goal, 0, i);
    Place_Check_Box(display, Verdict_Kind::Goal_Time, 0, i);
    // Both boxes are looked up only after both have been placed, because adding the second may
    // move the first and leave a reference to it dangling. The lookups cannot be null here.
    Verdict_Box& goal = *display.Find(Verdict_Kind::Goal);
    Verdict_Box& in_time = *display.Find(Verdict_Kind::Goal_Time);
    if (Is(pilot.In_Goal) && pilot.Goal_Time > display.Last_Accepted_Time) {
        display.Lines.push_back(" Got to Goal ");
        goal.Ticked = true;
        // Yellow remains only for a goal out of time; a goal in time turns the box green below.
        goal.Colour = Walk_Yellow;
        goal.Caption = "Got to Goal";
        pilot.Distance += row.Leg_Distance;
        if (Is(pilot.Goal_In_Time)) {
            in_time.Ticked = true;
            in_time.Colour = Walk_Green;
            goal.Ticked = true;
            goal.Caption = " In GOAL in Time";
            goal.Colour = Walk_Green;
            display.Lines.push_back(" Goal Time " + Date_Text(pilot.Goal_Date));
        } else {
            in_time.Ticked = false;
            goal.Caption = "In Goal out of Time";
            display.Lines.push_back(" In Goal but out of Time ");
        }
        // Too low a speed only warns the operator; the goal and its leg stay credited.
        if (pilot.Goal_Speed < state.Min_Goal_Speed) {
            display.Window_Back_Colour = Walk_Red;
            display.Window_Caption = " Pilot too slow when crossing goal line " +
                                     Format_Pattern(pilot.Goal_Speed, "000.00");
        }
        return true;
    }
    in_time.Visible = false;
    goal.Ticked = false;
    goal.Caption = "Missed Goal";
    goal.Colour = Walk_Red;
    const double closest = At(pilot.Closest_Distance, i);
    display.Lines.push_back(" Missed Goal ");
    display.Lines.push_back(" by " + Format_Double(closest) + " kms");
    Add_Partial_Leg(pilot, row.Leg_Distance, closest);
    pilot.Reference_Point = At(pilot.Closest_Fix, i);
    pilot.Closest_To_Target = closest;
    return false;
}

Walk_Display Show_Cyl3_Score(Program_State& state, Race_Pilot_Data* race) {
    Walk_Display display;
    Reset_Score_Display(display);
    Pilot_State& pilot = state.Current_Pilot;
    // The first row serves as the reference point if the walk ends before another row sets one.
    pilot.Reference_Point = state.Task_Row_Table[0].Position;
    Ask_Race_For_Pilot(state, race);

    display.Turnpoint_Counter = 0;
    display.Last_Accepted_Time = 99999999;
    // The row scorers only add to these totals, so without zeroing them a second walk of the same
    // pilot would count his legs twice.
    pilot.Distance = 0;
    pilot.Turnpoints_Done = 0;
    pilot.Turnpoints_In_Order = 0;

    for (int i = 0; i <= state.Task_Row_Last && i <= 9; ++i) {
        const Task_Point row = state.Task_Row_Table[static_cast<size_t>(i)];
        const std::string kind = Walk_Row_Kind(state, row);
        const auto index = static_cast<Integer>(i);
        if (kind == "TO") {
            if (!Score_Takeoff_Row(state, display, index, row)) break;
        } else if (kind == "SS") {
            if (!Score_Start_Row(state, display, index, row)) break;
        } else if (kind == "GO") {
            // The result is not needed: the walk ends at the goal whether it was reached or
            // missed, and rows behind it are not scored.
            Score_Goal_Row(state, display, index, row);
            break;
        } else if (kind == "ES") {
            // Such a row gets no box, adds no distance and leaves the last accepted time alone.
            continue;
        } else if (!Score_Turnpoint_Row(state, display, index, row)) {
            break;
        }
    }

    // This must follow the walk, since it draws from the Reference_Point the last scored row left.
    Draw_Closest_Line_To_Next_TP(state, display);

    const std::string score = " Pilot " + Number_Text(pilot.Pilot_Number) + " scores " +
                              Format_Pattern(pilot.Distance, "##0.000") + " kms ";
    display.Lines.push_back(score);
    display.Map_Caption = score;
    // Only the map caption changes for a goal in time; the score line stays in the list.
    if (Is(pilot.Goal_In_Time)) display.Map_Caption = Goal_Caption(state);

    Show_Flag_Labels(state, display);

    if (pilot.Max_Altitude > 0)
        display.Lines.push_back(" Max Altitude " + Format_Single(pilot.Max_Altitude));
    if (pilot.Min_Altitude > 0)
        display.Lines.push_back(" Min Altitude " + Format_Single(pilot.Min_Altitude));
    if (pilot.Max_Lift > 0) display.Lines.push_back(" Max Lift " + Format_Double(pilot.Max_Lift));
    if (pilot.Max_Sink < 0) display.Lines.push_back(" Max Sink " + Format_Double(pilot.Max_Sink));
    // A pilot who never took off has no flight to measure.
    if (Is(pilot.Takeoff_Ok) && pilot.Takeoff_Time != 0) {
        // The landing time is widened first, so the subtraction is done in 64 bits; 5400 seconds
        // come out as 90 minutes.
        const double minutes =
            static_cast<double>(static_cast<int64_t>(pilot.Landing_Time) - pilot.Takeoff_Time) /
            60.0;
        display.Lines.push_back(" Duration " + Format_Pattern(minutes, " ##00") + " minutes");
    }

    Draw_Min_Max_Markers(state, display);
    return display;
}

} // namespace qv
