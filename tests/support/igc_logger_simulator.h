// The loggers that hand their flights over as IGC text, written from their
// wire formats and not from QV's own protocol code:
//  - the WenLog: "$PBRIGC,*" (XOR checksum) sends Flight as IGC lines at
//    the speed it was asked at; "$PWEN,GETTMZ,*", "$PWEN,SETTMZ,+hh,*",
//    "$PWEN,GETPNR,*", "$PWEN,SETPNR,nnnnn,*" (which also clears the track
//    memory) and "$DUMPIT,*", each checked for its checksum; its $PMLR
//    commands go to a Pmlr_Simulator inside it.
//  - the MaxLogger: "$PMXL,ON", "OFF", "STA", "DEL" and "IGC,d" without
//    checksum at 4800 baud; "IGC,d" switches the logger to the speed of d
//    (0 4800, 1 9600, 2 19200, 3 38400, 4 57600) and sends Flight there,
//    then goes back to 4800. It answers only while switched on.
// Bytes sent at one speed and read at another arrive garbled. The flight
// can pause at a byte (mid-line) or stop at one, as a logger that halts.
#pragma once

#include "pmlr_simulator.h"
#include "simulated_instrument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::test {

// The simulator's own NMEA checksum: XOR between "$" and "*".
std::string Sim_Nmea_Checksum(std::string_view text);

class IGC_Logger_Simulator : public Simulated_Instrument {
  public:
    enum class Kind { WenLog, MaxLogger };
    explicit IGC_Logger_Simulator(Kind kind) : kind_(kind) {}

    // The flight's IGC text, lines ending in CR LF.
    std::string Flight;
    // A pause of Pause_Us before the byte at Pause_At of the flight.
    std::size_t Pause_At = std::string::npos;
    int64_t Pause_Us = 0;
    // The logger sends nothing from this byte of the flight on.
    std::size_t Stop_At = std::string::npos;
    // Says nothing to any request.
    bool Silent = false;
    // Answers a flight, status or dump request with this line again and again,
    // without end (a GPS's NMEA output on the port).
    std::string Endless_Line;
    // The MaxLogger takes "$PMXL,DEL" but does not confirm it.
    bool Ignore_Erase = false;
    // The WenLog takes "$PWEN,SETPNR" but keeps its old number.
    bool Ignore_Pilot = false;
    std::vector<std::string> Status_Lines = {"MAXLOGGER V1.2", "FLIGHTS 2"};
    std::vector<std::string> Dump_Lines = {"0000 FF FF FF FF", "0010 FF FF FF FF"};

    int Pilot_Number = 42;
    std::string Time_Zone_Text = "+02";
    int64_t Reply_Delay_Us = 50000;

    // The logger's $PMLR side (WenLog).
    Pmlr_Simulator Pmlr{Pmlr_Simulator::Kind::Log_It};

    void Receive(std::string_view bytes, int64_t now_us) override;
    std::string Take_Due(int64_t now_us) override;
    std::optional<int64_t> Next_Due() const override;
    void Line_Baud(int baud) override;

    // Every own command understood (without checksum and CR LF) and the
    // speed it came at.
    std::vector<std::string> Commands;
    std::vector<int> Command_Bauds;
    // Lines with a wrong checksum, garbled or unknown lines.
    std::vector<std::string> Host_Errors;
    bool On = false;
    bool Erased = false;
    int Transfer_Baud = 0;

  private:
    void Line(const std::string& line, int64_t now_us);
    void Queue(std::string bytes, int64_t after_us, int baud);
    void Send_Flight(int64_t now_us, int baud);
    bool Pmlr_Line(std::string_view bytes) const;

    Kind kind_;
    int line_baud_ = 4800;
    int baud_ = 4800; // the MaxLogger's own speed
    std::string in_;
    Sim_Output out_;
    int endless_baud_ = 0; // the speed of the endless lines while they go
    void Endless_Lines(int64_t now_us);
};

} // namespace qv::test
