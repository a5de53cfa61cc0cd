// The RACE hand-off of an accepted pilot (the scoring window's Accept calls
// it when USE_RACE is "Y"): the score in Current_Pilot becomes a
// Race_Result; the RACE settings are read again (qv.ini's [QVGPS] and
// [RACE], TASK.ini's [RACE]); the pilot's RACE id is looked up; the result
// goes to RACE as a line of the task's RACE.xml (USE_RACE_XML_OR_DB "X") or
// a row of RACE's result table (any other mode); last the pilot's
// leading-coefficient record is appended to GAP2003_Score.csv. A pilot RACE
// does not know (a negative id) gets nothing further.
#pragma once

#include "core/race_database.h"
#include "race_result.h"
#include "scoring/result_hooks.h"

namespace qv {

class Race_Result_Hand_Off : public Race_Hand_Off {
  public:
    explicit Race_Result_Hand_Off(Race_Database& database) : database_(database) {}
    bool Send_Race_Result(Program_State& state, Services& services) override;
    bool Send_Distance_Result(Program_State& state, Services& services) override;

  private:
    bool Hand_Off(Program_State& state, Services& services, Race_Result result, bool distance);
    Race_Database& database_;
};

} // namespace qv
