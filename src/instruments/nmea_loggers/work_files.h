// The work files a download writes (its track file, its IGC files, its
// trace). Each is written whole; one that cannot be written (a full disk,
// a folder QV may not write in) is said with the file and the system's
// reason, and the download then files nothing, so what was filed before
// stays as it was.
#pragma once

#include <string>
#include <string_view>

namespace qv {

class Work_Files {
  public:
    // Writes the file whole; false when it could not be written (the first
    // such file and its reason are kept).
    bool Write(const std::string& path, std::string_view content);
    bool Ok() const { return failed_.empty(); }
    // "<path> (<reason>)" of the first file that could not be written.
    const std::string& Failed() const { return failed_; }

  private:
    std::string failed_;
};

// What the operator is told when a download's work file could not be
// written: which file and why, and that nothing was filed.
std::string Work_File_Failure_Message(const std::string& logger, const Work_Files& files);

} // namespace qv
