/*
 * Carries the serial conversation with the instrument: it opens the port, cuts the incoming bytes
 * into records, and sends check-summed packets whose answers it waits for. A port must be opened
 * before records or replies can come. Record reading fills Receive_Buffer and Record_Length, while
 * reply reading fills its own string; both report failure through the same error_, so the next
 * read or wait overwrites the reason. The list, the message box and the status label are optional,
 * but the clock is used without a test and must be set.
 */
#include "topnav_link.h"

namespace qv::aircotec {

namespace {
constexpr char CR = 13;
constexpr char LF = 10;
} // namespace

// The port is held by reference and must outlive the link; the services are the link's own copy.
Topnav_Link::Topnav_Link(Comm_Port& port, Topnav_Services services)
    : port_(port), services_(std::move(services)) {}

void Topnav_Link::Add(const std::string& line) const {
    if (services_.List1) services_.List1->Add(line);
}

void Topnav_Link::Box(const std::string& text) const {
    if (services_.prompter) services_.prompter->Message_Box(text, Buttons::OK, "QV");
}

bool Topnav_Link::Open_With(bool set_settings, const std::string& setup_failure) {
    // The order matters: with set_settings false the second half is not evaluated, so the port
    // keeps its settings and only choosing the port can fail here.
    if (!port_.Set_Comm_Port(Port_Number, Device) ||
        (set_settings && !port_.Set_Settings(std::to_string(Baud_Rate) + ",N,8,1"))) {
        Box(setup_failure);
        return false;
    }
    port_.Set_Handshaking(Handshaking::None);
    port_.Set_In_Buffer_Size(Buffer_Size);
    // A value here is the reason the opening failed: it goes to the list, while the box tells the
    // operator what to change.
    if (const auto why = port_.Open()) {
        Add(*why);
        Box("COM " + std::to_string(Port_Number) + " not available. Change the COM Port.");
        return false;
    }
    // Bytes left waiting from before would otherwise be taken for the start of the first record.
    port_.Discard_Input();
    port_.Set_Input_Len(1);
    port_.Set_Input_Mode(Input_Mode::Binary);
    return true;
}

bool Topnav_Link::Open_Topnav_Port() {
    return Open_With(true, "Is the TN connected? Using the correct COM" +
                               std::to_string(Port_Number) + " Port?");
}

bool Topnav_Link::Open_Pwc_Port() {
    const bool known_rate = Baud_Rate == 19200 || Baud_Rate == 57600 || Baud_Rate == 115200;
    return Open_With(known_rate, "Problem establishing initial Com port connection using " +
                                     std::to_string(Baud_Rate));
}

void Topnav_Link::Close_Topnav_Port() {
    port_.Close();
}

namespace {

// Compares as many characters as both have, so a record still shorter than the prefix counts as a
// match until a byte differs: "@" matches "@T", and an empty prefix matches any record.
bool Prefix_Matches(std::string_view so_far, const Known_Length& k) {
    const size_t n = std::min(so_far.size(), k.Prefix.size());
    return so_far.substr(0, n) == k.Prefix.substr(0, n);
}

} // namespace

// With a known length of 40, a CR LF ending at byte 12 is data and one ending at byte 40 closes
// the record. Past 40 nothing holds it, so a record that overran ends at the next CR LF with a
// length the caller can see is wrong. Length 0 holds nothing open.
bool Topnav_Link::Held_Open(std::span<const Known_Length> known) const {
    const std::string_view so_far = Record();
    for (const Known_Length& k : known)
        if (Record_Length < k.Length && Prefix_Matches(so_far, k)) return true;
    return false;
}

// The position asked about is that of the byte about to be stored. With Text_Upto 7, an XON
// arriving as byte 7 is passed over and one arriving as byte 8 is kept as data.
bool Topnav_Link::Text_Position(std::span<const Known_Length> known, int position) const {
    if (position <= 1) return true; // no record starts with a control byte
    const std::string_view so_far = Record();
    for (const Known_Length& k : known)
        if (position <= k.Text_Upto && Prefix_Matches(so_far, k)) return true;
    return false;
}

int Topnav_Link::Read_Topnav_Record(std::span<const Known_Length> known,
                                    int first_byte_timeout_ms) {
    error_ = Record_Error::None;
    // After a failure this holds the count of bytes stored so far, so Record() then shows a
    // broken-off record; the -1 is what tells it from a whole one.
    Record_Length = 0;
    int passed_over = 0;
    auto next = [&]() -> bool {
        while (true) {
            // Flow-control bytes leave Record_Length at 0, so an XON ahead of the record does not
            // use up the longer first wait.
            const int timeout = Record_Length == 0 && first_byte_timeout_ms >= 0
                                    ? first_byte_timeout_ms
                                    : Byte_Timeout_Ms;
            const auto b = Read_Byte(port_, *services_.clock, timeout);
            if (!b) {
                error_ = port_.Is_Open() ? Record_Error::Timeout : Record_Error::Port;
                return false;
            }
            const char c = static_cast<char>(*b);
            // The instrument's flow control, where no field can hold it; a
            // line of nothing else is no record either.
            if ((c == XON || c == XOFF) && Text_Position(known, Record_Length + 1)) {
                // Each byte that arrives starts a new timeout, so a line sending nothing but XON
                // would keep this loop running for ever without the count.
                if (++passed_over < Receive_Limit) continue;
                Add(" exceeding record limit ");
                error_ = Record_Error::Too_Long;
                return false;
            }
            Receive_Buffer[static_cast<size_t>(++Record_Length)] = c;
            return true;
        }
    };
    while (true) {
        if (!next()) return -1;
        // The byte after a CR is not itself looked at as a CR.
        if (Receive_Buffer[static_cast<size_t>(Record_Length)] == CR &&
            Record_Length < Receive_Limit) {
            if (!next()) return -1;
            // Asked after the LF is stored, so the length compared includes the CR LF.
            if (Receive_Buffer[static_cast<size_t>(Record_Length)] == LF && !Held_Open(known))
                return Record_Length;
        }
        // Keeps the next store inside the array, whose last index is 1024. A record of exactly
        // 1024 bytes that ends in CR LF has already been returned above.
        if (Record_Length >= Receive_Limit) {
            Add(" exceeding record limit ");
            error_ = Record_Error::Too_Long;
            return -1;
        }
    }
}

// With index 1, "AB" goes to offsets 2 and 3. A text shorter than count leaves the remaining bytes
// as they were, and places outside the buffer are skipped.
void Topnav_Link::Put_Packet_Text(int index, int count, std::string_view text) {
    for (int k = 1; k <= count && static_cast<size_t>(k) <= text.size(); ++k)
        if (index + k >= 0 && index + k < Send_Size)
            Send_Buffer[static_cast<size_t>(index + k)] =
                static_cast<uint8_t>(text[static_cast<size_t>(k - 1)]);
}

bool Topnav_Link::Send_Topnav_Packet(int last) {
    // The check byte, CR and LF need three places after last, so 29 is the highest last that fits
    // in 33 bytes.
    if (last < 1 || last + 3 >= Send_Size) return false;
    uint8_t check = 0;
    // Offsets 0 and 1 stay out of the check. With 41h and 42h at offsets 2 and 3 and last 3, the
    // check is 03h at offset 4, CR and LF follow at 5 and 6, and 7 to 32 are zero.
    for (int i = 2; i <= last; ++i)
        check ^= Send_Buffer[static_cast<size_t>(i)];
    Send_Buffer[static_cast<size_t>(last + 1)] = check;
    Send_Buffer[static_cast<size_t>(last + 2)] = CR;
    Send_Buffer[static_cast<size_t>(last + 3)] = LF;
    for (int i = last + 4; i < Send_Size; ++i)
        Send_Buffer[static_cast<size_t>(i)] = 0;
    // The size is given explicitly because the packet holds zero bytes, at which a plain C string
    // would end.
    return port_.Output(
        std::string_view(reinterpret_cast<const char*>(Send_Buffer.data()), Send_Buffer.size()));
}

bool Topnav_Link::Wait_Topnav_Reply() {
    // The longest reply frame; whatever runs longer is no reply.
    constexpr size_t Frame_Max = 16;
    reply_.clear();
    error_ = Record_Error::None;
    // Up to the frame's "@@": padding, flow control and stray bytes are
    // passed over, within the time the reply may take.
    const int64_t deadline = services_.clock->Monotonic_Ms() + Reply_Timeout_Ms;
    bool came = false;
    while (!came) {
        // A line that never stops (noise, another device) ends the wait too.
        const int64_t left = deadline - services_.clock->Monotonic_Ms();
        if (left <= 0) break;
        const auto b = Read_Byte(port_, *services_.clock, static_cast<int>(left));
        if (!b) break;
        const char c = static_cast<char>(*b);
        if (c == XON || c == XOFF) continue;
        if (c != '@') {
            // The two @ must follow one another, flow control aside, so a lone @ before another
            // byte is forgotten.
            reply_.clear();
            continue;
        }
        reply_ += c;
        if (reply_.size() < 2) continue;
        // The frame: two characters, the check byte, CR LF.
        while (reply_.size() < Frame_Max) {
            // Flow-control bytes are passed over, but within the reply's
            // time: a line sending nothing else must end the wait too.
            if (services_.clock->Monotonic_Ms() >= deadline) break;
            // This read may start just before the deadline, so the whole wait can run over it by
            // up to one Byte_Timeout_Ms.
            const auto f = Read_Byte(port_, *services_.clock, Byte_Timeout_Ms);
            if (!f) break;
            const char x = static_cast<char>(*f);
            if (x == XON || x == XOFF) continue;
            reply_ += x;
            if (reply_.size() >= 4 && reply_.ends_with("\r\n")) {
                came = true;
                break;
            }
        }
        // A frame that breaks off or grows to Frame_Max ends the wait; no second "@@" is looked
        // for, and trying again is up to the caller.
        if (!came) break;
    }
    if (!came) {
        error_ = port_.Is_Open() ? Record_Error::Timeout : Record_Error::Port;
        // A partial frame is dropped, so Reply() is empty after a false result.
        reply_.clear();
    }
    // Shows the reply's length and the bytes still waiting: a 7-byte frame from a 33-byte answer
    // that has fully arrived shows "7 26". A failed wait shows 0 first.
    if (services_.Set_Label1)
        services_.Set_Label1(std::to_string(reply_.size()) + " " +
                             std::to_string(port_.In_Buffer_Count()));
    return came;
}

void Topnav_Link::Pause_Topnav_Retry() {
    // With the defaults rounds 0 and 1 run, two seconds in all; a negative Pause_Count gives no
    // pause.
    for (int round = 0; round <= Pause_Count; ++round)
        services_.clock->Pause(Retry_Round_Seconds);
}

} // namespace qv::aircotec
