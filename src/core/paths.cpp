/*
 * Builds paths one component at a time from a base and a relative text that may use either kind of
 * slash. Where the disk is consulted, each component is compared with the entries of the folder
 * reached so far, so the spelling found at one level decides where the next is looked for. The
 * remaining functions only examine or extend text.
 */
#include "paths.h"

#include "text.h"

#include <system_error>
#include <vector>

namespace qv {

namespace {

std::vector<std::string> Components(std::string_view relative) {
    // Empty components are dropped, so "/a//b\" gives a and b. A leading separator therefore
    // cannot make p /= c discard the base.
    std::vector<std::string> parts;
    std::string cur;
    for (char c : relative) {
        if (c == '/' || c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The entry of dir whose name equals name without regard to case; an exact
// match wins over a case-folded one.
std::optional<fs::path> Match_Entry(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // Directory listings leave these two out, so searching for them would find nothing.
    if (name == "." || name == "..") return dir / name;
    if (fs::exists(dir / name, ec)) return dir / name;
    // A folder that cannot be listed sets ec and ends as no match instead of throwing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (Equals_Ignore_Case(it->path().filename().string(), name)) return it->path();
    }
    return std::nullopt;
}

} // namespace

std::string Join(std::string_view base, std::string_view relative) {
    fs::path p(std::string{base});
    for (const auto& c : Components(relative)) p /= c;
    return p.string();
}

std::optional<std::string> Find_Existing(std::string_view base, std::string_view relative) {
    fs::path p(std::string{base});
    std::error_code ec;
    if (!fs::exists(p, ec)) return std::nullopt;
    for (const auto& c : Components(relative)) {
        auto next = Match_Entry(p, c);
        if (!next) return std::nullopt;
        p = *next;
    }
    return p.string();
}

std::string Resolve(std::string_view base, std::string_view relative) {
    fs::path p(std::string{base});
    bool exists = true;
    for (const auto& c : Components(relative)) {
        if (exists) {
            if (auto next = Match_Entry(p, c)) {
                p = *next;
                continue;
            }
            // Nothing below a missing component can exist, so the rest is appended as given.
            exists = false;
        }
        p /= c;
    }
    return p.string();
}

bool Is_Safe_File_Name(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0' || c == ':') return false;
    return Trim(name) != ".." && Trim(name) != ".";
}

bool Ends_With_Separator(std::string_view path) {
    return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

std::string With_Separator(std::string_view path) {
    std::string s(path);
    if (!Ends_With_Separator(s)) s += '/';
    return s;
}

} // namespace qv
