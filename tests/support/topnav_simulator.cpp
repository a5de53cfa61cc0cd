/*
 * Builds the byte streams of a flight recorder in three record layouts and plays such a stream, or
 * a waypoint exchange, to a host at the pace of a baud rate. Sim_Pwc, Sim_Tnc and Sim_Mxp each
 * turn a Sim_Flight into one string; Topnav_Simulator hands out its string by time alone, whatever
 * the host sends. Topnav_Waypoint_Simulator works in 33-byte host packets: it answers waypoints,
 * or sends the next record of To_Send on an acknowledgement. In both, the first Take_Due starts
 * the play, and a Next_Due of 0 gets the carrier to make that call.
 */
#include "topnav_simulator.h"

#include <algorithm>
#include <cmath>

namespace qv::test {

namespace {

// Keeps the last two decimal digits (123 gives "23"); v must not be negative, or the characters
// fall below '0'.
std::string Two(int64_t v) {
    return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)};
}
std::string Hms(int64_t clock, bool seconds = true) {
    // The second modulo brings a negative clock into the day before: -1 becomes 86399, "235959".
    const int64_t t = (clock % 86400 + 86400) % 86400;
    return Two(t / 3600) + Two(t / 60 % 60) + (seconds ? Two(t % 60) : "");
}
std::string Date(const Sim_Flight& f) {
    return Two(f.Year % 100) + Two(f.Month) + Two(f.Day);
}
constexpr const char* CRLF = "\r\n";
const std::string Flow{'\x13', '\x11'}; // XOFF XON

// A data record with the flow-control bytes: XOFF XON before it, XON after
// its first character.
std::string With_Flow(const std::string& record, bool flow_control) {
    // The record needs at least one character: substr(1) throws on an empty one.
    if (!flow_control) return record;
    return Flow + record.substr(0, 1) + '\x11' + record.substr(1);
}

} // namespace

// Negative values come out as two's complement (-1 in 6 digits is "FFFFFF") and higher digits are
// dropped (65536 in 4 is "0000"). digits must stay below 16, since a shift by 64 is undefined.
std::string Sim_Hex(int64_t value, int digits) {
    const uint64_t mask = (uint64_t{1} << (4 * digits)) - 1;
    auto v = static_cast<uint64_t>(value) & mask;
    std::string s(static_cast<size_t>(digits), '0');
    for (int i = digits - 1; i >= 0; --i, v >>= 4)
        s[static_cast<size_t>(i)] = "0123456789ABCDEF"[v & 15];
    return s;
}

std::string Sim_Pwc(const Sim_Flight& f, bool flow_control) {
    std::string out = (flow_control ? Flow : "") + "@tn" + std::string("V22");
    // The serial number goes out as four raw bytes, high byte first, so the header is not pure
    // text.
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>(f.Serial >> shift & 0xFF);
    out += "  " + Date(f) + Hms(f.Takeoff) + "  " +
           Sim_Hex(static_cast<int64_t>(f.Fixes.size()), 4) + "  " + CRLF;
    for (size_t n = 0; n < f.Fixes.size(); ++n) {
        const Sim_Fix& x = f.Fixes[n];
        out += With_Flow(Sim_Hex(static_cast<int64_t>(n), 4) + Sim_Hex(x.Lat_6000, 6) +
                             Sim_Hex(x.Lon_6000, 6) + Sim_Hex(x.Altitude, 4) + "  " + CRLF,
                         flow_control);
    }
    return out;
}

// fixes_per_time must be positive. A time record precedes fixes 0, fixes_per_time and so on: with
// 3, it comes before fixes 0, 3 and 6.
std::string Sim_Tnc(const Sim_Flight& f, int fixes_per_time, bool flow_control) {
    const int64_t landing = f.Fixes.empty() ? f.Takeoff : f.Fixes.back().Clock;
    std::string location = "FIESCH     ";
    std::string out = (flow_control ? Flow : "") + "@TN  " + Sim_Hex(f.Serial & 0xFFFF, 4) + "V3" +
                      "    " + Date(f) + Hms(f.Takeoff, false) + Hms(landing, false) + Two(f.Zone) +
                      location + std::string(36, '.') + CRLF;
    // Wind bytes, text in the format but here with XON, XOFF and a NUL.
    const std::string wind{'\x11', '\x13', 'S', 'W', '\0', '\x11', '0', '5'};
    for (size_t n = 0; n < f.Fixes.size(); ++n) {
        const Sim_Fix& x = f.Fixes[n];
        if (n % static_cast<size_t>(fixes_per_time) == 0)
            out += With_Flow(Hms(x.Clock) + wind + CRLF, flow_control);
        out += With_Flow(Sim_Hex(x.Lat_6000, 6) + Sim_Hex(x.Lon_6000, 6) + Sim_Hex(x.Altitude, 4) +
                             std::string(14, ' ') + CRLF,
                         flow_control);
    }
    return out + With_Flow(std::string("@EOF") + CRLF, flow_control);
}

std::string Sim_Mxp(const Sim_Flight& f, bool flow_control) {
    std::string out = (flow_control ? Flow : "") + "@  " + std::string("2004") +
                      Sim_Hex(f.Serial & 0xFFFF, 4) + "  " + Date(f) + Hms(f.Takeoff) + "  " +
                      Sim_Hex(static_cast<int64_t>(f.Fixes.size()), 4);
    // Raw bytes, high byte first: an interval of 300 is 0x01 0x2C.
    out += static_cast<char>(f.Interval >> 8);
    out += static_cast<char>(f.Interval & 0xFF);
    out += std::string(5, ' ') + CRLF;
    for (size_t n = 0; n < f.Fixes.size(); ++n) {
        const Sim_Fix& x = f.Fixes[n];
        // Here fixes count from 1 and carry seconds since takeoff, not the time of day. The
        // coordinates are widened to 64 bits before the multiplication so that it cannot overflow;
        // Sim_Hex then keeps the low 24 bits.
        out += With_Flow(Sim_Hex(static_cast<int64_t>(n + 1), 4) + Sim_Hex(x.Clock - f.Takeoff, 4) +
                             "  " + Sim_Hex(int64_t{x.Lat_6000} * 4, 6) +
                             Sim_Hex(int64_t{x.Lon_6000} * 4, 6) + Sim_Hex(x.Altitude, 4) + "  " +
                             CRLF,
                         flow_control);
    }
    return out;
}

Topnav_Simulator::Topnav_Simulator(std::string stream, int baud)
    : stream_(std::move(stream)), byte_us_(10.0 * 1e6 / baud) {}

void Topnav_Simulator::Receive(std::string_view bytes, int64_t) {
    Host_Bytes += bytes;
}

int64_t Topnav_Simulator::Due(int64_t byte) const {
    // Computed from the start for each byte, so rounding does not add up: at 9600 baud (1041.67 us
    // a byte) the first two are due 1042 and 2084 us after the delay.
    return t0_ + Press_Delay_Us + static_cast<int64_t>(std::ceil(byte_us_ * (byte + 1)));
}

std::string Topnav_Simulator::Take_Due(int64_t now_us) {
    if (t0_ < 0) t0_ = now_us;
    // A negative Cut_After plays the whole stream; otherwise the stream ends after that many
    // bytes, and Next_Due must use the same end or the carrier would keep waking for nothing.
    const int64_t end = Cut_After < 0
                            ? static_cast<int64_t>(stream_.size())
                            : std::min<int64_t>(Cut_After, static_cast<int64_t>(stream_.size()));
    const int64_t from = Sent;
    while (Sent < end && Due(Sent) <= now_us)
        ++Sent;
    return stream_.substr(static_cast<size_t>(from), static_cast<size_t>(Sent - from));
}

std::optional<int64_t> Topnav_Simulator::Next_Due() const {
    const int64_t end = Cut_After < 0
                            ? static_cast<int64_t>(stream_.size())
                            : std::min<int64_t>(Cut_After, static_cast<int64_t>(stream_.size()));
    if (Sent >= end) return std::nullopt;
    // Until the carrier first looks, the button press is still to come.
    return t0_ < 0 ? 0 : Due(Sent);
}

namespace {

// Low 24 bits, low byte first: -2 is FE FF FF.
void Put3(std::string& out, int32_t v) {
    const auto u = static_cast<uint32_t>(v) & 0xFFFFFF;
    for (int shift = 0; shift <= 16; shift += 8)
        out += static_cast<char>(u >> shift & 0xFF);
}
int32_t Get3(std::string_view b, size_t at) {
    uint32_t u = 0;
    for (size_t k = 0; k < 3; ++k)
        u |= uint32_t{static_cast<uint8_t>(b[at + k])} << (8 * k);
    // Bit 23 is the sign: 0xFFFFFE minus 0x1000000 gives -2 again.
    return (u & 0x800000) ? static_cast<int32_t>(u) - 0x1000000 : static_cast<int32_t>(u);
}
// Both ends are included, so b must reach index to.
char Xor(std::string_view b, size_t from, size_t to) {
    uint8_t x = 0;
    for (size_t i = from; i <= to; ++i)
        x ^= static_cast<uint8_t>(b[i]);
    return static_cast<char>(x);
}

} // namespace

std::string Sim_Wpt_Record(const Sim_Topnav_Waypoint& wp) {
    std::string r = "@@WP\x81";
    r += static_cast<char>(wp.Altitude >> 8 & 0xFF);
    r += static_cast<char>(wp.Altitude & 0xFF);
    r += (wp.Name + std::string(11, ' ')).substr(0, 11);
    r += (wp.Country + "  ").substr(0, 2);
    r += std::string(2, '\0');
    Put3(r, wp.Lat_6000);
    Put3(r, wp.Lon_6000);
    // Covers "WP" through the last longitude byte, leaving out the two '@'. Sim_Decode_Wpt relies
    // on these offsets.
    r += Xor(r, 2, 27);
    return r + CRLF;
}

std::optional<Sim_Topnav_Waypoint> Sim_Decode_Wpt(std::string_view p) {
    // A host packet is the 31-byte record plus two zero bytes, so the bare output of
    // Sim_Wpt_Record is refused. The size test comes first because the indexing after it is
    // unchecked.
    if (p.size() != 33 || p.substr(0, 5) != "@@WP\x81" || p[28] != Xor(p, 2, 27) ||
        p.substr(29, 2) != CRLF || p[31] != 0 || p[32] != 0 || p[20] != 0 || p[21] != 0)
        return std::nullopt;
    Sim_Topnav_Waypoint wp;
    wp.Altitude = static_cast<uint8_t>(p[5]) * 256 + static_cast<uint8_t>(p[6]);
    // The padding stays: a name sent as "ABC" comes back with eight spaces after it.
    wp.Name = std::string(p.substr(7, 11));
    wp.Country = std::string(p.substr(18, 2));
    wp.Lat_6000 = Get3(p, 22);
    wp.Lon_6000 = Get3(p, 25);
    return wp;
}

Topnav_Waypoint_Simulator::Topnav_Waypoint_Simulator(int baud) : byte_us_(10.0 * 1e6 / baud) {}

void Topnav_Waypoint_Simulator::Queue(std::string bytes, int64_t at_us) {
    // at_us counts only when nothing is pending; otherwise the bytes follow straight on from those
    // already queued.
    if (pending_.empty()) next_due_ = at_us + static_cast<int64_t>(std::ceil(byte_us_));
    pending_ += bytes;
}

std::string Topnav_Waypoint_Simulator::Reply_Bytes(std::string frame) const {
    if (Flow_Control) frame = Flow + frame.substr(0, 2) + '\x11' + frame.substr(2);
    // Brings a 7-byte reply to 33 bytes, the size of a host packet.
    if (Padded_Replies) frame += std::string(26, '\0');
    return frame;
}

std::string Topnav_Waypoint_Simulator::Record_Bytes(const std::string& record) const {
    return Flow_Control ? Flow + record : record;
}

void Topnav_Waypoint_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    Host_Bytes += bytes;
    // Host_Bytes keeps the full record of what came in; consumed_ marks how far it is handled, and
    // an incomplete packet waits for the next call.
    while (Host_Bytes.size() - consumed_ >= 33) {
        const std::string_view p = std::string_view(Host_Bytes).substr(consumed_, 33);
        consumed_ += 33;
        if (!To_Send.empty()) {
            // The host's acknowledgement of the record sent last.
            if (p.substr(0, 7) != Sim_Ok) continue;
            ++Acks;
            // With two records, the first acknowledgement sends record 1, the second sends
            // End_Record, and the third finds next_record_ past the size, so the end goes out
            // once.
            if (next_record_ < To_Send.size())
                Queue(Record_Bytes(To_Send[next_record_++]), now_us + 20000);
            else if (next_record_++ == To_Send.size() && !End_Record.empty())
                Queue(Record_Bytes(End_Record), now_us + 20000);
            continue;
        }
        // Taken before the packet is stored, so the first has index 0. The reply depends on this
        // position and not on whether the packet decoded; past the end of Replies it is Ok.
        const size_t k = Received.size() + Bad_Packets.size();
        if (const auto wp = Sim_Decode_Wpt(p))
            Received.push_back(*wp);
        else
            Bad_Packets.emplace_back(p);
        switch (k < Replies.size() ? Replies[k] : Reply::Ok) {
        case Reply::Ok:
            Queue(Reply_Bytes(std::string(Sim_Ok)), now_us + 20000);
            break;
        case Reply::Corrupt:
            Queue(Reply_Bytes("@@OK\x05\r\n"), now_us + 20000);
            break;
        case Reply::Late:
            Queue(Reply_Bytes(std::string(Sim_Ok)), now_us + Late_Us);
            break;
        case Reply::None:
            break;
        }
    }
}

std::string Topnav_Waypoint_Simulator::Take_Due(int64_t now_us) {
    if (!started_) {
        started_ = true;
        if (!To_Send.empty()) Queue(Record_Bytes(To_Send[next_record_++]), now_us + Press_Delay_Us);
    }
    std::string out;
    while (!pending_.empty() && next_due_ <= now_us) {
        out += pending_.front();
        pending_.erase(0, 1);
        // Rounded up per byte, so at 9600 baud 100 bytes take 104200 us.
        next_due_ += static_cast<int64_t>(std::ceil(byte_us_));
    }
    return out;
}

std::optional<int64_t> Topnav_Waypoint_Simulator::Next_Due() const {
    if (!started_) return 0;
    if (pending_.empty()) return std::nullopt;
    // Valid only while pending_ holds bytes; Queue sets it afresh after a pause.
    return next_due_;
}

} // namespace qv::test
