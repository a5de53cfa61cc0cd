#include "files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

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
    return out;
}

std::vector<std::string> Split_Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.emplace_back(text.substr(start, stop - start));
        start = end + 1;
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

bool Write_File_Atomic(const std::string& path, std::string_view content) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::random_device rd;
    const std::string temp =
        (target.parent_path() / (target.filename().string() + ".tmp" + std::to_string(rd() % 1000000)))
            .string();
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = Write_All(fd, content) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        struct stat st{};
        if (::stat(path.c_str(), &st) == 0) ::chmod(temp.c_str(), st.st_mode & 07777);
        ok = ::rename(temp.c_str(), path.c_str()) == 0;
    }
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool Append_Text(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // One write call: with O_APPEND the kernel places it whole at the end.
    ssize_t n;
    do {
        n = ::write(fd, text.data(), text.size());
    } while (n < 0 && errno == EINTR);
    bool ok = n == static_cast<ssize_t>(text.size());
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
