#include "pty_instrument.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace qv::test {

namespace {

// The speed the host set on its end of the line (0 when unknown).
int Line_Speed(int fd) {
    termios t{};
    if (tcgetattr(fd, &t) != 0) return 0;
    switch (cfgetospeed(&t)) {
    case B1200:
        return 1200;
    case B2400:
        return 2400;
    case B4800:
        return 4800;
    case B9600:
        return 9600;
    case B19200:
        return 19200;
    case B38400:
        return 38400;
    case B57600:
        return 57600;
    case B115200:
        return 115200;
    default:
        return 0;
    }
}

int64_t Now_Us() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

Pty_Instrument::Pty_Instrument(Simulated_Instrument& instrument, int baud)
    : instrument_(instrument), full_speed_(baud <= 0), byte_us_(full_speed_ ? 0.0 : 10.0 * 1e6 / baud) {
    termios raw{};
    cfmakeraw(&raw);
    char name[128] = {};
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) return;
    // The slave stays open here too, so the master never sees a hang-up
    // between the host's opens and closes.
    tcsetattr(slave_, TCSANOW, &raw);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    if (pipe(wake_) != 0) return;
    device_ = name;
}

Pty_Instrument::~Pty_Instrument() {
    Stop();
    for (int fd : {master_, slave_, wake_[0], wake_[1]})
        if (fd >= 0) close(fd);
}

void Pty_Instrument::Start() {
    if (device_.empty() || thread_.joinable()) return;
    thread_ = std::thread([this] { Run(); });
}

void Pty_Instrument::Stop() {
    if (!thread_.joinable()) return;
    const char c = 'x';
    (void)!write(wake_[1], &c, 1);
    thread_.join();
}

void Pty_Instrument::Run() {
    const int64_t t0 = Now_Us();
    auto now = [t0] { return Now_Us() - t0; };
    std::string pending;       // reply bytes not yet on the line
    double next_out = 0;       // when the next reply byte has crossed the line
    double host_line_free = 0; // when the host's bytes so far have all arrived
    std::string host_held;     // host bytes still crossing the line
    double host_arrival = 0;
    bool stopping = false;
    int held_baud = 0;
    while (true) {
        if (stopping && host_held.empty() && pending.empty()) return;
        double wake_at = -1;
        // At full speed a reply waits only for room in the pty (POLLOUT).
        if (!pending.empty() && !full_speed_) wake_at = next_out;
        if (!host_held.empty() && (wake_at < 0 || host_arrival < wake_at)) wake_at = host_arrival;
        if (const auto due = instrument_.Next_Due(); due && (wake_at < 0 || *due < wake_at))
            wake_at = static_cast<double>(*due);
        int timeout = -1;
        if (wake_at >= 0) {
            const double left = wake_at - static_cast<double>(now());
            timeout = left <= 0 ? 0 : static_cast<int>(std::ceil(left / 1000.0));
        }
        const short master_events =
            static_cast<short>(POLLIN | (full_speed_ && !pending.empty() ? POLLOUT : 0));
        pollfd fds[2] = {{master_, master_events, 0}, {wake_[0], POLLIN, 0}};
        // Sleep to the millisecond, then spin the last stretch: a byte is
        // about a millisecond at 9600 baud.
        const bool near = wake_at >= 0 && wake_at - static_cast<double>(now()) < 1500;
        if (poll(fds, 2, near ? 0 : (timeout > 1 ? timeout - 1 : timeout)) < 0 && errno != EINTR)
            return;
        if (fds[1].revents) {
            char c;
            (void)!read(wake_[0], &c, 1);
            stopping = true;
        }
        if (fds[0].revents & POLLIN) {
            char buf[512];
            const ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) {
                // The speed the host wrote them at: it may switch before
                // they have crossed the line.
                if (Follow_Line_Speed) held_baud = Line_Speed(slave_);
                const double start = std::max(host_line_free, static_cast<double>(now()));
                host_line_free = start + byte_us_ * static_cast<double>(n);
                host_held.append(buf, static_cast<size_t>(n));
                host_arrival = host_line_free;
                bytes_ += n;
            }
        }
        // The host may have switched speed: tell the instrument, and pace
        // the replies at the line's speed.
        const double t = static_cast<double>(now());
        if (!host_held.empty() && host_arrival <= t) {
            if (held_baud > 0) instrument_.Line_Baud(held_baud);
            instrument_.Receive(host_held, static_cast<int64_t>(host_arrival));
            host_held.clear();
        }
        if (const int baud = Follow_Line_Speed ? Line_Speed(slave_) : 0; baud > 0) {
            if (pending.empty() && !full_speed_) byte_us_ = 10.0 * 1e6 / baud;
            instrument_.Line_Baud(baud);
        }
        const std::string reply = instrument_.Take_Due(static_cast<int64_t>(t));
        if (!reply.empty()) {
            if (pending.empty()) next_out = std::max(next_out, t) + byte_us_;
            pending += reply;
        }
        if (full_speed_ && !pending.empty()) {
            const ssize_t n = write(master_, pending.data(), pending.size());
            if (n > 0) {
                pending.erase(0, static_cast<size_t>(n));
                bytes_ += n;
            }
            continue;
        }
        while (!pending.empty() && next_out <= static_cast<double>(now())) {
            if (write(master_, pending.data(), 1) != 1) break;
            pending.erase(0, 1);
            ++bytes_;
            next_out += byte_us_;
        }
    }
}

} // namespace qv::test
