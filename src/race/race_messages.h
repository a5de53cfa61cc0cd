// What the RACE steps tell the operator: a box and the lines of the task
// list, each only where the window gave one (a bulk run gives none), and a
// database failure's cause under the step's own message.
#pragma once

#include "core/race_database.h"
#include "core/seams.h"

#include <string>

namespace qv {

inline void Box(Services& services, const std::string& text, Buttons buttons = Buttons::OK) {
    if (services.prompter) services.prompter->Message_Box(text, buttons);
}
inline void Add(Services& services, const std::string& line) {
    if (services.lstTask) services.lstTask->Add(line);
}
inline void Clear(Services& services) {
    if (services.lstTask) services.lstTask->Clear();
}

// The message, then what went wrong in the database on a line of its own.
inline std::string With_Cause(const std::string& message, const Race_Error& error) {
    return error.Failed() ? message + "\r\n" + error.Describe() : message;
}

} // namespace qv
