// A Brauniger Compeo or Competino on the serial link (57600 8N1, XON/XOFF),
// written from the wire format and not from QV's own link code: sentences
// "$" body "*" hh CR LF with hh the XOR of the body's characters. It answers
// "$PBRIGC,*" with the selected flight as IGC text, "$PBRWPS,*" with its waypoint list (one
// "$PBRWPS" sentence a waypoint) and
// "$PBRSNP,*" with its serial number and owner, and stores every "$PBRWPR"
// waypoint the host uploads.
//
// It checks every sentence the host sends, keeps a transcript, and can
// corrupt a checksum, split a sentence in two with a pause between the
// halves, put noise before a sentence, or stop answering.
#pragma once

#include "simulated_instrument.h"

#include <atomic>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qv::test {

struct Sim_Waypoint {
    double Lat = 0, Lon = 0; // degrees, south and west negative
    std::string Ident;       // up to 6 characters
    std::string Name;        // up to 17 characters
    int Altitude = 0;        // metres, 0..9999
};

// The simulator's own codec.
std::string Sim_Checksum(const std::string& body); // body without "$" and "*"
std::string Sim_Sentence(const std::string& body); // "$" body "*" hh CR LF
// The "$PBRWPS" sentence of one waypoint, fields at the instrument's fixed
// widths: "$PBRWPS,4530.600,S,00630.600,E,A01   ,NAME...,0450*hh\r\n".
std::string Sim_Waypoint_Sentence(const Sim_Waypoint& w);

class Brauniger_Simulator : public Simulated_Instrument {
  public:
    std::vector<Sim_Waypoint> Waypoints;
    std::string Serial_Answer = "PBRSNP,COMPEO,04711,JOHN SMITH";

    // Faults on reply sentence n (from 0, counted over the whole session).
    std::vector<int> Corrupt_Checksum;
    // Sentence n goes out in two halves with Split_Pause_Us between them.
    std::vector<int> Split;
    int64_t Split_Pause_Us = 300000;
    // Bytes before the first sentence of each reply.
    std::string Noise;
    // The flight selected on the instrument, sent as IGC text (lines ending
    // in CR LF) in answer to "$PBRIGC,*", in chunks of Igc_Chunk bytes at the
    // pace of the line (57600 baud).
    std::string Igc_Flight;
    size_t Igc_Chunk = 64;
    // False: the chunks are due at once, for a line at full speed.
    bool Igc_Paced = true;
    // Faults of the IGC reply: a pause of Igc_Pause_Us before byte
    // Igc_Pause_At; the G lines left out; nothing sent from byte Igc_Cut_At
    // on; an XOFF byte put before every line.
    std::optional<size_t> Igc_Pause_At;
    int64_t Igc_Pause_Us = 2000000;
    bool Igc_Without_G = false;
    std::optional<size_t> Igc_Cut_At;
    bool Igc_Xoff = false;
    // Answers nothing at all when true.
    bool Silent = false;
    // Between the end of a request and the reply's first byte, and between
    // two sentences of a reply.
    int64_t Reply_Delay_Us = 200000;
    int64_t Sentence_Gap_Us = 5000;

    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;

    // "host $PBRWPS,*38" and "vario $PBRWPS,...": every sentence either way,
    // without its CR LF, as it crossed the line (before any corruption).
    std::vector<std::string> Transcript;
    // The uploaded "$PBRWPR" sentences, whole, with their checksum and CR LF.
    std::vector<std::string> Uploaded;
    // When each uploaded sentence arrived (microseconds).
    std::vector<int64_t> Upload_Times;
    // Host sentences that were not well formed or had a wrong checksum.
    std::vector<std::string> Host_Errors;
    std::string Host_Bytes;

  private:
    void Host_Sentence(const std::string& line, int64_t now_us);
    void Reply(const std::string& body, int64_t& at_us);
    void Send_Flight(int64_t at_us);

    std::string in_;
    int replies_ = 0;
    struct Out {
        int64_t Due;
        std::string Bytes;
    };
    std::deque<Out> out_;
};

// A GPS receiver on the port where the instrument should be: "$GPRMC"
// sentences without end at the line's pace (one a second of its own clock,
// back to back on the wire), whatever the host sends.
class Nmea_Stream_Simulator : public Simulated_Instrument {
  public:
    explicit Nmea_Stream_Simulator(int baud = 57600) : byte_us_(10.0 * 1e6 / baud) {}
    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;
    std::atomic<int64_t> Sent{0}; // bytes
    std::string Host_Bytes;
    // Switched off (from any thread): nothing more is sent, so the far end
    // of a pseudo-terminal can be stopped.
    std::atomic<bool> Off{false};
    // A receiver at another speed: what arrives holds no "$".
    bool Without_Dollar = false;

  private:
    double byte_us_;
    int64_t t0_ = -1;
    int sentence_ = 0;
    std::string pending_;
};

} // namespace qv::test
