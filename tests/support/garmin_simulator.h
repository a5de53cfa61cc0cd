// A Garmin receiver on the serial link, written from the wire format and
// not from QV's own link code: frames 10 id size data chk 10 03 with
// chk = -(id + size + sum of data) mod 256 and every 0x10 of size, data and
// checksum doubled; ACK 6, NAK 21, product request 254, product data 255,
// protocol array 253.
//
// It answers the identification exchange and the transfers of its track
// log (command 6) and waypoints (command 7), checks every frame the host
// sends, keeps a transcript, and can corrupt, cut short, delay or withhold
// its replies.
//
// It is as strict as a receiver: every packet it sends but an ACK or NAK
// waits for the host's ACK of that packet's id (an ACK of another id
// acknowledges nothing, and the receiver goes on waiting); a NAK has the
// packet sent again; a well-formed host packet is acknowledged even when
// the receiver does nothing with it, and a broken host frame is answered
// with a NAK.
#pragma once

#include "simulated_instrument.h"

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::test {

struct Simulated_Receiver {
    std::string Name;
    int16_t Product_Id = 0;
    int16_t Software_Version = 0;
    std::string Description;
    // The protocol array ('A' or 'D' and a number); empty for a receiver
    // that predates it.
    std::vector<std::pair<char, uint16_t>> Protocols;
    // The data of the Extended Product Data packets (id 248) that newer
    // receivers send between the product data and the protocol array, each
    // acknowledged before the next.
    std::vector<std::string> Extended_Product_Data = {};
};

// The receivers the tests meet: "GPS 12" (predates the protocol array),
// "eTrex" (sends one with A100 D108 and A301 D310 D301), "GPS 12 XL v4"
// (product 96 past its table version: sends an array), "Mystery" (a
// product id the table lacks, with an array) and "GPSMAP 60" (two Extended
// Product Data packets before its array, A100 D108 and A301 D310 D301).
const std::vector<Simulated_Receiver>& Receiver_Table();
const Simulated_Receiver& Receiver(const std::string& name);

// The simulator's own codec.
std::string Sim_Frame(uint8_t id, std::string_view data, bool bad_checksum = false);
// "10 FE 01 20 E1 10 03".
std::string Hex(std::string_view bytes);

// The simulator's own encoders of Garmin's record layouts.
struct Sim_Point {
    int32_t Lat = 0, Lon = 0; // semicircles
    uint32_t Time = 0;        // seconds since 1989-12-31 00:00:00 UTC
    float Altitude = 1.0e25f; // D301 only; 1.0e25 is "unknown"
    bool New_Track = false;
};
std::string Sim_D300(const Sim_Point& p);
std::string Sim_D301(const Sim_Point& p);
std::string Sim_D310(const std::string& ident);
struct Sim_Waypoint {
    std::string Ident;
    int32_t Lat = 0, Lon = 0;
    float Altitude = 1.0e25f; // D108/D109 only
    std::string Comment;
};
// D100-D104, D107 (fixed fields, blank-padded), D108 and D109 (texts ended
// by 0 bytes), D151, D152, D154, D155 (the common prefix and their tails).
std::string Sim_Waypoint_Data(int type, const Sim_Waypoint& w);

// A waypoint the host uploaded, as the simulator's own decoder reads it.
struct Sim_Uploaded_Waypoint {
    int Type = 0;
    std::size_t Size = 0;
    std::string Ident, Comment;  // as in the record, blanks kept
    double Lat = 0.0, Lon = 0.0; // degrees
    float Altitude = 1.0e25f;    // D108 and D109
    int Symbol = 0;
};
// A Pid_Wpt_Data record in layout D100..D109; nullopt when the bytes are
// not that layout (its size, its string terminators, D109's data type).
std::optional<Sim_Uploaded_Waypoint> Sim_Decode_Waypoint(int type, std::string_view data);
// The waypoint type a receiver declares: the D after A100 in its protocol
// array; for one without an array, the type its product has always used.
int Declared_Waypoint_Type(const Simulated_Receiver& receiver);

// One packet of a transfer.
struct Sim_Record {
    uint8_t Id = 0;
    std::string Data;
};

class Garmin_Simulator : public Simulated_Instrument {
  public:
    explicit Garmin_Simulator(Simulated_Receiver receiver);

    // Faults on the n-th packet the receiver sends (counting from 0, ACKs
    // included); a repeat after a NAK goes out sound.
    // Corrupt_Always spoils every sending of the packet, repeats included
    // (a frame lost for good); Cut_Record sends the record's first half in
    // a well-formed frame.
    enum class Fault { Corrupt_Checksum, Drop_Byte, Double_DLE, Corrupt_Always, Cut_Record };
    void Inject(Fault fault, int packet);
    // Faults on a packet of the next transfer: -1 the records packet, 0..
    // the records, the record count the transfer-complete packet.
    void Inject_Record(Fault fault, int record);

    // What command 6 (track log) and command 7 (waypoints) transfer: the
    // records packet, these records one per acknowledgement, and the
    // transfer-complete packet.
    std::vector<Sim_Record> Track_Log;
    std::vector<Sim_Record> Waypoints;
    // A records packet announcing another count than the records held.
    std::optional<int> Announced_Count;
    // Records the host acknowledged in the last transfer, and whether it
    // acknowledged the transfer-complete packet.
    int Records_Acked = 0;
    bool Transfer_Acked = false;
    // Sends this many packets and then nothing more (0: a silent receiver).
    int Stop_After = -1;
    // Time between the end of a host packet and the start of the reply.
    int64_t Reply_Delay_Us = 0;
    // A receiver set to NMEA, not GARMIN: it answers every host packet with
    // a sentence and nothing else.
    bool Set_To_Nmea = false;

    // Uploads from the host: the records packet, each waypoint (decoded in
    // Upload_Type, 0 for the declared type), the transfer-complete packet.
    int Upload_Type = 0;
    // The waypoints acknowledged, in order, over all transfers.
    std::vector<Sim_Uploaded_Waypoint> Uploaded;
    int Upload_Announced = -1;     // the count of the last records packet
    bool Upload_Completed = false; // the transfer-complete packet came
    // The waypoint packets that were no record of the type.
    int Upload_Undecodable = 0;
    // The n-th waypoint (from 0) is refused with a NAK this many times
    // before it is taken; from waypoint Silent_On_Waypoint on, no reply.
    std::map<int, int> Nak_Waypoint;
    int Silent_On_Waypoint = -1;

    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;

    // Every frame either way, in order: "host 10 FE 01 20 E1 10 03" and
    // "gps 10 06 02 FE 00 FA 10 03" (as on the wire, stuffed).
    std::vector<std::string> Transcript;
    // Every byte the host sent, exactly (the 00 before and after included).
    std::string Host_Bytes;
    // The host's frames that were not well formed, and bytes outside frames
    // other than the 00 fill.
    std::vector<std::string> Host_Errors;
    int Packets_Sent = 0;

  private:
    void Host_Frame(uint8_t id, const std::string& data);
    void Host_Ack(const std::string& data, int64_t at_us);
    bool Host_Upload_Frame(uint8_t id, const std::string& data, int64_t at_us);
    // The identification after the product data: the extended product
    // data, one packet per ACK, then the protocol array.
    void Send_Identification_Next(int64_t at_us);
    std::map<int, int> naks_sent_;
    void Send(uint8_t id, const std::string& data, int64_t at_us, bool repeat = false);
    // Bytes outside any frame (an NMEA sentence).
    void Send_Raw(const std::string& bytes, int64_t at_us);
    void Start_Transfer(const std::vector<Sim_Record>& records, uint16_t command, int64_t at_us);
    void Send_Next(int64_t at_us);
    void Parse();

    Simulated_Receiver receiver_;
    std::vector<std::pair<Fault, int>> faults_;
    std::string in_;
    int64_t in_time_ = 0;
    struct Out {
        int64_t Due;
        std::string Bytes;
    };
    std::deque<Out> out_;
    // The last data packet sent (not an ACK or NAK), for a repeat after a
    // NAK, and whether it still waits for its ACK.
    std::pair<uint8_t, std::string> last_{0, {}};
    bool awaiting_ack_ = false;
    // The next Extended Product Data packet of the identification.
    size_t extended_next_ = 0;
    // The transfer under way: its packets, the next to send, and the index
    // of the one sent last (-1 the records packet).
    std::vector<Sim_Record> transfer_;
    size_t next_ = 0;
    int record_ = -2;
    std::vector<std::pair<Fault, int>> record_faults_, pending_record_faults_;
};

} // namespace qv::test
