/*
 * Carries the conversation with a Magellan receiver over a serial port, from opening the port to
 * the closing handshake. Starting a session opens the port, checks that something answers, and
 * switches the handshake and the transfer mode on; stopping it reverses this. Requests build on
 * the plain command sender and the sentence reader, repeating a command until its acknowledgement
 * is read. The reader leaves the last sentence and its checksum digits in members, which the
 * checks and acknowledgements then use, so they must run before the next read.
 */
#include "magellan_link.h"

#include "core/ini_file.h"
#include "core/numbers.h"

#include <algorithm>
#include <limits>

namespace qv::magellan {

namespace {

constexpr std::string_view Section = "Magellan";

// The current value is passed as the default, so a missing key reads back as the setting already
// held. One template serves both widths: 40000 is refused for a 16-bit port but accepted as a baud
// rate.
template <class T> void Read_Key(const std::string& path, std::string_view key, T& value) {
    const std::string text = Read_Ini_Value(path, Section, key, Format_Long(value));
    const auto number = Strict_Number(text);
    // Truncation exposes fractions: 4800.5 becomes 4800, which differs, and the setting stays.
    if (!number || *number != static_cast<double>(static_cast<int64_t>(*number))) return;
    if (*number < std::numeric_limits<T>::min() || *number > std::numeric_limits<T>::max()) return;
    value = static_cast<T>(*number);
}

} // namespace

void Read_Device_Settings(Magellan_Settings& s, const std::string& path, Message_List& list) {
    list.Add(" Reading Magellan  " + path);
    Read_Key(path, "MAGELLAN_COMPORT", s.Port);
    Read_Key(path, "MAGELLAN_BAUDRATE", s.Baud);
    Read_Key(path, "MAGELLAN_BUFFER_SIZE", s.Buffer_Size);
    // Listed after all reads, so the list shows the values in force, not rejected text from the
    // file.
    list.Add(" MAGELLAN_COMPORT is " + Format_Long(s.Port));
    list.Add(" MAGELLAN_BAUDRATE is " + Format_Long(s.Baud));
    list.Add(" MAGELLAN_BUFFER_SIZE is " + Format_Long(s.Buffer_Size));
}

bool Save_Device_Settings(const Magellan_Settings& s, const std::string& path, Message_List& list) {
    list.Add("Using " + path);
    return Write_Ini_Values(
        path, {{std::string(Section), "MAGELLAN_BAUDRATE", Format_Long(s.Baud)},
               {std::string(Section), "MAGELLAN_COMPORT", Format_Long(s.Port)},
               {std::string(Section), "MAGELLAN_BUFFER_SIZE", Format_Long(s.Buffer_Size)}});
}

bool Magellan_Link::Open_Logger_Port(const Magellan_Settings& settings, const std::string& device) {
    settings_ = settings;
    seams_.list.Add(" Opening Magellan ");
    Status(" Open Magellan");
    port_.Close();
    bool ok = port_.Set_Comm_Port(settings.Port, device);
    // A baud rate the port cannot run would talk past the receiver.
    ok = port_.Set_Settings(Format_Long(settings.Baud) + ",N,8,1") && ok;
    port_.Set_Handshaking(Handshaking::None);
    port_.Set_In_Buffer_Size(settings.Buffer_Size);
    // Open returns a value when it fails, so an empty result means success.
    if (ok) ok = !port_.Open().has_value();
    if (!ok) {
        seams_.prompter.Message_Box("COM " + Format_Long(settings.Port) +
                                        " not available. Change the COM Port.",
                                    Buttons::OK, "Magellan ");
        return false;
    }
    // Bytes left from before the opening would otherwise be read as the start of the first answer.
    port_.Discard_Input();
    port_.Set_Input_Len(1);
    port_.Set_Input_Mode(Input_Mode::Binary);
    seams_.list.Add("open done ");
    return true;
}

// The text must already end in "*", because the two checksum digits are appended directly behind
// it.
bool Magellan_Link::Send_Magellan_Command(std::string_view text) {
    std::string out(text);
    out += Compute_Nmea_Checksum(text);
    out += "\r\n";
    return port_.Output(out);
}

bool Magellan_Link::Send_Magellan_Request(std::string_view text, int tries) {
    const std::string ack = "$PMGNCSM," + Compute_Nmea_Checksum(text) + "*";
    for (int attempt = 0; attempt < tries; ++attempt) {
        if (!Send_Magellan_Command(text)) return false;
        // One deadline covers all sentences read in this attempt, so a receiver that keeps
        // chattering cannot extend the wait. With the default four tries the waits add up to about
        // 24 seconds.
        const int64_t deadline = seams_.clock.Monotonic_Ms() + Reply_Wait_Ms;
        while (true) {
            const int64_t left = deadline - seams_.clock.Monotonic_Ms();
            if (left <= 0 || Read_Nmea_Sentence(static_cast<int>(left)) == Read_Status::Silent)
                break;
            // Acknowledgements of earlier sentences (HANDON's, or of a
            // command sent twice) are passed over like everything else.
            if (Sentence_Ok() && sentence_.rfind(ack, 0) == 0) return true;
        }
        if (!port_.Is_Open()) return false;
    }
    return false;
}

// Must follow the read of the sentence it answers: the next Read_Nmea_Sentence resets the stored
// digits to blanks.
bool Magellan_Link::Ack_Magellan_Sentence() {
    return Send_Magellan_Command("$PMGNCSM," + stored_checksum_ + "*");
}

Read_Status Magellan_Link::Read_Nmea_Sentence(int wait_ms) {
    sentence_.clear();
    stored_checksum_ = "  ";
    // The limit holds for the whole sentence, not for each byte.
    const int64_t deadline = seams_.clock.Monotonic_Ms() + wait_ms;
    // The wait goes in short steps, so that Stop is heard within one.
    auto next = [&]() -> std::optional<uint8_t> {
        while (true) {
            if (stop_ && stop_->load()) {
                stopped_ = true;
                return std::nullopt;
            }
            const int64_t left = deadline - seams_.clock.Monotonic_Ms();
            const auto b =
                Read_Byte(port_, seams_.clock, static_cast<int>(std::clamp<int64_t>(left, 0, 250)));
            // A wait of 600 ms goes as steps of about 250, 250 and 100. The last step is known by
            // left being 250 or less, and then an empty result is final.
            if (b || left <= 250 || !port_.Is_Open()) return b;
        }
    };
    // Line noise and the tail of an earlier sentence are passed over, though
    // not for ever.
    int dropped = 0;
    while (true) {
        const auto b = next();
        if (!b) return Read_Status::Silent;
        if (*b == '$') break;
        if (++dropped >= Sentence_Limit) {
            seams_.list.Add(" exceeding record limit, endless loop? ");
            return Read_Status::Too_Long;
        }
    }
    sentence_ = "$";
    while (static_cast<int>(sentence_.size()) < Sentence_Limit) {
        auto b = next();
        if (!b) return Read_Status::Silent;
        sentence_ += static_cast<char>(*b);
        if (*b != '\r') continue;
        b = next();
        if (!b) return Read_Status::Silent;
        sentence_ += static_cast<char>(*b);
        if (*b == '\n') {
            // For "$A*41" with CR LF the size is 7, so two characters from index 3 give "41". A
            // bare "$" with its line end has only three characters, and without the size test the
            // subtraction would wrap around.
            stored_checksum_ = sentence_.size() >= 4 ? sentence_.substr(sentence_.size() - 4, 2)
                                                     : std::string("  ");
            Status(sentence_.substr(0, sentence_.size() - 2));
            return Read_Status::Sentence;
        }
    }
    seams_.list.Add(" exceeding record limit, endless loop? ");
    Status(sentence_);
    return Read_Status::Too_Long;
}

bool Magellan_Link::Start_Magellan_Session(const Magellan_Settings& settings,
                                           const std::string& device) {
    Stop_Magellan_Session();
    if (!Open_Logger_Port(settings, device)) return false;
    // Sent as a plain command because the handshake is not on yet. Anything but silence counts as
    // an answer, even an overlong sentence.
    Send_Magellan_Command("$PMGNCMD,VERSION*");
    if (Read_Nmea_Sentence() == Read_Status::Silent) {
        // A stop is not explained here: the caller can tell it from Stopped().
        if (stopped_) return false;
        seams_.prompter.Message_Box(
            " No answer from the Magellan on COM " + Format_Long(settings.Port) + " at " +
                Format_Long(settings.Baud) + " baud. Check its baud rate and switch off its NMEA. ",
            Buttons::OK, "Magellan ");
        return false;
    }
    Send_Magellan_Command("$PMGNCMD,HANDON*");
    if (!Send_Magellan_Request("$PMGNCMD,TON*")) {
        if (stopped_) return false;
        seams_.prompter.Message_Box(" The Magellan did not acknowledge $PMGNCMD,TON* ", Buttons::OK,
                                    "Magellan ");
        return false;
    }
    return true;
}

void Magellan_Link::Stop_Magellan_Session() {
    seams_.list.Add(" Closing Magellan ");
    Status(" Closing Magellan");
    // Sending does not look at the stop flag, so both commands still go out after a stop; only the
    // wait for the acknowledgement ends at once. On a closed port the request fails without
    // waiting.
    Send_Magellan_Request("$PMGNCMD,TOFF*", 1);
    Send_Magellan_Command("$PMGNCMD,HANDOFF*");
    port_.Close();
    port_.Close();
}

} // namespace qv::magellan
