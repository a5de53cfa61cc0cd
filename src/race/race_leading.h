// The GAP leading coefficients into RACE (window GAP2RACE): every hand-off
// leaves the pilot's leading record in the task's GAP2003_Score.csv; when
// the pilots are in, the operator's button reads the file twice (the first
// start and last arrival in the speed section, then each pilot's
// coefficient) and writes each coefficient into the pilot's tblResult row
// (resLeadingCoeff) of the task's RACE key.
//
// A pilot accepted more than once has several records: the last one
// replaces the earlier ones, in the earlier one's place, before either
// pass, so a superseded flight counts neither for the extremes nor twice.
// Nothing here touches Current_Pilot: the window may be open while the
// scoring window holds a pilot's score.
#pragma once

#include "core/program_state.h"
#include "core/race_database.h"
#include "core/seams.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

// One record of GAP2003_Score.csv.
struct GAP2003_Line {
    Integer Pilot_Number = 0;
    Long Race_Pilot_Id = 0; // RACE's keys are 32-bit
    Leading_State Leading;  // all but Lead_End_Time
    friend bool operator==(const GAP2003_Line&, const GAP2003_Line&) = default;
};

struct GAP2003_File {
    bool Read = false;               // the file could be read
    std::vector<GAP2003_Line> Lines; // each pilot once, his last record
    std::vector<int> Skipped;        // numbers (from 1) of lines that are no record
};

// <Task_Directory>/GAP2003_Score.csv.
std::string GAP2003_File_Path(const Program_State& state);
GAP2003_File Read_GAP2003_Score(const std::string& path);

// Pass 1 over the pilots in the speed section.
struct Leading_Extremes {
    Long First_Start_Time = 999999999;
    Integer First_Pilot_Number = 0;
    Long Last_End_Time = -999999999;
    Integer Last_Pilot_Number = 0;
    bool ES_Reached_By_Anyone = false;
};
// Nobody at the end of the speed section: the first start is the opening
// of the start (ss_open, GPS seconds).
Leading_Extremes Find_Leading_Extremes(const std::vector<GAP2003_Line>& lines, Long ss_open);

// A pilot's end time in the speed section: the end-of-speed-section time
// when reached, else the time of the last improvement.
Long Leading_End_Time(const Leading_State& lead);

// Pass 2 for one pilot in the speed section, his end time held at the
// cut-off: ((start - first start) x D + (last end - end) x R + leading sum)
// / (D x 1800), R the best remaining distance unless he reached the end of
// the speed section. nullopt when D is 0 or a time difference does not fit
// 32 bits. Pilots outside the speed section have 0.
std::optional<double> Leading_Coefficient(const GAP2003_Line& line,
                                          const Leading_Extremes& extremes, double ss_distance,
                                          Long cut_off);

// What the window keeps between opening and its button.
struct GAP2RACE_Data {
    double Gap_SS_Distance = 0.0;
    std::string Race_Db_Path;
    Leading_Extremes Extremes;
};

// The window's controls as the load leaves them.
struct GAP2RACE_View {
    std::string Caption = "Calculate GAP2003 values for RACE";
    std::string Label = " ";
    bool Label_Red = false;
    bool Command1_Enabled = true;
    std::string Command1_Caption = "GAP > RACE ";
};

// GAP2RACE.Form_Load: the task's RACE settings, RACE's task list and the
// speed section's distance, listed in list.
GAP2RACE_View GAP2RACE_Load(Program_State& state, Services& services, Race_Database& database,
                            GAP2RACE_Data& data, Message_List& list);

// What the button wrote.
struct GAP2RACE_Outcome {
    int Written = 0;                      // pilots whose coefficient RACE has
    std::vector<std::string> Not_Written; // "pilot <n>: <why>"
};

// GAP2RACE.Command1_Click: both passes and the writes, each pilot's write
// its own transaction; the lines go to list, ending with how many pilots
// were written and which were not.
GAP2RACE_Outcome GAP_To_Race(Program_State& state, Services& services, Race_Database& database,
                             GAP2RACE_Data& data, Message_List& list);

// The captions that name the task's RACE key (the load's and after the
// button, which may have changed it).
GAP2RACE_View GAP2RACE_Task_View(const Program_State& state);

} // namespace qv
