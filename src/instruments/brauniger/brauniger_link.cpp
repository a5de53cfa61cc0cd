/*
 * Drives one serial port through opening, sending, reading and closing, and reports to the window
 * through the optional list, label and message box in services_. Both public open calls end in
 * Open_Port, which sets the port up for sending or for receiving. Send_Brauniger_Sentence opens
 * and closes the port itself, while Send_Request needs a port already open and the readers one
 * opened for receiving. Reading and pausing use the clock without testing it, so it must be set.
 */
#include "brauniger_link.h"

namespace qv::brauniger {

Brauniger_Link::Brauniger_Link(Comm_Port& port, const Brauniger_Model& model,
                               Brauniger_Services services)
    : port_(port), model_(model), services_(std::move(services)) {}

void Brauniger_Link::List(const std::string& line) const {
    if (services_.List1) services_.List1->Add(line);
}

void Brauniger_Link::Label(const std::string& text) const {
    if (services_.Set_Label) services_.Set_Label(text);
}

bool Brauniger_Link::Open_Port(bool receive) {
    const bool set = port_.Set_Comm_Port(Port_Number, Device) && port_.Set_Settings("57600,N,8,1");
    port_.Set_Handshaking(Handshaking::XOn_XOff);
    if (receive) {
        port_.Set_In_Buffer_Size(static_cast<int>(Buffer_Size));
        port_.Set_Input_Len(1);
        port_.Set_Input_Mode(Input_Mode::Binary);
    } else {
        port_.Set_Input_Len(0);
    }
    // When the number or the settings were refused, Open is not tried and the fixed text stands
    // for the failure, so both cases close the port and show the same box.
    const std::optional<std::string> failed =
        set ? port_.Open() : std::optional<std::string>("no such port");
    if (failed) {
        port_.Close();
        if (services_.prompter)
            services_.prompter->Message_Box(receive ? std::string(model_.Connected_Box)
                                                    : " Problem opening the COM Port " +
                                                          std::to_string(Port_Number),
                                            Buttons::OK, "QV");
        return false;
    }
    // Bytes left from before would be read as the start of the reply, so they go before a request
    // is sent.
    if (receive) port_.Discard_Input();
    return true;
}

bool Brauniger_Link::Open_Brauniger_Send_Port() {
    return Open_Port(false);
}

bool Brauniger_Link::Open_Brauniger_Receive_Port() {
    return Open_Port(true);
}

void Brauniger_Link::Close_Brauniger_Port() {
    port_.Close();
}

bool Brauniger_Link::Send_Brauniger_Sentence(std::string_view text) {
    Close_Brauniger_Port();
    if (!Open_Brauniger_Send_Port()) return false;
    const bool sent = port_.Output(Nmea_Sentence_Bytes(text));
    // The pause runs with the port still open, and also after a failed output.
    Wait_One_Second();
    Close_Brauniger_Port();
    return sent;
}

bool Brauniger_Link::Send_Request(std::string_view text) {
    const bool sent = port_.Is_Open() && port_.Output(Nmea_Sentence_Bytes(text));
    Wait_One_Second();
    return sent;
}

Nmea_Read_Status Brauniger_Link::Read_Nmea_Sentence() {
    // A longer pause (the Galileo's Delay) is also the patience of the
    // reader: the reply and each byte of it may take as long.
    Nmea_Read_Options options = Read_Options;
    if (Pause_Seconds > 1) {
        options.Reply_Timeout_Ms = static_cast<int>(options.Reply_Timeout_Ms * Pause_Seconds);
        options.Byte_Timeout_Ms = static_cast<int>(options.Byte_Timeout_Ms * Pause_Seconds);
    }
    Nmea_Read r = qv::Read_Nmea_Sentence(port_, *services_.clock, options);
    // Silence is not listed. The text is moved out only after this line has used r.
    if (!r.Ok() && r.Status != Nmea_Read_Status::Nothing) List(Nmea_Refusal_Text(r));
    Nmea_Record = std::move(r.Text);
    return r.Status;
}

std::optional<uint8_t> Brauniger_Link::Read_Serial_Byte() {
    return Read_Byte(port_, *services_.clock, Read_Options.Byte_Timeout_Ms);
}

std::string Brauniger_Link::Shown_Record() const {
    std::string_view s = Nmea_Record;
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return Printable_Text(s);
}

void Brauniger_Link::Wait_One_Second() {
    if (Pause_Seconds > 0) services_.clock->Pause(Pause_Seconds);
}

} // namespace qv::brauniger
