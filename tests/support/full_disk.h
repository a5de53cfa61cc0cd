// A disk that fills up, for the tests of what a failed write leaves behind:
// while one of these lives, no file of this process grows past the given
// size. A write that crosses it stops part way, as on a full disk, and the
// next one fails (the kernel's own file-size limit; no privileges needed).
#pragma once

#include <csignal>
#include <sys/resource.h>

namespace qv::test {

class Full_Disk {
  public:
    explicit Full_Disk(rlim_t file_size_limit) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        rlimit limit = old_;
        limit.rlim_cur = file_size_limit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~Full_Disk() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
    Full_Disk(const Full_Disk&) = delete;
    Full_Disk& operator=(const Full_Disk&) = delete;

  private:
    rlimit old_{};
    void (*old_signal_)(int) = SIG_DFL;
};

} // namespace qv::test
