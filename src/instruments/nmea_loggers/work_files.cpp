/*
 * Remembers the first failed write among a download's files and words it for the operator; later
 * failures still return false but leave that record alone.
 */
#include "work_files.h"

#include "core/files.h"

#include <system_error>

namespace qv {

bool Work_Files::Write(const std::string& path, std::string_view content) {
    std::error_code why;
    if (Write_File_Atomic(path, content, why)) return true;
    // A failure may come without an error code, hence the fallback wording.
    if (failed_.empty())
        failed_ = path + " (" + (why ? why.message() : "it could not be written") + ")";
    return false;
}

std::string Work_File_Failure_Message(const std::string& logger, const Work_Files& files) {
    return " The download from the " + logger + " could not be kept: QV could not write " +
           files.Failed() + "." + "\r\n" + " Nothing was filed; the tracks filed before are kept." +
           "\r\n" +
           " Make room on the disk or give QV the right to write there, then download again. ";
}

} // namespace qv
