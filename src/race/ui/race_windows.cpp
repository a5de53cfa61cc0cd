#include "race_windows.h"

#include "race/race_bulk_result.h"
#include "race/race_pilot_ids.h"

namespace qv {

void Register_Race_Windows(Qt_Window_Host& host, Race_Database& database) {
    // RACE menu, "&DB>Pilot_ID": an operation without a window of its own.
    host.Register_Window("Create_PilNrID_File", [&database](Window_Context& c, int) -> QWidget* {
        Create_PilNrID_File(c.state, c.services, database);
        return nullptr;
    });
    // RACE menu, the task's bulk result file: operations without windows.
    host.Register_Window("resetBulk", [](Window_Context& c, int) -> QWidget* {
        Reset_Bulk(c.state, c.services);
        return nullptr;
    });
    host.Register_Window("CreateRACE_Bulk_Data", [](Window_Context& c, int) -> QWidget* {
        Create_RACE_Bulk_Data(c.state, c.services);
        return nullptr;
    });
}

} // namespace qv
