// Two PCs sharing one competition folder, played by two processes that
// start the same work at the same moment.
#pragma once

#include "core/date_time.h"
#include "core/seams.h"

#include <chrono>
#include <functional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qv::test {

// Time for the lock waits of processes that really run side by side: the
// monotonic time is real, and each pause only yields for a moment.
class Yielding_Clock : public Clock {
  public:
    Date_Time Now() override { return Make_Date(2006, 1, 15, 18, 0, 0); }
    int64_t Monotonic_Ms() override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    void Pause(double) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

// Runs work(0) and work(1) in two child processes started at the same
// moment; true when both ended well.
inline bool Run_Two_Processes(const std::function<bool(int)>& work) {
    int go[2];
    if (::pipe(go) != 0) return false;
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = ::fork();
        if (children[k] == 0) {
            ::close(go[1]);
            char c;
            const bool started = ::read(go[0], &c, 1) == 1;
            ::_exit(started && work(k) ? 0 : 1);
        }
    }
    ::close(go[0]);
    const char start[2] = {'g', 'g'};
    const bool released = ::write(go[1], start, 2) == 2;
    ::close(go[1]);
    bool ok = released;
    for (pid_t child : children) {
        int status = 0;
        ok = ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
             WEXITSTATUS(status) == 0 && ok;
    }
    return ok;
}

} // namespace qv::test
