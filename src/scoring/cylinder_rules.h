// The rules behind the scoring window's controls (Cylinder): which scoring
// button a task type uses, the pilot number asked for, the pause and zoom
// boxes, and the operator's overrides of the verdict boxes. The window reads
// its controls, calls these and shows what they give.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "result_walk.h"

#include <optional>
#include <string>

namespace qv {

// The scoring method of the button pressed last ("Redo the Score" reads it).
enum class Scoring_Method : Integer {
    None = 0,
    Fixed_Order = 1, // "Score Track  older code"
    Any_Order = 2,   // "Score Track old code"
    Goal = 3,        // "Score Goal based Task"
    Open = 4,        // open kind "O"
    Free = 5,        // free distance "F"
    Heading = 6,     // axis "H"
    Axis = 7,        // open kind "A"
};

// The open button's method for the task type; None for a type the open
// button does not score.
Scoring_Method Open_Scoring_Method(const std::string& task_type);

// The open button's caption and tool tip for the four distance task types;
// none for any other type, which "Score Goal based Task" scores.
struct Button_Text {
    std::string Caption;
    std::string Tool_Tip;
};
std::optional<Button_Text> Open_Button_Text(const std::string& task_type);

// Asks for a pilot number; the number at the start of the answer, rounded
// to a whole number; 0 when there is none, the answer is cancelled or the
// number is no 16-bit whole number.
Integer Ask_Pilot_Number(Prompter& prompter, const std::string& prompt, const std::string& title);

// The slider of the pause time covers 0 to 5.0 seconds in tenths.
constexpr int Pause_Slider_Max = 50;
// The slider's position for a pause, kept in its range.
int Pause_Slider_Position(double pause_seconds);
// A typed pause: a number of 0 seconds or more; none for anything else,
// which leaves the pause as it was.
std::optional<double> Pause_From_Text(const std::string& text);
// The pause and its text ("0.0") for a slider position.
double Pause_From_Slider(int position);
std::string Pause_Text(int position);
// A typed zoom factor: a number above 0; none for anything else, which
// leaves the zoom factor as it was.
std::optional<double> Zoom_From_Text(const std::string& text);

// "Stationary Check": unticked switches the landing test off (keeping
// MAX_NON_MOVE to restore), ticked switches it on again.
void Set_Stationary_Check(Program_State& state, bool ticked);

// The operator's overrides of the verdicts. Each changes the score state;
// "Redo the Score" then shows the result again.
// Take-off: accepted from the take-off window's opening + 1 s.
void Override_Takeoff(Program_State& state, bool ticked);
// Start: taken at the start's opening + 1 s (a start already taken keeps
// its time).
void Override_Start(Program_State& state, bool ticked);
void Override_Goal(Program_State& state, bool ticked);
void Override_Goal_Time(Program_State& state, bool ticked);

// The look of a turnpoint box after an override.
struct Box_Look {
    std::string Caption;
    Long Colour = 0;
};
// Turnpoint box `number` of the result shown: the task row the box judges
// (its Row) becomes accepted or missed, and no other row. Accepted, it is
// reached one second after the point before it in the result (the row of
// the turnpoint box before it, or the take-off for the first), so that it
// counts in order. None when the result shows no such box.
std::optional<Box_Look> Override_Turnpoint(Program_State& state, const Walk_Display& shown,
                                           Integer number, bool ticked);

} // namespace qv
