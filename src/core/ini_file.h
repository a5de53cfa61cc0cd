// The INI store: private-profile files as the settings and the instrument
// windows use them.
//
// - Section and key names match without regard to letter case (ASCII); the
//   first of duplicate sections or keys is the one used.
// - A section head is a line whose text starts with "["; its name runs to
//   the "]" (blanks around it removed). A key line is a line with "=" in a
//   section: the key is the text before the first "=", the value the text
//   after it, blanks and tabs around both removed. Other lines (comments,
//   blank lines, lines before the first section) are kept but never match.
// - A value that is read is cut to its first 255 characters. A missing
//   file, section or key gives the default, which is trimmed and cut the
//   same way.
// - Writing a key replaces its line where it stands (keeping the key's own
//   spelling); a new key goes after the last non-blank line of its section,
//   a new section at the end of the file, a missing file is created. Every
//   other byte of the file stays as it was. Lines we add end as the file's
//   lines already do (the first line end found), CR LF in a new file.
// - Lines end in CR LF, LF, a lone CR or CR CR LF alike. A UTF-8 byte-order
//   mark at the start of a file is passed over (and not written back).
// - Files are rewritten whole through a temporary file and a rename; a
//   write that cannot be made (missing folder, read-only medium, a file
//   that cannot be read back first) reports false and leaves the file as it
//   was.
// - Quotes in values are ordinary characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Longest value a read gives back.
constexpr std::size_t Ini_Value_Max = 255;

struct Ini_Entry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// One INI file's bytes, with the lookups and edits on them.
class Ini_Document {
  public:
    Ini_Document() = default;
    explicit Ini_Document(std::string bytes) : bytes_(std::move(bytes)) {}

    // The key's value (blanks around it removed, not cut) when the section
    // and the key are there.
    std::optional<std::string> Find_Value(std::string_view section, std::string_view key) const;
    // The value cut to 255 characters, or the default when missing.
    std::string Get_Value(std::string_view section, std::string_view key,
                          std::string_view default_value) const;
    // Sets the key as the rules above say.
    void Set_Value(std::string_view section, std::string_view key, std::string_view value);

    // Every key a lookup finds, section by section in file order (a key or
    // section that an earlier one of the same name hides is left out), with
    // its value as Find_Value gives it.
    std::vector<Ini_Entry> Entries() const;

    const std::string& Bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// The existing file that path names, its file name matched without regard
// to case; nullopt when there is none.
std::optional<std::string> Find_Ini_File(const std::string& path);
// The file's document; nullopt when it is missing or cannot be read.
std::optional<Ini_Document> Load_Ini_File(const std::string& path);

// One key read from a file (the default when anything is missing).
std::string Read_Ini_Value(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view default_value);
// One key written; false when the file could not be written.
bool Write_Ini_Value(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view value);
// Several keys written in order, as the same number of single writes would
// leave the file, in one rewrite of it.
bool Write_Ini_Values(const std::string& path, const std::vector<Ini_Entry>& entries);

} // namespace qv
