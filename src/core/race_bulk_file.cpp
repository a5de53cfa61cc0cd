/*
 * Maintains the bulk result file as a header line followed by pilot lines, with at most one line
 * per pilot id once that pilot has been put again. Reading, starting and changing the file each
 * take the same lock file for the whole operation, and give up without touching the file when the
 * lock is refused. A replacement rewrites the whole file, while a new pilot is only appended.
 */
#include "race_bulk_file.h"

#include "files.h"
#include "numbers.h"
#include "paths.h"

#include <charconv>

namespace qv {

namespace {

constexpr std::string_view CRLF = "\r\n";
constexpr std::string_view Header_Start = "<RACETaskResult><Task ID=";
constexpr std::string_view Pilot_Start = "<Pilot ID=\"";

// Holds the file's lock for as long as it lives.
class Bulk_Lock {
  public:
    // lock_ must stay declared before held_: members are initialised in declaration order, and
    // taking the lock needs the finished path.
    Bulk_Lock(const std::string& path, Clock* clock)
        : lock_(path + ".lock"), held_(Take_Lock_File(lock_, clock)) {}
    ~Bulk_Lock() {
        // Removing the file without holding the lock would release one that another process took.
        if (held_) Remove_File(lock_);
    }
    // A copy would remove the lock file a second time, possibly after someone else had taken it.
    Bulk_Lock(const Bulk_Lock&) = delete;
    Bulk_Lock& operator=(const Bulk_Lock&) = delete;
    bool Held() const { return held_; }

  private:
    std::string lock_;
    bool held_;
};

} // namespace

std::string Race_Bulk_File(const Program_State& state) {
    return Resolve(state.Task_Directory, "RACE.xml");
}

std::string Race_Bulk_Header(Integer task_id) {
    return std::string(Header_Start) + "\"" + Format_Long(task_id) + "\"><Pilots>";
}

bool Is_Race_Bulk_Header(std::string_view line) {
    return line.starts_with(Header_Start) && line.ends_with("><Pilots>");
}

std::optional<Long> Race_Bulk_Line_Pilot(std::string_view line) {
    if (!line.starts_with(Pilot_Start)) return std::nullopt;
    line.remove_prefix(Pilot_Start.size());
    Long id = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), id);
    // The number must be followed directly by a quote: <Pilot ID="17" gives 17, while 17x, an
    // empty id or one too large for Long gives nullopt. The end is compared with the line's end
    // before it is dereferenced.
    if (error != std::errc{} || end == line.data() || end == line.data() + line.size() ||
        *end != '"')
        return std::nullopt;
    return id;
}

bool Start_Race_Bulk_File(const std::string& path, Integer task_id, Clock* clock) {
    // The named object keeps the lock until the return expression, including the write, has been
    // evaluated.
    const Bulk_Lock lock(path, clock);
    return lock.Held() && Write_File_Atomic(path, Race_Bulk_Header(task_id) + std::string(CRLF));
}

bool Put_Race_Bulk_Line(const std::string& path, Integer task_id, Long race_id,
                        std::string_view line, Clock* clock) {
    const Bulk_Lock lock(path, clock);
    if (!lock.Held()) return false;
    const std::string record = std::string(line) + std::string(CRLF);
    const auto old = Read_File(path);
    if (!old || old->empty()) {
        // A file that exists but cannot be read is not replaced.
        if (!old && Is_File(path)) return false;
        return Write_File_Atomic(path, Race_Bulk_Header(task_id) + std::string(CRLF) + record);
    }
    std::string content;
    bool replaced = false;
    for (const std::string& old_line : Split_Lines(*old)) {
        // The header and other lines yield nullopt, which never equals an id, so they are kept.
        if (Race_Bulk_Line_Pilot(old_line) == race_id) {
            // The new record takes the place of the first match; further lines of the same pilot
            // are dropped.
            if (!replaced) content += record;
            replaced = true;
            continue;
        }
        content += old_line;
        content += CRLF;
    }
    // With no earlier line the rebuilt content is discarded and the existing bytes stay as they
    // are.
    return replaced ? Write_File_Atomic(path, content) : Append_Text(path, record);
}

std::optional<std::vector<std::string>> Read_Race_Bulk_File(const std::string& path, Clock* clock) {
    const Bulk_Lock lock(path, clock);
    if (!lock.Held()) return std::nullopt;
    return Read_Lines(path);
}

} // namespace qv
