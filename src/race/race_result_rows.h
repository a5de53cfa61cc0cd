// RACE's result table in database mode (USE_RACE_XML_OR_DB other than "X"):
// what the hand-off calls in place of the bulk-file line, and the probe the
// scoring window calls each time it shows a result.
//
// RACE's key of the task is taken from one place in database mode: RACE's
// own tblTask key of the task's RACE name (RACE_TASK_NAME), looked up
// afresh before every write and left in Race_XML_Task_ID. The result rows
// and the leading coefficients (race_leading.h) both use it, so they always
// land in the same task's rows, and a name RACE does not know stops the
// write instead of putting it under another task's number.
#pragma once

#include "core/program_state.h"
#include "core/race_database.h"
#include "core/seams.h"
#include "race_result.h"
#include "scoring/result_walk.h"

#include <memory>
#include <string>

namespace qv {

// RACE's database file, opened. A missing file is a Cannot_Open failure:
// pilots, tasks and turnpoints are never read from, nor results written
// into, a new, empty database that RACE does not read.
Race_Outcome<std::unique_ptr<Race_Connection>> Open_Race_Database(const Program_State& state,
                                                                  Race_Database& database);

// tasPk of the tblTask row whose tasName is task_name (a bound parameter:
// quotes and apostrophes in the name are plain text).
Race_Outcome<Long> Get_Race_Task_Pk(Race_Connection& connection, const std::string& task_name);

// Race_XML_Task_ID := RACE's key of Race_Task_Name, or -1 after the box
// " Can not assign a pointer for " and the name. Gives the key.
Integer Find_Race_Task_Key(Program_State& state, Services& services, Race_Database& database);

// Before the RACE id is checked: RACE's key of the task (Race_XML_Task_ID,
// as above) and of its "WGS84" datum (result.Geodate_Pk, -1 without a box
// when RACE has none).
void Find_Race_Result_Keys(Program_State& state, Services& services, Race_Database& database,
                           Race_Result& result);

// The current pilot's row of tblResult (pilPk the RACE id, tasPk
// Race_XML_Task_ID) for a goal-task pilot and for an open-distance pilot:
// updated when RACE has one, added otherwise, in one transaction. A key of
// -1 gives the box " No valid id pointer assigned " and writes nothing (the
// hand-off goes on). False when RACE's database could not be written: the
// operator has been told with the pilot and the reason, the row is as it
// was, and the hand-off is to be tried again.
bool Write_Race_DB_Result(Program_State& state, Services& services, Race_Database& database,
                          const Race_Result& result);
bool Write_Race_DB_Abs_Result(Program_State& state, Services& services, Race_Database& database,
                              const Race_Result& result);

// The scoring window's probe (with USE_RACE "Y" and database mode): reads
// qv.ini's RACE settings again and selects the pilot's tblPilot rows, so
// that a database that cannot be read is told to the operator with each
// result shown (" derror in Show Pilot Data from RACE"), before Accept.
// A pilot RACE does not list is no failure.
class Race_Pilot_Probe : public Race_Pilot_Data {
  public:
    Race_Pilot_Probe(Program_State& state, Services& services, Race_Database& database)
        : state_(state), services_(services), database_(database) {}
    void Show_Pilot_Data(Integer pilot_number) override;

  private:
    Program_State& state_;
    Services& services_;
    Race_Database& database_;
};

} // namespace qv
