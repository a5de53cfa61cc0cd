#include "pilot_id_upload.h"

#include "core/pilot_files.h"
#include "core/pilot_id.h"

namespace qv {

void Log_Pilot_ID_Upload(const Program_State& state, const Services& services,
                         std::string_view upload_source, std::string_view log_source) {
    Write_Activity_Log(state, services, "CREATE_PILOTID", upload_source);
    Write_Pilot_ID_Log(state, services, log_source);
}

} // namespace qv
