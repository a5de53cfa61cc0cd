// An Aircotec Top Navigator handing a flight over in its PWC, TNC or MXP
// format, written from the record layouts and not from QV's own code:
//   PWC: "@tn" ver(3) serial(4 bytes, high first) 2 yymmddhhmmss 2 count(hex4) 2 CR LF   (34)
//        number(hex4) lat(hex6) lon(hex6) alt(hex4) 2 CR LF                            (24)
//   TNC: "@TN" 2 serial(hex4) ver(2) 4 yymmdd hhmm(take-off) hhmm(landing) zone(2)
//        location(11) 36 CR LF                                                        (80)
//        hhmmss wind(8) CR LF (16);  lat(hex6) lon(hex6) alt(hex4) 14 CR LF (32);  "@EOF" CR LF
//   MXP: "@" 2 ver(4) serial(hex4) 2 yymmddhhmmss 2 count(hex4) interval(2 bytes) 5 CR LF (40)
//        number(hex4) offset(hex4) 2 lat(hex6) lon(hex6) alt(hex4) 2 CR LF             (30)
// Positions are 24-bit two's complement: 1/6000 degree (PWC, TNC) and
// 1/24000 degree (MXP). The binary fields carry CR, LF, XON and XOFF on
// purpose, and the TNC wind bytes XON and XOFF.
//
// Waypoints (both directions at 9600 baud), 31-byte records:
//   "@@" "WP" 81h alt(2, high first) name(11) country(2) 0 0 lat(3) lon(3) xor CR LF
// positions 1/6000 degree, 24-bit two's complement, low byte first; xor of
// "WP" to the longitude. Each record is answered with "@@OK" 04h CR LF.
//
// The simulator sends its bytes at the line's pace once the operator has
// "pressed its button" (Press_Delay_Us after the host first looks), keeps
// every byte the host sent, and can go silent part way.
#pragma once

#include "simulated_instrument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

struct Sim_Fix {
    int32_t Lat_6000 = 0; // 1/6000 degree, north positive
    int32_t Lon_6000 = 0; // east positive
    int Altitude = 0;     // metres
    int64_t Clock = 0;    // the instrument's clock: seconds after midnight of the flight's day
};

struct Sim_Flight {
    std::string Name;
    int Year = 2004, Month = 6, Day = 5; // the flight's day on the instrument's clock
    int64_t Takeoff = 0;                 // the instrument's clock
    std::vector<Sim_Fix> Fixes;
    uint32_t Serial = 0x0D0A1311; // CR LF XOFF XON
    uint16_t Interval = 0x0D0A;   // CR LF
    int Zone = 2;                 // what the instrument says it uses (shown only)
};

// The records of a flight as the instrument sends them (also the lines of
// its .pwc and .tnc files). With flow_control the instrument's own XOFF
// and XON go with them, as they do on a line without software handshake:
// XOFF XON before every record and an XON after each data record's first
// character (a digit).
std::string Sim_Pwc(const Sim_Flight& flight, bool flow_control = false);
// A time record before the first fix and before every fixes_per_time-th.
std::string Sim_Tnc(const Sim_Flight& flight, int fixes_per_time = 30, bool flow_control = false);
std::string Sim_Mxp(const Sim_Flight& flight, bool flow_control = false);
// "0A3F", "FCEED8": the simulator's own hexadecimal text.
std::string Sim_Hex(int64_t value, int digits);

class Topnav_Simulator : public Simulated_Instrument {
  public:
    Topnav_Simulator(std::string stream, int baud);

    int64_t Press_Delay_Us = 500000;
    // The line goes dead after this many bytes (-1: never).
    int64_t Cut_After = -1;

    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;

    std::string Host_Bytes;
    int64_t Sent = 0;

  private:
    int64_t Due(int64_t byte) const;
    std::string stream_;
    double byte_us_;
    int64_t t0_ = -1;
};

struct Sim_Topnav_Waypoint {
    std::string Name; // 11 characters
    std::string Country = "ZA";
    int32_t Lat_6000 = 0; // north positive
    int32_t Lon_6000 = 0; // east positive
    int Altitude = 0;     // metres, 0 to 32767
    friend bool operator==(const Sim_Topnav_Waypoint&, const Sim_Topnav_Waypoint&) = default;
};

// A waypoint record as the instrument sends it.
std::string Sim_Wpt_Record(const Sim_Topnav_Waypoint& wp);
// A host packet: nullopt unless it is the 31 bytes of a waypoint record
// with a good check byte followed by two zero bytes.
std::optional<Sim_Topnav_Waypoint> Sim_Decode_Wpt(std::string_view packet);
inline constexpr std::string_view Sim_Ok{"@@OK\x04\r\n", 7};

// A Top Navigator exchanging waypoints. Sending: it sends To_Send one
// record at a time, the first once the operator has "pressed its button",
// each further one when the host has acknowledged the one before, then
// End_Record (when not empty). Receiving (To_Send empty): it decodes each
// 33-byte packet of the host and answers it as Replies says.
class Topnav_Waypoint_Simulator : public Simulated_Instrument {
  public:
    explicit Topnav_Waypoint_Simulator(int baud = 9600);

    enum class Reply { Ok, None, Corrupt, Late };
    std::vector<std::string> To_Send;
    std::string End_Record;
    std::vector<Reply> Replies; // per packet; Ok beyond them
    // A reply goes out as the instrument's whole 33-byte buffer: the
    // 7-byte frame and 26 zero bytes.
    bool Padded_Replies = false;
    // XOFF XON before every reply and record sent, and an XON inside each
    // reply frame after its "@@".
    bool Flow_Control = false;
    int64_t Press_Delay_Us = 300000;
    int64_t Late_Us = 30000000; // well after the host has given up

    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;

    std::vector<Sim_Topnav_Waypoint> Received; // decoded packets
    std::vector<std::string> Bad_Packets;      // packets that did not decode
    int Acks = 0;                              // good acknowledgements from the host
    std::string Host_Bytes;

  private:
    void Queue(std::string bytes, int64_t at_us);
    std::string Reply_Bytes(std::string frame) const;
    std::string Record_Bytes(const std::string& record) const;
    double byte_us_;
    bool started_ = false;
    size_t next_record_ = 0;
    size_t consumed_ = 0; // of Host_Bytes, in 33-byte packets
    std::string pending_;
    int64_t next_due_ = 0;
};

} // namespace qv::test
