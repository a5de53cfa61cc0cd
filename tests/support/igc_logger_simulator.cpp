/*
 * Plays a flight logger on a serial line for tests. Host bytes enter through Receive, which cuts
 * them into CR LF lines; Line checks and records each command and queues the answer in out_, and
 * Take_Due hands over what has come due. Time is whatever the caller passes in microseconds, so a
 * test runs without waiting. line_baud_ is the speed the host has set and must be kept up to date
 * through Line_Baud; baud_ is the MaxLogger's own.
 */
#include "igc_logger_simulator.h"

#include <algorithm>
#include <cstdio>

namespace qv::test {

std::string Sim_Nmea_Checksum(std::string_view text) {
    unsigned x = 0;
    // Starts at 1 to leave out the "$": "$AB*" gives 41 xor 42, so "03".
    for (std::size_t i = 1; i < text.size() && text[i] != '*'; ++i)
        x ^= static_cast<uint8_t>(text[i]);
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02X", x);
    return buf;
}

void IGC_Logger_Simulator::Line_Baud(int baud) {
    line_baud_ = baud;
    Pmlr.Line_Baud(baud);
}

void IGC_Logger_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    // A host that speaks stops what the logger sends.
    if (endless_baud_ != 0 && !bytes.empty()) {
        endless_baud_ = 0;
        out_.Drop();
    }
    // Only the MaxLogger has a speed of its own to miss; the WenLog answers at the host's. Garbled
    // bytes never reach in_.
    if (kind_ == Kind::MaxLogger && line_baud_ != baud_) {
        Host_Errors.push_back("garbled: host at " + std::to_string(line_baud_) +
                              " baud: " + std::string(bytes));
        return;
    }
    in_ += bytes;
    std::size_t end;
    // One call may bring several lines or part of one; an unfinished line waits in in_ for the
    // next call.
    while ((end = in_.find("\r\n")) != std::string::npos) {
        const std::string line = in_.substr(0, end);
        in_.erase(0, end + 2);
        // The CR LF cut off above is put back, because the inner simulator splits its input at it
        // again.
        if (kind_ == Kind::WenLog && line.rfind("$PMLR,", 0) == 0)
            Pmlr.Receive(line + "\r\n", now_us);
        else
            Line(line, now_us);
    }
}

void IGC_Logger_Simulator::Queue(std::string bytes, int64_t after_us, int baud) {
    out_.Queue(std::move(bytes), after_us, baud);
}

void IGC_Logger_Simulator::Endless_Lines(int64_t now_us) {
    // Keeps eight lines waiting at most, so an endless answer needs no endless queue; Take_Due
    // tops it up.
    while (endless_baud_ != 0 && out_.Pieces() < 8)
        Queue(Endless_Line + "\r\n", now_us, endless_baud_);
}

void IGC_Logger_Simulator::Send_Flight(int64_t now_us, int baud) {
    Transfer_Baud = baud;
    baud_ = baud;
    if (!Endless_Line.empty()) {
        // Endless_Lines queues from now_us, so the reply delay has to be put into End_Us first.
        out_.End_Us = std::max(out_.End_Us, now_us + Reply_Delay_Us);
        endless_baud_ = baud;
        Endless_Lines(now_us);
        return;
    }
    const std::size_t end = std::min(Stop_At, Flight.size());
    const int64_t at = now_us + Reply_Delay_Us;
    // A chunk per line, so the pacing is a line's time on the wire.
    std::size_t from = 0;
    while (from < end) {
        // With no line feed left, find gives npos and the sum wraps to 0, which the next line
        // turns into the end.
        std::size_t to = std::min(end, Flight.find('\n', from) + 1);
        if (to == 0) to = end;
        // A pause inside a line splits it: with a line at 0 to 20 and Pause_At 12, bytes 0 to 11
        // go first, then the next turn starts at 12 and adds the pause.
        if (Pause_At > from && Pause_At < to) {
            Queue(Flight.substr(from, Pause_At - from), at, baud);
            from = Pause_At;
            continue;
        }
        if (Pause_At == from) out_.End_Us = std::max(out_.End_Us, at) + Pause_Us;
        Queue(Flight.substr(from, to - from), at, baud);
        from = to;
    }
}

void IGC_Logger_Simulator::Line(const std::string& line, int64_t now_us) {
    const int64_t at = now_us + Reply_Delay_Us;
    if (kind_ == Kind::MaxLogger) {
        if (line.rfind("$PMXL,", 0) != 0) {
            Host_Errors.push_back("unknown: " + line);
            return;
        }
        Commands.push_back(line);
        Command_Bauds.push_back(line_baud_);
        if (line == "$PMXL,ON") {
            On = true;
        } else if (line == "$PMXL,OFF") {
            On = false;
        } else if (!On || Silent) {
            // The command is already recorded, so a test still sees what a switched-off or silent
            // logger was sent.
            return;
        } else if (line == "$PMXL,STA") {
            if (!Endless_Line.empty()) {
                out_.End_Us = std::max(out_.End_Us, at);
                endless_baud_ = baud_;
                Endless_Lines(now_us);
                return;
            }
            for (const std::string& s : Status_Lines)
                Queue(s + "\r\n", at, baud_);
        } else if (line == "$PMXL,DEL") {
            if (Ignore_Erase) return;
            Erased = true;
            // Erasing the flash takes the logger a few seconds.
            Queue("MEMORY ERASED\r\n", at + 5'000'000, baud_);
        } else if (line.rfind("$PMXL,IGC,", 0) == 0 && line.size() == 11) {
            static constexpr int speeds[] = {4800, 9600, 19200, 38400, 57600};
            // The size check leaves exactly one character after the comma: "$PMXL,IGC,2" gives 2,
            // so 19200.
            const int d = line[10] - '0';
            if (d < 0 || d > 4) {
                Host_Errors.push_back("unknown speed: " + line);
                return;
            }
            Send_Flight(now_us, speeds[d]);
        } else {
            Host_Errors.push_back("unknown: " + line);
        }
        return;
    }
    // WenLog: every own command carries its checksum.
    const auto star = line.rfind('*');
    // Exactly two characters must follow the last star.
    if (star == std::string::npos || star + 3 != line.size() ||
        line.substr(star + 1) != Sim_Nmea_Checksum(line)) {
        Host_Errors.push_back("checksum: " + line);
        return;
    }
    // The body keeps its star but loses the checksum, hence the "*" ending the commands compared
    // below.
    const std::string body = line.substr(0, star + 1);
    Commands.push_back(body);
    Command_Bauds.push_back(line_baud_);
    if (Silent) return;
    if (body == "$PBRIGC,*") {
        Send_Flight(now_us, line_baud_);
    } else if (body == "$PWEN,GETTMZ,*") {
        Queue("$TMZ," + Time_Zone_Text + "\r\n", at, line_baud_);
    } else if (body.rfind("$PWEN,SETTMZ,", 0) == 0) {
        // 13 characters stand before the zone and ",*" after it: "$PWEN,SETTMZ,+02,*" has 18,
        // leaving 3 for "+02".
        Time_Zone_Text = body.substr(13, body.size() - 15);
    } else if (body == "$PWEN,GETPNR,*") {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%05d", Pilot_Number);
        Queue(std::string("$PWEN,GETPNR,") + buf + "\r\n", at, line_baud_);
    } else if (body.rfind("$PWEN,SETPNR,", 0) == 0 && body.size() == 20) {
        if (Ignore_Pilot) return;
        Pilot_Number = std::stoi(body.substr(13, 5));
        Erased = true;
        Flight.clear();
    } else if (body == "$DUMPIT,*") {
        if (!Endless_Line.empty()) {
            out_.End_Us = std::max(out_.End_Us, at);
            endless_baud_ = line_baud_;
            Endless_Lines(now_us);
            return;
        }
        for (const std::string& s : Dump_Lines)
            Queue(s + "\r\n", at, line_baud_);
    } else {
        Host_Errors.push_back("unknown: " + line);
    }
}

std::string IGC_Logger_Simulator::Take_Due(int64_t now_us) {
    std::string out;
    // The $PMLR side first: the two never talk at once.
    out += Pmlr.Take_Due(now_us);
    out += out_.Take_Due(now_us, line_baud_);
    Endless_Lines(now_us);
    // The MaxLogger falls back to 4800 only when its last piece has been taken; until then
    // commands sent at 4800 during a faster transfer count as garbled.
    if (out_.Empty()) baud_ = 4800;
    return out;
}

std::optional<int64_t> IGC_Logger_Simulator::Next_Due() const {
    const std::optional<int64_t> pmlr = Pmlr.Next_Due(), own = out_.Next_Due();
    if (pmlr && own) return std::min(*pmlr, *own);
    return pmlr ? pmlr : own;
}

} // namespace qv::test
