/*
 * Writes the log records for an uploaded pilot identification and words the warning for a
 * turnpoint that resembles one. The warning is only returned as text, so showing it and holding
 * back the turnpoint are up to the caller.
 */
#include "pilot_id_upload.h"

#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/text.h"

namespace qv {

void Log_Pilot_ID_Upload(const Program_State& state, const Services& services,
                         std::string_view upload_source, std::string_view log_source) {
    Write_Activity_Log(state, services, "CREATE_PILOTID", upload_source);
    Write_Pilot_ID_Log(state, services, log_source);
}

std::optional<std::string> Pilot_ID_Lookalike_Box(std::string_view ident, std::string_view comp_id,
                                                  std::string_view turnpoint_file) {
    const std::string nl = "\r\n";
    const std::string path(turnpoint_file);
    const std::string warning = " Otherwise a wrong pilotnumber might end up in the GPS ";
    // Both names pass through Fixed with the same length, so they are compared in the same
    // six-character form.
    const std::string id6 = Fixed(comp_id, 6);
    // Tested on the uncut ident, since "PILOTID" has seven characters and a six-character form
    // could not equal it.
    if (ident == "PILOTID")
        return "You got a PILOTID waypoint in the turnpoint data file" + nl +
               " Delete the line in the file. " + nl + path + nl + warning;
    if (Fixed(ident, 6) == id6)
        return "You got a waypoint with a fixed pilotnumber called " + nl + id6 +
               " in the turnpoint data file" + nl + path + nl + " Delete the line in the file. " +
               nl + warning;
    // The empty test must come first, as ident[0] may not be read on an empty view.
    if (!ident.empty() && ident[0] == '-')
        return "You got a -XXX waypoint in the turnpoint data file" + nl + path + nl +
               " Delete the line in the file. " + nl + warning;
    return std::nullopt;
}

} // namespace qv
