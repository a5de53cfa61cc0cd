// The Brauniger sentence link: a Compeo or Competino on a serial port at
// 57600 baud, 8N1, XON/XOFF. The port is opened for each exchange and
// closed after it: for sending, each sentence goes out on a port opened for
// it alone and is followed by one second's pause (the instrument stores one
// waypoint a second); for a request, the reply is read sentence by sentence.
//
// One link for each window, working on the window's own port. On a worker
// thread the seams are the forwarding ones of serial_job.h.
#pragma once

#include "brauniger_models.h"
#include "core/seams.h"
#include "core/types.h"
#include "instruments/serial/comm_port.h"
#include "instruments/serial/nmea_sentence.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qv::brauniger {

struct Brauniger_Services {
    Prompter* prompter = nullptr;
    Message_List* List1 = nullptr; // the window's message list
    Clock* clock = nullptr;
    // The window's status line Label1 and its caption.
    std::function<void(const std::string&)> Set_Label;
    std::function<void(const std::string&)> Set_Caption;
};

class Brauniger_Link {
  public:
    Brauniger_Link(Comm_Port& port, const Brauniger_Model& model, Brauniger_Services services);

    Integer Port_Number = 1;
    std::string Device; // what COM Port_Number maps to
    Long Buffer_Size = Brauniger_Buffer_Size;
    // The length of each pause; 0 or less pauses not at all.
    double Pause_Seconds = 1.0;
    // The sentence read last, from its "$" on ("" when none was read).
    std::string Nmea_Record;
    Nmea_Read_Options Read_Options;
    // The window's Stop: a transfer that reads looks at it between
    // sentences (and lines) and ends when it is set.
    const std::atomic<bool>* Stop = nullptr;
    bool Stopped() const { return Stop && Stop->load(); }

    // Each shows the model's box and returns false when the port does not
    // open; the port then stays closed.
    bool Open_Brauniger_Send_Port();
    bool Open_Brauniger_Receive_Port();
    void Close_Brauniger_Port();
    // Closes, opens for sending, sends text with its checksum and CR LF,
    // pauses one second, closes. False when the sentence did not go out.
    bool Send_Brauniger_Sentence(std::string_view text);
    // On the port already open: the sentence with its checksum and CR LF,
    // then the pause (for a request, the instrument's time to begin). False
    // when it did not go out.
    bool Send_Request(std::string_view text);
    // One sentence into Nmea_Record, its waits Read_Options' stretched by
    // a pause longer than a second. A refused one (wrong checksum, cut
    // short, too long) is listed in List1 with why.
    Nmea_Read_Status Read_Nmea_Sentence();
    // The next byte, waiting at most one byte timeout.
    std::optional<uint8_t> Read_Serial_Byte();
    // The pause after a sentence (Pause_Seconds).
    void Wait_One_Second();
    Comm_Port& Port() { return port_; }
    // Nmea_Record as the window shows it: without its line end, made safe.
    std::string Shown_Record() const;

    const Brauniger_Model& Model() const { return model_; }
    const Brauniger_Services& Services() const { return services_; }
    void List(const std::string& line) const;
    void Label(const std::string& text) const;

  private:
    bool Open_Port(bool receive);

    Comm_Port& port_;
    const Brauniger_Model& model_;
    Brauniger_Services services_;
};

} // namespace qv::brauniger
