#include "race_windows.h"

#include "race/race_pilot_ids.h"

namespace qv {

void Register_Race_Windows(Qt_Window_Host& host, Race_Database& database) {
    // RACE menu, "&DB>Pilot_ID": an operation without a window of its own.
    host.Register_Window("Create_PilNrID_File", [&database](Window_Context& c, int) -> QWidget* {
        Create_PilNrID_File(c.state, c.services, database);
        return nullptr;
    });
}

} // namespace qv
