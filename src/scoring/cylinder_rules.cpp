/*
 * Turns the window's typed text and slider positions into checked values, and writes the
 * operator's ticks into the state a later scoring result is shown from. The parsing helpers touch
 * no state; the overrides change state.Current_Pilot in place. Two overrides build on times
 * already there: the first turnpoint is placed after Takeoff_Time and a later one after the reach
 * time of the turnpoint box before it. Take-off and turnpoints are therefore best overridden in
 * task order, since changing an earlier time afterwards does not move the later ones.
 */
#include "cylinder_rules.h"

#include "core/numbers.h"
#include "scan_context.h"

#include <algorithm>
#include <cmath>

namespace qv {

// Open_Button_Text switches on this result, so the button's caption and the method it runs cannot
// disagree about a task type.
Scoring_Method Open_Scoring_Method(const std::string& task_type) {
    if (Is_Set(task_type, 'O')) return Scoring_Method::Open;
    if (Is_Set(task_type, 'F')) return Scoring_Method::Free;
    if (Is_Set(task_type, 'H')) return Scoring_Method::Heading;
    if (Is_Set(task_type, 'A')) return Scoring_Method::Axis;
    return Scoring_Method::None;
}

std::optional<Button_Text> Open_Button_Text(const std::string& task_type) {
    switch (Open_Scoring_Method(task_type)) {
    case Scoring_Method::Open:
        return Button_Text{"Open XC + SS + TPs", "Open XC + Start Cylinder + optional Turnpoints"};
    case Scoring_Method::Heading:
        return Button_Text{"Heading", "Free Distance along an axis Heading"};
    case Scoring_Method::Axis:
        return Button_Text{"Axis+SS", "Open XC with Axis Heading and SS and optional Turnpoints"};
    case Scoring_Method::Free:
        return Button_Text{"Free ", " plain Free Distance "};
    default:
        return std::nullopt;
    }
}

Integer Ask_Pilot_Number(Prompter& prompter, const std::string& prompt, const std::string& title) {
    const auto answer = prompter.Input_Box(prompt, title, "0");
    if (!answer) return 0;
    // An answer of "12abc" gives 12, while "70000" does not fit 16 bits and ends as 0.
    const auto n = To_Integer(Leading_Number(*answer));
    return n ? *n : 0;
}

int Pause_Slider_Position(double pause_seconds) {
    if (!std::isfinite(pause_seconds)) return 0;
    // The small addition keeps a product that lands a hair under a whole tenth from dropping to
    // the tenth below. A pause of 1.25 gives 12.5 and so position 12; 7 seconds gives 70, clamped
    // to 50. Clamping before the cast keeps huge values within int.
    const double position = std::floor(pause_seconds * 10.0 + 1e-9);
    return static_cast<int>(std::clamp(position, 0.0, static_cast<double>(Pause_Slider_Max)));
}

std::optional<double> Pause_From_Text(const std::string& text) {
    const auto value = Strict_Number(text);
    if (!value || *value < 0) return std::nullopt;
    return value;
}

double Pause_From_Slider(int position) {
    return std::clamp(position, 0, Pause_Slider_Max) / 10.0;
}

std::string Pause_Text(int position) {
    return Format_Pattern(Pause_From_Slider(position), "0.0");
}

std::optional<double> Zoom_From_Text(const std::string& text) {
    const auto value = Strict_Number(text);
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

void Set_Stationary_Check(Program_State& state, bool ticked) {
    if (ticked) {
        state.Max_Non_Move = state.Saved_Max_Non_Move;
    } else {
        // Saved before the zero is written, or ticking the box again would restore 0 and leave the
        // detection off.
        state.Saved_Max_Non_Move = state.Max_Non_Move;
        state.Max_Non_Move = 0;
    }
}

void Override_Takeoff(Program_State& state, bool ticked) {
    Pilot_State& p = state.Current_Pilot;
    p.Takeoff_Ok = To_Flag(ticked);
    if (ticked) p.Takeoff_Time = state.Takeoff_Window_Opens_Seconds + 1;
}

void Override_Start(Program_State& state, bool ticked) {
    Pilot_State& p = state.Current_Pilot;
    if (!ticked) {
        p.SS_State = -1;
        return;
    }
    // Returning here keeps a crossing time found by a scan, and the leading state that goes with
    // it, from being overwritten by the assumed one.
    if (p.SS_State == 1) return;
    p.SS_State = 1;
    p.SS_Crossing_Time = state.SS_Time_Open_Seconds + 1;
    // The leading bookkeeping is moved to the same second as the assumed start, so the two agree.
    p.Leading.Last_Improvement_Time = p.SS_Crossing_Time;
}

void Override_Goal(Program_State& state, bool ticked) {
    state.Current_Pilot.In_Goal = To_Flag(ticked);
}

void Override_Goal_Time(Program_State& state, bool ticked) {
    state.Current_Pilot.Goal_In_Time = To_Flag(ticked);
}

std::optional<Box_Look> Override_Turnpoint(Program_State& state, const Walk_Display& shown,
                                           Integer number, bool ticked) {
    const Verdict_Box* box = nullptr;
    const Verdict_Box* before = nullptr;
    // Boxes of other kinds are skipped, so before ends as the nearest turnpoint box ahead of the
    // match, or null when the match is the first.
    for (const Verdict_Box& b : shown.Boxes) {
        if (b.Kind != Verdict_Kind::Turnpoint) continue;
        if (b.Number == number) {
            box = &b;
            break;
        }
        before = &b;
    }
    const auto in_table = [](const Verdict_Box* b) {
        return b->Row >= 0 && b->Row < static_cast<Integer>(Point_Array<Long>{}.size());
    };
    // Both rows are checked before anything is written, so a refused override leaves the state
    // untouched and the array indexing below stays in range.
    if (!box || !in_table(box) || (before && !in_table(before))) return std::nullopt;

    Pilot_State& p = state.Current_Pilot;
    const auto row = static_cast<size_t>(box->Row);
    const std::string n = std::to_string(number);
    if (!ticked) {
        p.Turnpoint_Accepted[row] = False_Flag;
        return Box_Look{"Missed TP" + n, Walk_Red};
    }
    p.Turnpoint_Accepted[row] = True_Flag;
    const Long previous =
        before ? p.Turnpoint_Reach_Time[static_cast<size_t>(before->Row)] : p.Takeoff_Time;
    // With the point before it reached at 41000, this one gets 41001.
    p.Turnpoint_Reach_Time[row] = previous + 1;
    return Box_Look{" Turnpoint " + n + " accepted", Walk_Green};
}

} // namespace qv
