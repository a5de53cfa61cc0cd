// File helpers that keep files whole: a file rewritten whole goes to a
// temporary file renamed over the old one; a record appended to a shared
// log is one write, so PCs sharing a network folder never interleave lines.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace qv {

class Clock;

// Files come from Windows editors as often as from QV itself: a text file
// may start with a UTF-8 byte-order mark and may end its lines in CR LF, LF,
// a lone CR, or CR CR LF (a CR LF sent through a text-mode write twice).

// The file's bytes, a UTF-8 byte-order mark at its start left out. nullopt
// when the file cannot be read.
std::optional<std::string> Read_File(const std::string& path);
// The file's lines without their line ends. nullopt when it cannot be read.
std::optional<std::vector<std::string>> Read_Lines(const std::string& path);
// Splits text into lines without their line ends (no empty last line).
std::vector<std::string> Split_Lines(std::string_view text);

// Where the line that starts at a given byte of a text stands: its text is
// [Begin, End), the next line starts at Next. A line ends at LF, CR LF, CR CR
// LF or a lone CR; the last line may have no line end.
struct Line_Span {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::size_t Next = 0;
};
Line_Span Line_At(std::string_view text, std::size_t start);
// True when text ends in a line end (LF or CR); an empty text does not.
bool Ends_In_Line_End(std::string_view text);

// The file a path leads to: a symbolic link (or a chain of them) is
// followed, so a file linked in from elsewhere stays linked when it is
// rewritten. A link that leads nowhere names the file to be made.
std::filesystem::path Link_Target(const std::filesystem::path& path);

// Writes the whole file through a temporary file in the same folder and a
// rename. A path that is a symbolic link stays one: the file it leads to is
// the one replaced. False when anything failed (the old file is then
// untouched).
bool Write_File_Atomic(const std::string& path, std::string_view content);
// The same, with the system's reason for a failure in error.
bool Write_File_Atomic(const std::string& path, std::string_view content, std::error_code& error);
// Appends text with one write to a file opened for appending (created when
// missing). A file that does not end in a line end (what a failed append
// left) gets a CR LF first, so the text starts a line of its own. A write
// that stops part way (a full disk) is cut back off the file: no half record
// stays. False on failure.
bool Append_Text(const std::string& path, std::string_view text);

// Makes path as a lock file: fails when the file exists already (exclusive
// create, which holds on network shares that lack flock too). The file
// names this computer and process. False when it exists or cannot be made.
bool Create_Lock_File(const std::string& path);
// Takes the lock file for one short read-and-write of a shared file,
// waiting on clock for another PC's lock (no clock: no wait). A lock still
// there after five seconds was left by a PC that stopped while holding it:
// it is broken and taken, unless another PC is quicker. False when the lock
// could not be had. The caller removes it when done.
bool Take_Lock_File(const std::string& path, Clock* clock);
// Removes a file; false when it could not be removed.
bool Remove_File(const std::string& path);

bool Is_File(const std::string& path);
bool Is_Directory(const std::string& path);

// The computer's name for the logs: ComputerName, else the host name.
std::string Computer_Name();

} // namespace qv
