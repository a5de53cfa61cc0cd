#include "score_file.h"

#include "core/numbers.h"
#include "core/pilot_id.h"
#include "core/text.h"
#include "open_results.h"
#include "open_scan.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace qv {

File_Score Score_Track_File(Scan_Context& ctx, const std::string& directory,
                            const std::string& file_name, Race_Pilot_Data* race) {
    Program_State& s = ctx.state;
    File_Score score;
    if (Is_Set(s.Task_Type, 'O') || Is_Set(s.Task_Type, 'A')) {
        score.End = Scan_Open_Track(ctx, directory, file_name);
        score.Display = Show_Open_Score(s, race);
    } else if (Is_Set(s.Task_Type, 'F')) {
        score.End = Scan_Free_Track(ctx, directory, file_name);
        score.Display = Show_Free_Score(s, race);
    } else if (Is_Set(s.Task_Type, 'H')) {
        // The axis task flies the same scan as "F"; what differs is this index, set to the last
        // task row before scanning, and the display.
        s.Axis_End_Index = s.Task_Row_Last;
        score.End = Scan_Free_Track(ctx, directory, file_name);
        score.Display = Show_Axis_Score(s, race);
    } else {
        // An empty Task_Type ends up here too, because Is_Set is false for an empty setting.
        score.End = Scan_Goal_Track(ctx, directory, file_name);
        score.Display = Show_Cyl3_Score(s, race);
    }
    return score;
}

bool Settle_Pilot_Number(Program_State& state, Prompter& prompter, const std::string& file_name) {
    Pilot_State& pilot = state.Current_Pilot;
    if (pilot.Pilot_Number > 0) return true;
    pilot.Pilot_Number = Pilot_Number_From_File(file_name);
    if (pilot.Pilot_Number >= 1) return true;
    const auto answer = prompter.Input_Box(Fixed(state.Comp_ID, 6) + " Enter Pilot Number",
                                           " Pilot Number Required", "0");
    // A cancelled box is treated as empty text. Halves round to the even number, so "12.5" gives
    // 12 and "13.5" gives 14; a number that does not convert to an Integer becomes 0 and is
    // refused below.
    const auto number = To_Integer(Round_Half_Even(Leading_Number(answer.value_or(""))));
    pilot.Pilot_Number = number ? *number : 0;
    return pilot.Pilot_Number >= 1;
}

namespace {

std::optional<File_Score> Score_Free_Kind(Scan_Context& ctx, const std::string& directory,
                                          const std::string& file_name, Race_Pilot_Data* race,
                                          bool along_axis) {
    Program_State& s = ctx.state;
    // Comes before anything else is touched: without a number the map stays open and the pilot's
    // name and score are left alone.
    if (!Settle_Pilot_Number(s, *ctx.services.prompter, file_name)) return std::nullopt;
    s.Current_Pilot.Pilot_Name = Fixed(Lookup_Pilot_Name(s, s.Current_Pilot.Pilot_Number), 20);
    // Closing the map makes its next use draw the task afresh, so the track of the pilot scored
    // before does not stay on it.
    ctx.map.Unload();
    if (along_axis) s.Axis_End_Index = s.Task_Row_Last;
    File_Score score;
    score.End = Scan_Free_Track(ctx, directory, file_name);
    score.Display = along_axis ? Show_Axis_Score(s, race) : Show_Free_Score(s, race);
    return score;
}

} // namespace

std::optional<File_Score> Score_Free_Track(Scan_Context& ctx, const std::string& directory,
                                           const std::string& file_name, Race_Pilot_Data* race) {
    return Score_Free_Kind(ctx, directory, file_name, race, false);
}

std::optional<File_Score> Score_Axis_Track(Scan_Context& ctx, const std::string& directory,
                                           const std::string& file_name, Race_Pilot_Data* race) {
    return Score_Free_Kind(ctx, directory, file_name, race, true);
}

Answer Fixed_Answers::Message_Box(const std::string& text, Buttons buttons,
                                  const std::string& title) {
    Asked.push_back(text);
    // The titles must match those passed in scan_steps.cpp to the character, leading space
    // included. If " Stopped?" were changed there, the question would fall through to the
    // Yes_No_Cancel case and get Yes, and the scan would carry on past the stop-flying time
    // instead of ending.
    if (title == " Use it?") return Answer::Yes;   // use every track segment
    if (title == " Cut OFF ?") return Answer::Yes; // stop at the cut-off time
    if (title == " Stopped?") return Answer::No;   // score up to the stop-flying time
    // This question is asked without a title of its own, so it is known by how its text begins.
    if (Starts_With_Ignore_Case(text, "Pilot back at takeoff")) return Answer::No;
    switch (buttons) {
    case Buttons::Yes_No:
    case Buttons::Yes_No_Cancel:
        return Answer::Yes;
    case Buttons::Retry_Cancel:
        return Answer::Cancel;
    case Buttons::Abort_Retry_Ignore:
        return Answer::Ignore;
    case Buttons::OK:
    case Buttons::OK_Cancel:
        break;
    }
    return Answer::OK;
}

std::optional<std::string> Fixed_Answers::Input_Box(const std::string& prompt, const std::string&,
                                                    const std::string&) {
    Asked.push_back(prompt);
    // Answers as a cancelled box does, so Settle_Pilot_Number would end with no number.
    return std::nullopt;
}

std::optional<std::string> Fixed_Answers::Open_File(const std::string& title, const std::string&,
                                                    const std::string&) {
    Asked.push_back(title);
    return std::nullopt;
}

std::optional<std::string> Fixed_Answers::Save_File(const std::string& title, const std::string&,
                                                    const std::string&, const std::string&) {
    Asked.push_back(title);
    return std::nullopt;
}

std::optional<uint32_t> Fixed_Answers::Choose_Colour(uint32_t) {
    return std::nullopt;
}

File_Score Score_Track_File_Fixed(Program_State& state, const std::string& directory,
                                  const std::string& file_name, std::vector<std::string>* asked) {
    Fixed_Answers answers;
    No_List analist;
    No_Drawing map;
    Services services;
    // Only the prompter is supplied; the scan steps test lstTask and host before using them.
    services.prompter = &answers;
    Scan_Context ctx{state, analist, services, map};
    File_Score score = Score_Track_File(ctx, directory, file_name, nullptr);
    // The answers object ends with this call, so its list is moved out; whatever *asked held
    // before is replaced.
    if (asked) *asked = std::move(answers.Asked);
    return score;
}

Integer Pilot_Number_From_File(const std::string& file_name) {
    // A shorter name would make the unsigned subtraction below wrap round. "00012TRK.csv" has 12
    // characters, so its first 5, "00012", are read and give 12.
    if (file_name.size() < 7) return 0;
    const auto n = To_Integer(Leading_Number(file_name.substr(0, file_name.size() - 7)));
    return n ? *n : 0;
}

std::vector<std::string> List_Track_Files(const std::string& directory) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
        const std::string name = entry.path().filename().string();
        // The length is tested first because the substr start would wrap for a shorter name. The
        // file itself is looked at last, so only for names that match.
        if (name.size() >= 7 && Equals_Ignore_Case(name.substr(name.size() - 7), "trk.csv") &&
            entry.is_regular_file(ec))
            names.push_back(name);
    }
    // Sorted as text without regard to case, not by pilot number: "10TRK.csv" comes before
    // "9TRK.csv".
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
    return names;
}

} // namespace qv
