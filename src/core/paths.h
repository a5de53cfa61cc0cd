// Paths. Competition folders come from Windows with any letter case:
// existing names are matched without regard to case; new ones get the
// spelling the system gives them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

namespace fs = std::filesystem;

// base joined with a relative path given with "/" or "\" separators.
std::string Join(std::string_view base, std::string_view relative);

// The existing path whose components match base/relative without regard
// to case (base itself is taken as it is); nullopt when none exists.
std::optional<std::string> Find_Existing(std::string_view base, std::string_view relative);

// The path to use for base/relative: the existing spelling when some
// letter-case variant exists, otherwise the given spelling (for existing
// parent folders their own spelling is kept).
std::string Resolve(std::string_view base, std::string_view relative);

// True when name (a file name from an id or the operator) stays inside its
// folder: not empty, no separator, not "." or "..", no NUL.
bool Is_Safe_File_Name(std::string_view name);

bool Ends_With_Separator(std::string_view path);
// Adds a trailing separator when missing.
std::string With_Separator(std::string_view path);

} // namespace qv
