// Scores one pilot track file against the loaded task, the way the scoring
// window does for the task's type: the scan (goal task, open distance or
// free distance) and then its result walk. The scoring window, batch runs
// and tools call it.
//
// Score_Track_File_Fixed runs it with the operator's answers fixed, as an
// unattended run needs: every track segment is used, the cut-off time stops
// the scan (as Auto Score does), a pilot still airborne after the stop-flying
// time is scored up to there, a pilot back at take-off is not reported, and
// plain messages are taken as read. Nothing is drawn and the analysis lines
// are dropped. Touches only the Program_State it is given, so pilots can be
// scored on several threads at once, each with its own copy of the state.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "goal_scan.h"
#include "result_walk.h"
#include "scan_context.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

struct File_Score {
    Scan_End End = Scan_End::Track_End;
    Walk_Display Display;
};

// The scan and the result walk for state.Task_Type ("O", "A": open scan and
// open walk; "F": free scan and free display; "H": free scan and axis
// display; any other type: goal scan and goal walk). race may be null.
File_Score Score_Track_File(Scan_Context& ctx, const std::string& directory,
                            const std::string& file_name, Race_Pilot_Data* race);

// Step 1 of the scoring buttons' drivers: a pilot number already set is
// kept; otherwise it comes from the track file's name, and when that holds
// none the operator is asked (prompt: the competition id of 6 characters
// and " Enter Pilot Number", title " Pilot Number Required", default "0";
// the answer's number rounded). False, with nothing changed but the number
// tried, when there is still no number of 1 or more.
bool Settle_Pilot_Number(Program_State& state, Prompter& prompter, const std::string& file_name);

// The drivers of the free-distance kinds behind the open button: "F" and
// "H". The pilot is settled (nullopt when there is none: nothing is
// scanned), the name comes from the pilot ID log, then the free scan and the
// free ("F") or axis ("H") display.
std::optional<File_Score> Score_Free_Track(Scan_Context& ctx, const std::string& directory,
                                           const std::string& file_name, Race_Pilot_Data* race);
std::optional<File_Score> Score_Axis_Track(Scan_Context& ctx, const std::string& directory,
                                           const std::string& file_name, Race_Pilot_Data* race);

// The answers of an unattended run (see above); remembers what was asked.
class Fixed_Answers : public Prompter {
  public:
    Answer Message_Box(const std::string& text, Buttons buttons, const std::string& title) override;
    std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override;
    std::optional<std::string> Open_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& filter) override;
    std::optional<std::string> Save_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& default_name,
                                         const std::string& filter) override;
    std::optional<uint32_t> Choose_Colour(uint32_t initial) override;
    std::vector<std::string> Asked;
};

// A task map that draws nothing.
class No_Drawing : public Track_Drawing {
  public:
    void Unload() override {}
    void Set_Caption(const std::string&) override {}
    void Show() override {}
    void Draw_Line(Map_Point, Map_Point, Long) override {}
};

// A list that keeps nothing.
class No_List : public Message_List {
  public:
    void Add(const std::string&) override {}
    void Clear() override {}
};

// Scores directory/file_name with the answers fixed, no drawing and no
// RACE. What the operator would have been asked is in *asked when given.
File_Score Score_Track_File_Fixed(Program_State& state, const std::string& directory,
                                  const std::string& file_name,
                                  std::vector<std::string>* asked = nullptr);

// The pilot number of a track file "nnnnnTRK.csv": the name without its last
// seven characters read as a whole number; 0 when there is none.
Integer Pilot_Number_From_File(const std::string& file_name);

// The pilot track files of a folder ("*trk.csv", any letter case), sorted
// by name.
std::vector<std::string> List_Track_Files(const std::string& directory);

} // namespace qv
