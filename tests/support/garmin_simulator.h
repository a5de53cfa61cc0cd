// A Garmin receiver on the serial link, written from the wire format and
// not from QV's own link code: frames 10 id size data chk 10 03 with
// chk = -(id + size + sum of data) mod 256 and every 0x10 of size, data and
// checksum doubled; ACK 6, NAK 21, product request 254, product data 255,
// protocol array 253.
//
// It answers the identification exchange, checks every frame the host
// sends, keeps a transcript, and can corrupt, cut short, delay or withhold
// its replies.
#pragma once

#include "simulated_instrument.h"

#include <deque>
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
};

// The receivers the tests meet: "GPS 12" (predates the protocol array),
// "eTrex" (sends one with A100 D108 and A301 D310 D301), "GPS 12 XL v4"
// (product 96 past its table version: sends an array) and "Mystery"
// (a product id the table lacks, with an array).
const std::vector<Simulated_Receiver>& Receiver_Table();
const Simulated_Receiver& Receiver(const std::string& name);

// The simulator's own codec.
std::string Sim_Frame(uint8_t id, std::string_view data, bool bad_checksum = false);
// "10 FE 01 20 E1 10 03".
std::string Hex(std::string_view bytes);

class Garmin_Simulator : public Simulated_Instrument {
  public:
    explicit Garmin_Simulator(Simulated_Receiver receiver);

    // Faults on the n-th packet the receiver sends (counting from 0, ACKs
    // included); a repeat after a NAK goes out sound.
    enum class Fault { Corrupt_Checksum, Drop_Byte, Double_DLE };
    void Inject(Fault fault, int packet);
    // Sends this many packets and then nothing more (0: a silent receiver).
    int Stop_After = -1;
    // Time between the end of a host packet and the start of the reply.
    int64_t Reply_Delay_Us = 0;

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
    void Send(uint8_t id, const std::string& data, int64_t at_us);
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
    // The last data packet sent (not an ACK), for a repeat after a NAK.
    std::pair<uint8_t, std::string> last_{0, {}};
};

} // namespace qv::test
