/*
 * Simulates a logger that takes checksummed $PMLR text commands and sends its memory as binary
 * frames, and holds the timed output queue that paces the bytes. Receive cuts host bytes into
 * lines, Line checks and acts on them, and Start_Transfer queues an opening frame, the data frames
 * and a closing frame, with injected faults worked in. Commands are heard at 4800 baud; a transfer
 * moves baud_ to the requested speed until the host sends any byte. The free functions build the
 * same bytes for tests to compare with.
 */
#include "pmlr_simulator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv::test {

namespace {

// High byte first, keeping only the lowest bytes asked for: 15000 in three bytes is 00 3A 98.
void Put_Be(std::string& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Also cuts a longer text to n, so the fields after it keep their places.
std::string Pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// Returns 0 for an unknown code, which Line reports as an unknown transfer.
int Speed_Of(std::string_view code) {
    if (code == "10") return 4800;
    if (code == "00") return 19200;
    if (code == "01") return 38400;
    if (code == "02") return 57600;
    return 0;
}

} // namespace

uint16_t Sim_Sum(std::string_view text) {
    uint32_t sum = 0;
    for (const char c : text)
        sum += static_cast<uint8_t>(c);
    return static_cast<uint16_t>(sum);
}

// The body includes its last comma, since the sum covers it; four upper-case hex digits follow.
std::string Sim_Command(std::string_view body) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", Sim_Sum(body));
    return std::string(body) + hex;
}

// An entry is 2 + 4 + 4 + 4 + 3 + 1 = 18 bytes, with no separator, so a reader depends on this
// fixed size.
std::string Sim_Fix_Bytes(const Sim_Fix& f) {
    std::string b;
    Put_Be(b, static_cast<uint16_t>(f.Number), 2);
    Put_Be(b, static_cast<uint32_t>(f.Time), 4);
    Put_Be(b, static_cast<uint32_t>(f.Lat_Raw), 4);
    Put_Be(b, static_cast<uint32_t>(f.Lon_Raw), 4);
    Put_Be(b, f.Alt_Dm, 3);
    b.push_back(static_cast<char>(f.Status));
    return b;
}

// 22 bytes: a six-character name takes the place of the fix's two-byte number, and the last byte
// is zero.
std::string Sim_Waypoint_Bytes(const Sim_Waypoint& w) {
    std::string b = Pad(w.Name, 6);
    Put_Be(b, static_cast<uint32_t>(w.Time), 4);
    Put_Be(b, static_cast<uint32_t>(w.Lat_Raw), 4);
    Put_Be(b, static_cast<uint32_t>(w.Lon_Raw), 4);
    Put_Be(b, w.Alt_Dm, 3);
    b.push_back('\0');
    return b;
}

// The count is written as given and not checked against the entries, which lets a fault claim one
// too many.
std::string Sim_Data_Frame(std::string_view entries, int count) {
    std::string f("\x8B\x01\x02\x03", 4);
    f.push_back('\0');
    f.push_back(static_cast<char>(count));
    f += entries;
    f += "\r\n";
    return f;
}

// The literal is split because D, E and B are hex digits and would otherwise join the \x03 escape.
// The length is 4 + 5 + 2 + 2 = 13.
std::string Sim_Debut_Frame() {
    return std::string("\x8B\x01\x02\x03"
                       "DEBUT\x07\x08\r\n",
                       13);
}

std::string Sim_Fin_Frame() {
    return std::string("\x8B\x01\x02\x03"
                       "FIN\x07\x08\r\n",
                       11);
}

// Half a turn is 2 to the 31st, so 45 degrees gives 536870912. 180 itself would not fit in the
// result; values must stay below it.
int32_t Sim_Raw(double degrees) {
    return static_cast<int32_t>(std::llround(degrees / 180.0 * 2147483648.0));
}

// Numbers and times rise by one per fix and altitude by 10, so every fix differs: the third has
// altitude 15020. Only the first has status 0x01.
std::vector<Sim_Fix> Sim_Track(int n, int16_t first, int32_t time) {
    std::vector<Sim_Fix> fixes;
    for (int i = 0; i < n; ++i) {
        Sim_Fix f;
        f.Number = static_cast<int16_t>(first + i);
        f.Time = time + i;
        f.Lat_Raw = Sim_Raw(45.5 + i * 0.0001);
        f.Lon_Raw = Sim_Raw(6.25 - i * 0.0001);
        f.Alt_Dm = static_cast<uint32_t>(15000 + 10 * i);
        f.Status = i == 0 ? 0x01 : 0x00;
        fixes.push_back(f);
    }
    return fixes;
}

Pmlr_Simulator::Pmlr_Simulator(Kind kind) : kind_(kind) {}

// Faults add up, and one frame may have several. Frames count from 0.
void Pmlr_Simulator::Inject(Fault fault, int frame) {
    faults_.emplace_back(fault, frame);
}

bool Pmlr_Simulator::Has_Fault(Fault f, int frame) const {
    return std::find(faults_.begin(), faults_.end(), std::pair{f, frame}) != faults_.end();
}

void Pmlr_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    // A call without bytes must not end a transfer.
    if (bytes.empty()) return;
    // Any byte from the host ends a transfer.
    if (baud_ != 4800 || !out_.Empty()) {
        // The speed goes back before the check below, so a host still at the transfer speed does
        // stop the transfer, but its bytes are reported as garbled.
        out_.Drop();
        baud_ = 4800;
    }
    endless_on_ = false;
    if (line_baud_ != baud_) {
        Host_Errors.push_back("garbled: host at " + std::to_string(line_baud_) +
                              " baud: " + std::string(bytes));
        return;
    }
    in_ += bytes;
    std::size_t end;
    while ((end = in_.find("\r\n")) != std::string::npos) {
        const std::string line = in_.substr(0, end);
        in_.erase(0, end + 2);
        Line(line, now_us);
    }
}

void Pmlr_Simulator::Queue(std::string bytes, int64_t after_us) {
    out_.Queue(std::move(bytes), after_us, baud_);
}

void Pmlr_Simulator::Line(const std::string& line, int64_t now_us) {
    if (line.rfind("$GPWPL,", 0) == 0 && kind_ == Kind::MLR) {
        const auto star = line.find('*');
        unsigned x = 0;
        for (std::size_t i = 1; i < star && i < line.size(); ++i)
            x ^= static_cast<uint8_t>(line[i]);
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", x);
        // $GPWPL,lat,N,lon,E,ident: six fields, ident (name, "0" and
        // comment) the last, before the one "*".
        const auto fields = std::count(
            line.begin(), line.begin() + static_cast<std::ptrdiff_t>(std::min(star, line.size())),
            ',');
        if (star == std::string::npos || line.substr(star + 1) != hex)
            Host_Errors.push_back("bad checksum: " + line);
        else if (fields != 5)
            Host_Errors.push_back("wrong number of fields: " + line);
        else
            Uploads.push_back(line);
        return;
    }
    if (line.rfind("$PMLR,IDGPS,01,", 0) == 0) {
        // "$PMLR,IDGPS,01," name(9) "," options(7) "*00"
        const std::string rest = line.substr(15);
        // The name is at 0 to 8, the options at 10 to 16 and "*00" at 17. This command ends in
        // that fixed text instead of a sum, so it is handled before the sum check.
        if (rest.size() != 9 + 1 + 7 + 3 || rest[9] != ',' || rest.substr(17) != "*00") {
            Host_Errors.push_back("bad identity: " + line);
            return;
        }
        Commands.push_back(line);
        if (!Ignore_Id_Write) {
            Id_Name = rest.substr(0, 9);
            Id_Options = rest.substr(10, 7);
        }
        return;
    }
    // The command is rebuilt from everything up to its last comma and must match the whole line,
    // so lower-case hex digits fail too.
    const auto last_comma = line.rfind(',');
    if (line.rfind("$PMLR,", 0) != 0 || last_comma == std::string::npos ||
        Sim_Command(line.substr(0, last_comma + 1)) != line) {
        Host_Errors.push_back("bad command: " + line);
        return;
    }
    Commands.push_back(line);
    if (Silent) return;
    const std::string body = line.substr(0, last_comma + 1);
    const int64_t at = now_us + Reply_Delay_Us;
    if (body == "$PMLR,06,00,") {
        // Nothing is left to do: Receive dropped the transfer when the bytes came in.
        return;
    } else if (body == "$PMLR,26,01,01," || body == "$PMLR,0E,01,01,") {
        out_.End_Us = 0;
        if (!Noise_Before_Identity.empty()) Queue(Noise_Before_Identity, at);
        // The MLR kind says its identity six times over, so a host must cope with repeats.
        const int replies = kind_ == Kind::MLR ? 6 : 1;
        for (int i = 0; i < replies; ++i)
            Queue(Identity_Sentence(), at);
    } else if (body == "$PMLR,99,00,") {
        // No answer is sent either way; a host learns the outcome only by reading the memory
        // again.
        if (!Ignore_Erase) {
            Fixes.clear();
            Erased = true;
        }
    } else if (body.rfind("$PMLR,24,02,", 0) == 0 && body.size() == 17) {
        // Two digits of kind, then two of speed: "$PMLR,24,02,0102," asks for kind 1, the fixes,
        // at 57600. Kind 3, the waypoints, exists on the MLR only.
        const int kind = std::stoi(body.substr(12, 2));
        const int baud = Speed_Of(body.substr(14, 2));
        if (baud == 0 || (kind != 1 && kind != 3) || (kind == 3 && kind_ != Kind::MLR))
            Host_Errors.push_back("unknown transfer: " + line);
        else
            Start_Transfer(kind, baud, now_us);
    } else {
        Host_Errors.push_back("unknown command: " + line);
    }
}

std::string Pmlr_Simulator::Identity_Sentence() const {
    // 1-based: name at 23, options (and three blanks) at 33, DEF at 54.
    std::string s = Pad(kind_ == Kind::MLR ? "$PMLR,27,01,MLR,SPV," : "$PMLR,27,01,LOGIT,V2,", 22);
    // A reader finds these fields by position, so each is padded to a fixed width; the sum covers
    // the padding and the last comma.
    s += Pad(Id_Name, 9) + "," + Pad(Id_Options, 7) + "   " + "," + "SN00004711" +
         Pad("FW 2.10 1998-04-01", 19) + ",";
    return Sim_Command(s) + "\r\n";
}

void Pmlr_Simulator::Start_Transfer(int kind, int baud, int64_t now_us) {
    // Set before anything is queued, because Queue stamps each piece with baud_.
    baud_ = baud;
    out_.End_Us = 0;
    Transfer_Bauds.push_back(baud);
    const int64_t at = now_us + Reply_Delay_Us;
    Queue(Before_Debut + Sim_Debut_Frame(), at);
    if (Endless) {
        endless_on_ = true;
        Endless_Frames(now_us);
        return;
    }
    std::vector<std::string> entries;
    int per_frame = Waypoints_Per_Frame;
    if (kind == 1) {
        for (const Sim_Fix& f : Fixes)
            entries.push_back(Sim_Fix_Bytes(f));
        per_frame = Fixes_Per_Frame;
        // The 57 fixes go out as an extra frame ahead of the real ones and are not counted, so
        // fault numbers still start at the first real frame.
        if (Oversized_Frame) {
            std::string many;
            for (int i = 0; i < 57; ++i)
                many += Sim_Fix_Bytes(Sim_Track(1, static_cast<int16_t>(i + 1))[0]);
            Queue(Sim_Data_Frame(many, 57), at);
        }
    } else {
        for (const Sim_Waypoint& w : Waypoints)
            entries.push_back(Sim_Waypoint_Bytes(w));
    }
    int frame = 0;
    // Seven entries at three per frame make frames 0 to 2 with 3, 3 and 1 entries. The number per
    // frame must be above zero, or the loop would not advance.
    for (std::size_t i = 0; i < entries.size(); i += static_cast<std::size_t>(per_frame), ++frame) {
        if (Has_Fault(Fault::Stop, frame)) return;
        const std::size_t n = std::min(entries.size() - i, static_cast<std::size_t>(per_frame));
        std::string body;
        for (std::size_t k = 0; k < n; ++k)
            body += entries[i + k];
        int count = static_cast<int>(n);
        if (Has_Fault(Fault::Claim_More, frame)) ++count;
        // The count stays as it was, so the frame comes out one byte shorter than it claims.
        if (Has_Fault(Fault::Drop_Byte, frame)) body.erase(body.size() / 2, 1);
        std::string bytes = Sim_Data_Frame(body, count);
        // Overwrites the CR and leaves the LF.
        if (Has_Fault(Fault::Corrupt_End, frame)) bytes[bytes.size() - 2] = 'X';
        if (Has_Fault(Fault::Noise, frame)) bytes = std::string("\x01\x02\r\n\x55\xAA", 6) + bytes;
        Queue(bytes, at);
    }
    // frame now equals the number of frames sent: after three, a Stop at 3 sends all the data but
    // no closing frame.
    if (Has_Fault(Fault::Stop, frame)) return;
    Queue(After_Data + Sim_Fin_Frame(), at);
}

void Pmlr_Simulator::Endless_Frames(int64_t now_us) {
    // Holds at most eight frames, refilled by Take_Due, until a byte from the host clears
    // endless_on_.
    while (endless_on_ && out_.Pieces() < 8) {
        Sim_Fix f = Sim_Track(1, ++endless_number_)[0];
        Queue(Sim_Data_Frame(Sim_Fix_Bytes(f), 1), now_us);
    }
}

std::string Pmlr_Simulator::Take_Due(int64_t now_us) {
    // Once the transfer has gone out the logger waits at its speed for the
    // host's end command.
    std::string out = out_.Take_Due(now_us, line_baud_);
    Endless_Frames(now_us);
    return out;
}

std::optional<int64_t> Pmlr_Simulator::Next_Due() const {
    return out_.Next_Due();
}

void Sim_Output::Queue(std::string bytes, int64_t after_us, int baud) {
    // Ten bits per byte on the wire, counting start and stop bits: 2083.3 microseconds at 4800
    // baud.
    const double byte_us = 10.0 * 1e6 / baud;
    const int64_t start = std::max(End_Us, after_us);
    // A piece is due when its last byte has crossed: ten bytes at 4800 starting at 50000 are due
    // at 70833. The next piece starts no earlier.
    End_Us = start + static_cast<int64_t>(byte_us * static_cast<double>(bytes.size()));
    pieces_.push_back({End_Us, std::move(bytes), baud});
}

std::string Sim_Output::Take_Due(int64_t now_us, int line_baud) {
    std::string out;
    // Pieces are handed over whole, never in part, so the size of a piece sets how finely a reader
    // sees time pass.
    while (!pieces_.empty() && pieces_.front().Due <= now_us) {
        std::string bytes = std::move(pieces_.front().Bytes);
        // Sent at one speed and read at another: junk.
        if (pieces_.front().Baud != line_baud)
            for (char& c : bytes)
                c = '\xFF';
        out += bytes;
        pieces_.pop_front();
    }
    // With nothing waiting, the next piece is timed from its own earliest start alone.
    if (pieces_.empty()) End_Us = 0;
    return out;
}

std::optional<int64_t> Sim_Output::Next_Due() const {
    if (pieces_.empty()) return std::nullopt;
    return pieces_.front().Due;
}

} // namespace qv::test
