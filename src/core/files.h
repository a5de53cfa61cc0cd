// File helpers that keep files whole: a file rewritten whole goes to a
// temporary file renamed over the old one; a record appended to a shared
// log is one write, so PCs sharing a network folder never interleave lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

std::optional<std::string> Read_File(const std::string& path);
// Lines without their CR LF / LF. nullopt when the file cannot be read.
std::optional<std::vector<std::string>> Read_Lines(const std::string& path);
// Splits text into lines without their CR LF / LF (no empty last line).
std::vector<std::string> Split_Lines(std::string_view text);

// Writes the whole file through a temporary file in the same folder and a
// rename. False when anything failed (the old file is then untouched).
bool Write_File_Atomic(const std::string& path, std::string_view content);
// Appends text with one write to a file opened for appending (created when
// missing). False on failure.
bool Append_Text(const std::string& path, std::string_view text);

// Makes path as a lock file: fails when the file exists already (exclusive
// create, which holds on network shares that lack flock too). The file
// names this computer and process. False when it exists or cannot be made.
bool Create_Lock_File(const std::string& path);
// Removes a file; false when it could not be removed.
bool Remove_File(const std::string& path);

bool Is_File(const std::string& path);
bool Is_Directory(const std::string& path);

// The computer's name for the logs: ComputerName, else the host name.
std::string Computer_Name();

} // namespace qv
