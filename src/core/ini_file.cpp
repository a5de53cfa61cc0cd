/*
 * Reads and edits INI text held as one raw byte string, with no parsed model beside it. Each
 * lookup, edit or listing splits the bytes into line spans afresh, finds the section, then the key
 * inside it, and an edit splices text in at those offsets, so untouched lines keep their exact
 * bytes. The path-based functions at the end wrap this: they find the file, load it into a
 * document, and either ask for a value or apply entries and write the whole text back.
 */
#include "ini_file.h"

#include "files.h"
#include "paths.h"
#include "text.h"

#include <filesystem>

namespace qv {

namespace {

using Line = Line_Span;

// The spans are offsets into bytes, so they go stale as soon as the bytes change. The loop ends
// only because each span's Next lies past its start. Empty bytes give no lines.
std::vector<Line> Lines_Of(const std::string& bytes) {
    std::vector<Line> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        lines.push_back(Line_At(bytes, start));
        start = lines.back().Next;
    }
    return lines;
}

// The view points into bytes and leaves out the line end; it must not outlive an edit of them.
std::string_view Text_Of(const std::string& bytes, const Line& line) {
    return std::string_view(bytes).substr(line.Begin, line.End - line.Begin);
}

// The section's name when the line is a section head.
std::optional<std::string> Section_Name(std::string_view text) {
    const std::string t = Trim(text);
    if (t.empty() || t[0] != '[') return std::nullopt;
    // For "[ab]" close is 3 and the name is the 2 characters from index 1. Without a "]" the name
    // is the rest of the line.
    const std::size_t close = t.find(']');
    return Trim(
        std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
}

struct Key_Line {
    std::string Key;
    std::string Value;
};

// Splits at the first "=" only, so "a=b=c" gives key "a" and value "b=c", and "a=" gives an empty
// value rather than nullopt.
std::optional<Key_Line> Key_Of(std::string_view text) {
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return Key_Line{Trim(text.substr(0, eq)), Trim(text.substr(eq + 1))};
}

// Where a section stands: the index of its head line and one past its last
// line; npos head when the file lacks it.
struct Section_Span {
    std::size_t Head = std::string::npos;
    std::size_t End = 0;
};

Section_Span Find_Section(const std::string& bytes, const std::vector<Line>& lines,
                          std::string_view section) {
    Section_Span span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = Section_Name(Text_Of(bytes, lines[i]));
        if (!name) continue;
        // Once the section is found, the next head of whatever name ends it, even a repeat of the
        // same name, so duplicate sections are not merged.
        if (span.Head != std::string::npos) {
            span.End = i;
            return span;
        }
        if (Equals_Ignore_Case(*name, section)) span.Head = i;
    }
    span.End = lines.size();
    return span;
}

// Needs a span whose Head was found: npos + 1 wraps to 0, and the search would then start at the
// top of the file.
std::size_t Find_Key(const std::string& bytes, const std::vector<Line>& lines,
                     const Section_Span& span, std::string_view key) {
    for (std::size_t i = span.Head + 1; i < span.End; ++i) {
        auto k = Key_Of(Text_Of(bytes, lines[i]));
        if (k && Equals_Ignore_Case(k->Key, key)) return i;
    }
    return std::string::npos;
}

std::string Cut(std::string text) {
    if (text.size() > Ini_Value_Max) text.resize(Ini_Value_Max);
    return text;
}

// The line end the file already uses (a lone CR or LF as it stands); CR LF
// for a file without one, and for CR CR LF, which no editor means.
std::string Line_End_Of(const std::string& bytes) {
    const Line first = Line_At(bytes, 0);
    if (first.End == bytes.size()) return "\r\n";
    const std::string_view eol = std::string_view(bytes).substr(first.End, first.Next - first.End);
    return eol == "\n" || eol == "\r" ? std::string(eol) : "\r\n";
}

} // namespace

// An empty value is still a value: for "key=" this gives "", and Get_Value returns that instead of
// the default.
std::optional<std::string> Ini_Document::Find_Value(std::string_view section,
                                                    std::string_view key) const {
    const auto lines = Lines_Of(bytes_);
    const Section_Span span = Find_Section(bytes_, lines, section);
    if (span.Head == std::string::npos) return std::nullopt;
    const std::size_t at = Find_Key(bytes_, lines, span, key);
    if (at == std::string::npos) return std::nullopt;
    // Key_Of cannot be empty here, since Find_Key returns only lines that it split.
    return Key_Of(Text_Of(bytes_, lines[at]))->Value;
}

std::string Ini_Document::Get_Value(std::string_view section, std::string_view key,
                                    std::string_view default_value) const {
    if (auto v = Find_Value(section, key)) return Cut(*v);
    return Cut(Trim(default_value));
}

void Ini_Document::Set_Value(std::string_view section, std::string_view key,
                             std::string_view value) {
    // The line end and the spans are taken before bytes_ changes, and each path below makes its
    // edit after its last use of them.
    const std::string eol = Line_End_Of(bytes_);
    const auto lines = Lines_Of(bytes_);
    const Section_Span span = Find_Section(bytes_, lines, section);
    std::string entry = std::string(key) + "=" + std::string(value);

    if (span.Head == std::string::npos) {
        // Without this the new head would join the unfinished last line and not be seen as a head.
        if (!bytes_.empty() && !Ends_In_Line_End(bytes_)) bytes_ += eol;
        bytes_ += "[" + std::string(section) + "]" + eol + entry + eol;
        return;
    }
    const std::size_t at = Find_Key(bytes_, lines, span, key);
    if (at != std::string::npos) {
        // Keep the key as the file spells it; replace the rest of the line.
        const Line& line = lines[at];
        entry = Key_Of(Text_Of(bytes_, line))->Key + "=" + std::string(value);
        // Only Begin to End is replaced, so the line keeps its own line end.
        bytes_.replace(line.Begin, line.End - line.Begin, entry);
        return;
    }
    // After the section's last non-blank line, so blank lines that part it
    // from the next section stay between them.
    std::size_t last = span.Head;
    // With lines "[a]", "x=1", "" and "[b]", last becomes 1 and the new key goes in before the
    // blank line. In a section with no keys or text it stays at the head.
    for (std::size_t i = span.Head + 1; i < span.End; ++i)
        if (!Trim(Text_Of(bytes_, lines[i])).empty()) last = i;
    const Line& after = lines[last];
    if (after.Next == after.End) { // the file's last line, without a line end
        bytes_.insert(after.End, eol + entry + eol);
    } else {
        bytes_.insert(after.Next, entry + eol);
    }
}

std::vector<Ini_Entry> Ini_Document::Entries() const {
    std::vector<Ini_Entry> entries;
    std::vector<std::string> seen_sections;
    const auto lines = Lines_Of(bytes_);
    bool hidden = true; // before the first section, or a repeated section
    std::size_t first_of_section = 0;
    for (const Line& line : lines) {
        const std::string_view text = Text_Of(bytes_, line);
        if (auto name = Section_Name(text)) {
            hidden = false;
            for (const auto& s : seen_sections)
                if (Equals_Ignore_Case(s, *name)) hidden = true;
            if (!hidden) {
                seen_sections.push_back(*name);
                // Repeated keys are looked for from here on, so the same key in two sections is
                // listed twice.
                first_of_section = entries.size();
            }
            continue;
        }
        auto k = Key_Of(text);
        if (hidden || !k) continue;
        bool repeated = false;
        for (std::size_t i = first_of_section; i < entries.size(); ++i)
            if (Equals_Ignore_Case(entries[i].Key, k->Key)) repeated = true;
        if (!repeated) entries.push_back({seen_sections.back(), k->Key, k->Value});
    }
    return entries;
}

std::optional<std::string> Find_Ini_File(const std::string& path) {
    if (path.empty()) return std::nullopt;
    const std::filesystem::path p(path);
    std::optional<std::string> found;
    if (p.has_parent_path() && p.has_filename())
        found = Find_Existing(p.parent_path().string(), p.filename().string());
    else if (Is_File(path))
        found = path;
    // Checked for both branches, so whatever Find_Existing gives must also pass as a file.
    if (found && Is_File(*found)) return found;
    return std::nullopt;
}

std::optional<Ini_Document> Load_Ini_File(const std::string& path) {
    auto found = Find_Ini_File(path);
    if (!found) return std::nullopt;
    auto bytes = Read_File(*found);
    if (!bytes) return std::nullopt;
    return Ini_Document(std::move(*bytes));
}

std::string Read_Ini_Value(const std::string& path, std::string_view section, std::string_view key,
                           std::string_view default_value) {
    // A file that cannot be loaded acts as an empty document, so the default is still trimmed and
    // cut by Get_Value.
    return Load_Ini_File(path).value_or(Ini_Document()).Get_Value(section, key, default_value);
}

bool Write_Ini_Value(const std::string& path, std::string_view section, std::string_view key,
                     std::string_view value) {
    return Write_Ini_Values(
        path, {Ini_Entry{std::string(section), std::string(key), std::string(value)}});
}

// Does not use Load_Ini_File, whose nullopt covers both a missing file, which is to be created
// here, and an unreadable one, which must stop the write.
bool Write_Ini_Values(const std::string& path, const std::vector<Ini_Entry>& entries) {
    if (path.empty()) return false;
    Ini_Document doc;
    std::string target = path;
    if (auto found = Find_Ini_File(path)) {
        auto bytes = Read_File(*found);
        if (!bytes) return false; // never replace a file we could not read
        doc = Ini_Document(std::move(*bytes));
        // Writes to the name as found, which may differ in case from path, so the existing file is
        // the one replaced.
        target = *found;
    }
    // Each call sees the edits before it: a section added by one entry is reused by the next, and
    // the last of repeated keys wins.
    for (const auto& e : entries)
        doc.Set_Value(e.Section, e.Key, e.Value);
    return Write_File_Atomic(target, doc.Bytes());
}

} // namespace qv
