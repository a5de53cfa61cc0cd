// The rules of the settings windows' boxes, written once for every window
// that has the box (competition settings, options, daily task settings,
// KML and GPX settings, wizard pages). Each box acts on its program-wide
// variable at once. A rule runs on the operator's edits only: what the
// program puts into a box when a window opens changes no variable.
//
// Boxes whose rule answers with a message or replaces the text are checked
// when editing of the box ends, so that a value can be typed through
// intermediate texts ("0" on the way to "0.5"); while typing, only a text
// that is a valid value is taken.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// What a checked box answers: a message box text (empty: none) and a text
// to put into the box (none: the box keeps what was typed).
struct Box_Outcome {
    std::string Message;
    std::optional<std::string> Box_Text;
};

// ---- check boxes and flags

std::string Flag_From_Tick(bool ticked); // "Y" / "N"
bool Ticked_When_Y(const std::string& flag);
bool Ticked_Unless_N(const std::string& flag);

// ---- competition id, directories, time zone

// The first six characters in upper case, padded with blanks. Separators
// and NUL are left out: the id names files and a folder.
std::string Comp_ID_From_Box(std::string_view text);
void Comp_ID_Typed(Program_State& state, std::string_view text);

// The text with a separator added when it does not end in one.
std::string Directory_From_Box(std::string_view text);
// The competition folder box: empty text is refused (the variable keeps its
// value; the saves refuse an empty box, see Comp_Directory_Box_Refused).
void Comp_Directory_Typed(Program_State& state, std::string_view text);
bool Comp_Directory_Box_Refused(std::string_view text);
extern const char* const Empty_Comp_Directory_Message;
// A blank competition id names no files: the saves that define a
// competition refuse it.
extern const char* const Empty_Comp_ID_Message;

// The time-zone box keeps two characters, three for a negative zone, so
// every zone from -99 to 99 survives being shown and read back.
std::string Time_Zone_Text(Integer zone);
// Typed: Time_Zone := the kept text as a whole number, 0 when it is none.
// Returns the kept text when the box must be cut.
std::optional<std::string> Time_Zone_Typed(Program_State& state, std::string_view text);
// Done: an empty box shows "00".
Box_Outcome Time_Zone_Done(Program_State& state, std::string_view text);

// ---- number boxes

// A real number box; a text that is no number keeps the last value.
void Real_Typed(double& variable, std::string_view text);
// A 16-bit whole-number box (halves to the even neighbour).
void Whole_Typed(Integer& variable, std::string_view text);

// Scan range: a value above 0.
void Scan_Range_Typed(Program_State& state, std::string_view text);
Box_Outcome Scan_Range_Done(Program_State& state, std::string_view text);
extern const char* const Scan_Range_Message;

// Seconds of standstill: Max_Non_Move and Saved_Max_Non_Move together.
void Max_Non_Move_Typed(Program_State& state, std::string_view text);
Box_Outcome Max_Non_Move_Done(Program_State& state, std::string_view text);
extern const char* const Max_Non_Move_Message;

// Zoom factor: a value above 0; otherwise 1.2 with the box left as typed.
void Zoom_Typed(Program_State& state, std::string_view text);
Box_Outcome Zoom_Done(Program_State& state, std::string_view text);
extern const char* const Zoom_Message;

// RACE task id: an empty box becomes "0".
void Race_Task_Id_Typed(Program_State& state, std::string_view text);
Box_Outcome Race_Task_Id_Done(Program_State& state, std::string_view text);

// Garmin port of the wizard: one port, this one.
void Garmin_Port_Typed(Program_State& state, std::string_view text);

// ---- RACE block

// "Use RACE" clicked: Use_Race, and on a tick the XML bulk-file mode (the
// tick selects that option); the main window's RACE menu follows.
void Use_Race_Clicked(Program_State& state, Services& services, bool ticked);
// An option of the RACE block selected: "D" direct database, "X" XML file.
void Race_Mode_Selected(Program_State& state, bool direct_database);

// ---- export switches

void Create_KML_Clicked(Program_State& state, bool ticked); // clearing also clears Google Earth
void Create_GPX_Clicked(Program_State& state, bool ticked); // clearing also clears World Wind

// ---- save captions

std::string Save_Caption(const Program_State& state);      // "Saving to " qv.ini
std::string Save_Caption_Long(const Program_State& state); // " Saving to " qv.ini " and " the copy

} // namespace qv
