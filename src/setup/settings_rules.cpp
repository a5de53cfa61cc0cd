/*
 * Turns the texts and ticks of the settings boxes into fields of Program_State, the state these
 * functions share; nothing here is written to disk. Number texts go through Strict_Number, and
 * Whole_Number narrows the result for the boxes that hold whole numbers. While the operator types,
 * most rules simply skip a text that does not parse. When editing ends, the rules for scan range,
 * standstill and zoom store a default instead and hand back a Box_Outcome for the window to show.
 */
#include "settings_rules.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"

namespace qv {

const char* const Empty_Comp_Directory_Message =
    " The Competition Directory can not be empty. Type the folder where the competition is kept ";
const char* const Empty_Comp_ID_Message =
    " The Competition ID can not be empty. Type up to 6 letters or digits, they name the "
    "competition's files ";
const char* const Scan_Range_Message =
    " SCAN RANGE value must be > 0.\r\n Determines the ratio when the program  starts looking for "
    "the next Turnpoint to verify ";
const char* const Max_Non_Move_Message =
    " Empty value not allowed. Either 0 or more \r\n 0 to ignore \r\n Amount of seconds of non "
    "movement track points after each other to be declared landed";
const char* const Zoom_Message = " Zoom value <= 0.  Set to 1.2";

namespace {

// Gives no value for a text that is no number, so callers can tell that case from a typed 0. A
// fraction is rounded, not refused: 2.5 becomes 2 and 3.5 becomes 4.
std::optional<Integer> Whole_Number(std::string_view text) {
    const auto v = Strict_Number(text);
    if (!v) return std::nullopt;
    return To_Integer(*v);
}

} // namespace

// ---- check boxes and flags

std::string Flag_From_Tick(bool ticked) {
    return ticked ? "Y" : "N";
}
bool Ticked_When_Y(const std::string& flag) {
    return flag == "Y";
}
// An empty or unknown flag counts as ticked here but as clear in Ticked_When_Y, so the choice
// between the two decides what a box shows for a flag that was never set.
bool Ticked_Unless_N(const std::string& flag) {
    return flag != "N";
}

// ---- competition id, directories, time zone

std::string Comp_ID_From_Box(std::string_view text) {
    std::string kept;
    for (char c : text)
        if (c != '/' && c != '\\' && c != ':' && c != '\0') kept += c;
    // The cut comes after the filter, so a dropped character uses up no place: "ab/cdefg" becomes
    // "abcdefg" and then "ABCDEF".
    return Upper(Fixed(kept, 6));
}

void Comp_ID_Typed(Program_State& state, std::string_view text) {
    state.Comp_ID = Comp_ID_From_Box(text);
}

std::string Directory_From_Box(std::string_view text) {
    return With_Separator(text);
}

// A text of blanks only counts as empty too.
bool Comp_Directory_Box_Refused(std::string_view text) {
    return Trim(text).empty();
}

void Comp_Directory_Typed(Program_State& state, std::string_view text) {
    if (Comp_Directory_Box_Refused(text)) return;
    state.Comp_Directory = Directory_From_Box(text);
}

std::string Time_Zone_Text(Integer zone) {
    return Format_Pattern(zone, "00");
}

std::optional<std::string> Time_Zone_Typed(Program_State& state, std::string_view text) {
    // The minus sign gets a place of its own: "-123" is cut to "-12" and "123" to "12".
    const std::size_t keep = !text.empty() && text[0] == '-' ? 3 : 2;
    std::optional<std::string> cut;
    if (text.size() > keep) {
        cut = std::string(text.substr(0, keep));
        // The view moves onto the kept copy, so the number is read from the same characters the
        // box will show.
        text = *cut;
    }
    // Unlike the other number boxes, a text that is no number does not keep the old zone but sets
    // 0.
    state.Time_Zone = Whole_Number(text).value_or(0);
    return cut;
}

Box_Outcome Time_Zone_Done(Program_State& state, std::string_view text) {
    Box_Outcome out;
    // Only an empty box is filled in; any other text stays, with the zone that Time_Zone_Typed
    // took from it.
    if (text.empty()) {
        state.Time_Zone = 0;
        out.Box_Text = "00";
    }
    return out;
}

// ---- number boxes

void Real_Typed(double& variable, std::string_view text) {
    if (const auto v = Strict_Number(text)) variable = *v;
}

void Whole_Typed(Integer& variable, std::string_view text) {
    if (const auto v = Whole_Number(text)) variable = *v;
}

void Scan_Range_Typed(Program_State& state, std::string_view text) {
    if (const auto v = Strict_Number(text); v && *v > 0) state.Scan_Range = *v;
}

Box_Outcome Scan_Range_Done(Program_State& state, std::string_view text) {
    // The text is judged again here because typing skipped bad values without a word: after "0"
    // the variable still holds the earlier ratio until this sets 3.
    const auto v = Strict_Number(text);
    if (v && *v > 0) {
        state.Scan_Range = *v;
        return {};
    }
    state.Scan_Range = 3;
    return {Scan_Range_Message, "3"};
}

void Max_Non_Move_Typed(Program_State& state, std::string_view text) {
    if (const auto v = Whole_Number(text)) state.Max_Non_Move = state.Saved_Max_Non_Move = *v;
}

Box_Outcome Max_Non_Move_Done(Program_State& state, std::string_view text) {
    if (const auto v = Whole_Number(text)) {
        state.Max_Non_Move = state.Saved_Max_Non_Move = *v;
        return {};
    }
    state.Max_Non_Move = state.Saved_Max_Non_Move = 180;
    return {Max_Non_Move_Message, "180"};
}

void Zoom_Typed(Program_State& state, std::string_view text) {
    if (const auto v = Strict_Number(text); v && *v > 0) state.Zoom_Factor = *v;
}

Box_Outcome Zoom_Done(Program_State& state, std::string_view text) {
    const auto v = Strict_Number(text);
    if (v && *v > 0) {
        state.Zoom_Factor = *v;
        return {};
    }
    state.Zoom_Factor = 1.2;
    return {Zoom_Message, std::nullopt};
}

void Race_Task_Id_Typed(Program_State& state, std::string_view text) {
    Whole_Typed(state.Race_XML_Task_ID, text);
}

// A text that is neither empty nor a number keeps the last id and gives no message.
Box_Outcome Race_Task_Id_Done(Program_State& state, std::string_view text) {
    if (text.empty()) {
        state.Race_XML_Task_ID = 0;
        return {"", "0"};
    }
    Race_Task_Id_Typed(state, text);
    return {};
}

void Garmin_Port_Typed(Program_State& state, std::string_view text) {
    const auto port = Whole_Number(text);
    if (!port) return; // no port typed yet: the configuration stays as read
    state.Garmin_Ports_Used = 1;
    state.Garmin_Comports[0] = *port;
}

// ---- RACE block

void Use_Race_Clicked(Program_State& state, Services& services, bool ticked) {
    state.Use_Race = Flag_From_Tick(ticked);
    // Clearing the tick leaves the mode letter as it was, so "D" counts only together with
    // Use_Race "Y".
    if (ticked) state.Use_Race_XML_Or_DB = "X";
    if (services.main_window) services.main_window->Enable_Menu("mnuRACE", ticked);
}

void Race_Mode_Selected(Program_State& state, bool direct_database) {
    state.Use_Race_XML_Or_DB = direct_database ? "D" : "X";
}

// ---- export switches

void Create_KML_Clicked(Program_State& state, bool ticked) {
    state.Create_KML = Flag_From_Tick(ticked);
    if (!ticked) state.Use_Earth_Google = "N";
}

void Create_GPX_Clicked(Program_State& state, bool ticked) {
    state.Create_GPX = Flag_From_Tick(ticked);
    if (!ticked) state.Start_WorldWind = "N";
}

// ---- save captions

std::string Save_Caption(const Program_State& state) {
    return "Saving to " + state.Program_Ini_File;
}

std::string Save_Caption_Long(const Program_State& state) {
    // Names the two files that the competition save writes.
    return " Saving to " + state.Program_Ini_File + " and " + Comp_Settings_Copy_Path(state);
}

} // namespace qv
