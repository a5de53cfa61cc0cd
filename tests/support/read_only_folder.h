// A folder QV may not write in, for the tests of what a failed write
// leaves behind. The folder's permissions are read and search only; a
// process with root's rights would write there all the same, so while one
// of these lives the calling thread also sets aside its right to pass over
// permissions (CAP_DAC_OVERRIDE). Threads started meanwhile (a window's
// transfer job) inherit that. Both come back at the end.
#pragma once

#include <filesystem>
#include <linux/capability.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

namespace qv::test {

class Read_Only_Folder {
  public:
    explicit Read_Only_Folder(std::string path) : path_(std::move(path)) {
        namespace fs = std::filesystem;
        fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        if (::syscall(SYS_capget, &header_, saved_) == 0) {
            __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
            lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
        }
    }
    ~Read_Only_Folder() {
        if (lowered_) ::syscall(SYS_capset, &header_, saved_);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
    }
    Read_Only_Folder(const Read_Only_Folder&) = delete;
    Read_Only_Folder& operator=(const Read_Only_Folder&) = delete;

  private:
    std::string path_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

} // namespace qv::test
