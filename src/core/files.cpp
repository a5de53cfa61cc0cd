#include "files.h"

#include "seams.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

constexpr std::string_view Utf8_Bom = "\xEF\xBB\xBF";

} // namespace

std::optional<std::string> Read_File(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    // Track files run to megabytes: one allocation of the file's size, then
    // a read straight into it (a file that grows meanwhile is still read whole).
    struct stat st{};
    if (::fstat(fileno(f), &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) return std::nullopt;
    if (std::string_view(out).substr(0, Utf8_Bom.size()) == Utf8_Bom) out.erase(0, Utf8_Bom.size());
    return out;
}

Line_Span Line_At(std::string_view text, std::size_t start) {
    Line_Span line{start, text.size(), text.size()};
    const std::size_t at = text.find_first_of("\r\n", start);
    if (at == std::string_view::npos) return line;
    line.End = at;
    line.Next = at + 1;
    if (text[at] == '\r') {
        if (text.substr(at + 1, 1) == "\n")
            line.Next = at + 2;
        else if (text.substr(at + 1, 2) == "\r\n")
            line.Next = at + 3;
    }
    return line;
}

bool Ends_In_Line_End(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

std::vector<std::string> Split_Lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const Line_Span line = Line_At(text, start);
        lines.emplace_back(text.substr(line.Begin, line.End - line.Begin));
        start = line.Next;
    }
    return lines;
}

std::optional<std::vector<std::string>> Read_Lines(const std::string& path) {
    auto content = Read_File(path);
    if (!content) return std::nullopt;
    return Split_Lines(*content);
}

namespace {

bool Write_All(int fd, std::string_view content) {
    const char* p = content.data();
    size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::filesystem::path Link_Target(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    fs::path at = path;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(at, ec); ++hops) {
        const fs::path next = fs::read_symlink(at, ec);
        if (ec) break;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

bool Write_File_Atomic(const std::string& path, std::string_view content) {
    std::error_code error;
    return Write_File_Atomic(path, content, error);
}

bool Write_File_Atomic(const std::string& path, std::string_view content, std::error_code& error) {
    error.clear();
    const auto failed = [&error] {
        if (!error) error = std::error_code(errno, std::generic_category());
        return false;
    };
    const std::filesystem::path target = Link_Target(path);
    std::random_device rd;
    const std::string temp =
        (target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(rd() % 1000000)))
            .string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return failed();
    bool ok = (Write_All(fd, content) && ::fsync(fd) == 0) || failed();
    ok = (::close(fd) == 0 || failed()) && ok;
    if (ok) {
        struct stat st{};
        if (::stat(target.c_str(), &st) == 0) ::chmod(temp.c_str(), st.st_mode & 07777);
        ok = ::rename(temp.c_str(), target.c_str()) == 0 || failed();
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool Append_Text(const std::string& path, std::string_view text) {
    // Read access only to look at the last byte; a file we may only write
    // is still appended to.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Held while the last byte is looked at, the record written and, after
    // a short write, cut back: another appender (a thread, a process, a PC
    // where the share honours it) never sees half a record nor loses one.
    // Where the file system has no locks the append goes ahead unlocked.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    std::string record;
    struct stat st{};
    char last = '\n';
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 &&
        !Ends_In_Line_End(std::string_view(&last, 1)))
        record = "\r\n";
    record += text;
    // One write call: with O_APPEND the kernel places it whole at the end
    // (also for an appender that takes no lock).
    ssize_t n;
    do {
        n = ::write(fd, record.data(), record.size());
    } while (n < 0 && errno == EINTR);
    bool ok = n == static_cast<ssize_t>(record.size());
    if (!ok && n > 0) {
        // Stopped part way (a full disk): the offset is just past what was
        // written, so the file is cut back to where the record began.
        const off_t end = ::lseek(fd, 0, SEEK_CUR);
        // Should that fail too, the next append still starts a line of its own.
        if (end >= n && ::ftruncate(fd, end - n) != 0) ok = false;
    }
    ok = (::close(fd) == 0) && ok;
    return ok;
}

bool Create_Lock_File(const std::string& path) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // Who holds it, for whoever finds a lock left behind.
    Write_All(fd, Computer_Name() + " " + std::to_string(::getpid()) + "\r\n");
    ::close(fd);
    return true;
}

bool Take_Lock_File(const std::string& path, Clock* clock) {
    // The lock guards one read and one rewrite of a small file, so a wait
    // this long means it was left behind.
    constexpr int64_t Lock_Wait_Ms = 5000;
    constexpr double Lock_Retry_Seconds = 0.05;
    constexpr int Lock_Tries_At_Most = 10000; // should the clock stand still
    if (Create_Lock_File(path)) return true;
    if (!clock) return false;
    const int64_t start = clock->Monotonic_Ms();
    for (int i = 0; i < Lock_Tries_At_Most && clock->Monotonic_Ms() - start < Lock_Wait_Ms; ++i) {
        clock->Pause(Lock_Retry_Seconds);
        if (Create_Lock_File(path)) return true;
    }
    Remove_File(path);
    return Create_Lock_File(path);
}

bool Remove_File(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

bool Is_File(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

bool Is_Directory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

std::string Computer_Name() {
    if (const char* name = std::getenv("ComputerName"); name && *name) return name;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
    return "UNKNOWN";
}

} // namespace qv
