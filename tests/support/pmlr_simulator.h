// A $PMLR logger (a Log_It or an MLR receiver) on the serial link, written
// from the wire format and not from QV's own protocol code: command
// sentences at 4800 baud, each checked for its 16-bit byte-sum checksum;
// "$PMLR,24,02,KKBB" switches the logger to the transfer speed BB (10 4800,
// 00 19200, 01 38400, 02 57600) and sends its track (KK 01) or waypoints
// (KK 03) as a DEBUT frame (13 bytes), data frames of up to 56 18-byte
// fixes or 46 22-byte waypoints, and a FIN frame (11 bytes); any byte from
// the host ends a transfer and brings it back to 4800.
//
// Bytes either way at a speed other than the logger's own arrive garbled,
// so a host that forgets the baud switch gets nothing readable. It keeps a
// transcript, records uploads, and can corrupt, cut short or withhold its
// frames.
#pragma once

#include "simulated_instrument.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

// What an instrument has sent and the host not yet read: each piece is due once
// its last byte has crossed the line at the speed it went out at; a host
// listening at another speed reads junk.
class Sim_Output {
  public:
    void Queue(std::string bytes, int64_t after_us, int baud);
    std::string Take_Due(int64_t now_us, int line_baud);
    std::optional<int64_t> Next_Due() const;
    bool Empty() const { return pieces_.empty(); }
    std::size_t Pieces() const { return pieces_.size(); }
    void Drop() { pieces_.clear(); }
    int64_t End_Us = 0; // when the last queued byte has gone out

  private:
    struct Piece {
        int64_t Due;
        std::string Bytes;
        int Baud;
    };
    std::deque<Piece> pieces_;
};

struct Sim_Fix {
    int16_t Number = 0;
    int32_t Time = 0; // seconds since 1980-01-06 UTC
    int32_t Lat_Raw = 0;
    int32_t Lon_Raw = 0;
    uint32_t Alt_Dm = 0;
    uint8_t Status = 0;
};

struct Sim_Waypoint {
    std::string Name; // 6 characters
    int32_t Time = 0;
    int32_t Lat_Raw = 0;
    int32_t Lon_Raw = 0;
    uint32_t Alt_Dm = 0;
};

// The simulator's own codec.
uint16_t Sim_Sum(std::string_view text);
// body ("$PMLR,06,00,") with its four hex digits.
std::string Sim_Command(std::string_view body);
std::string Sim_Fix_Bytes(const Sim_Fix& f);
std::string Sim_Waypoint_Bytes(const Sim_Waypoint& w);
std::string Sim_Data_Frame(std::string_view entries, int count);
std::string Sim_Debut_Frame();
std::string Sim_Fin_Frame();
// Degrees to the 180 / 2^31 unit, rounded.
int32_t Sim_Raw(double degrees);
// n fixes numbered from first, a second apart from time, the first
// opening a segment.
std::vector<Sim_Fix> Sim_Track(int n, int16_t first = 1, int32_t time = 880000000);

class Pmlr_Simulator : public Simulated_Instrument {
  public:
    enum class Kind { Log_It, MLR };
    explicit Pmlr_Simulator(Kind kind = Kind::Log_It);

    std::vector<Sim_Fix> Fixes;
    std::vector<Sim_Waypoint> Waypoints;
    int Fixes_Per_Frame = 56;
    int Waypoints_Per_Frame = 46;
    // The identity the logger keeps: its name (9) and options (7).
    std::string Id_Name = "COMP01ABC";
    std::string Id_Options = "   42  ";
    // Bytes sent before the identity sentence.
    std::string Noise_Before_Identity;
    // Bytes sent before the DEBUT frame of a transfer, and after its data
    // frames (before the FIN).
    std::string Before_Debut;
    std::string After_Data;

    // Faults of the n-th data frame of each transfer (0-based).
    enum class Fault {
        Corrupt_End, // the frame's CR becomes another byte
        Drop_Byte,   // one byte of its entries goes missing
        Claim_More,  // its count says one entry more than it holds
        Noise,       // junk bytes (no 0x8B) before it
        Stop,        // the logger sends nothing from this frame on
    };
    void Inject(Fault fault, int frame);
    // One data frame of 57 fixes, over the frame limit, before the others.
    bool Oversized_Frame = false;
    // The logger takes these commands but does not do them.
    bool Ignore_Erase = false;
    bool Ignore_Id_Write = false;
    // Says nothing at all.
    bool Silent = false;
    // After the DEBUT, data frames of one fix each without end (a logger
    // gone wrong): the host has to stop it.
    bool Endless = false;
    // Between the end of a command and the first byte of its reply.
    int64_t Reply_Delay_Us = 50000;

    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;
    void Line_Baud(int baud) override { line_baud_ = baud; }

    // Every command line understood, without CR LF, in order.
    std::vector<std::string> Commands;
    // Lines with a wrong checksum, garbled or unknown lines.
    std::vector<std::string> Host_Errors;
    // "$GPWPL" sentences received whole (checksum included, no CR LF).
    std::vector<std::string> Uploads;
    // The speed of each transfer started.
    std::vector<int> Transfer_Bauds;
    bool Erased = false;
    int Baud() const { return baud_; }

  private:
    void Line(const std::string& line, int64_t now_us);
    void Queue(std::string bytes, int64_t after_us);
    void Start_Transfer(int kind, int baud, int64_t now_us);
    std::string Identity_Sentence() const;
    bool Has_Fault(Fault f, int frame) const;

    Kind kind_;
    int baud_ = 4800;
    int line_baud_ = 4800;
    std::string in_;
    Sim_Output out_;
    std::vector<std::pair<Fault, int>> faults_;
    bool endless_on_ = false;
    int16_t endless_number_ = 0;
    void Endless_Frames(int64_t now_us);
};

} // namespace qv::test
