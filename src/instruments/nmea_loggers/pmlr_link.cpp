/*
 * Drives a logger over the serial port and turns its byte stream into sentences, frames, fixes and
 * waypoints. The readers here take their input from Next_Byte, which gives back a pushed-back byte
 * before it asks the port. A transfer keeps a fixed order: close, open at 4800 baud, send the
 * command and change speed, find the DEBUT frame, read frames until FIN, end the session. The
 * count in received_ restarts with the command, so zero afterwards means a logger that never
 * answered, not one that stopped midway.
 */
#include "pmlr_link.h"

#include "core/numbers.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qv::pmlr {

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;

// No leading zero here: 10 gives "A", while Hex_Bytes gives "0A".
std::string Hex_Byte(uint8_t b) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%X", b);
    return buf;
}

std::string Hex_Bytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        if (!out.empty()) out += ' ';
        char buf[4];
        // Without the cast a byte such as 8B would be sign-extended to eight digits and cut off by
        // the four-character buffer.
        std::snprintf(buf, sizeof buf, "%02X", static_cast<uint8_t>(c));
        out += buf;
    }
    return out;
}

// The FIN frame that closes a block of fixes or waypoints.
bool Ends_Block(const Frame& frame) {
    // Either sign is enough. The length cannot be mistaken for a data frame's, which is 8 bytes
    // when empty and at least 26 with one fix or 30 with one waypoint.
    return frame.Text(5, 3) == "FIN" || frame.Length() == Fin_Length;
}

} // namespace

std::string Byte_Line(uint8_t b) {
    // A "$" is shown as "36 24 $": decimal, hex, then the character itself.
    return Format_Long(b) + " " + Hex_Byte(b) + " " + std::string(1, static_cast<char>(b));
}

int Link::Bytes_Waiting() {
    // A pushed-back byte has left the port's buffer but is still unread, so it counts as waiting.
    return (pushed_ ? 1 : 0) + port_.In_Buffer_Count();
}

// Positions start at 1, so the type byte, after the start byte and three others, is at 5. A
// position outside the frame gives an empty text and a count past the end is cut, so comparing a
// short frame with "DEBUT" just fails.
std::string Frame::Text(std::size_t position, std::size_t count) const {
    if (position < 1 || position > Bytes.size()) return {};
    return Bytes.substr(position - 1, count);
}

Link::Link(Logger logger, Comm_Port& port, Clock& clock, Link_Seams seams)
    : logger_(logger), port_(port), clock_(clock), seams_(std::move(seams)) {}

// The values are only stored; they reach the port at the next opening.
void Link::Set_Port(int number, std::string device, int buffer_size) {
    number_ = number;
    device_ = std::move(device);
    buffer_size_ = buffer_size;
}

void Link::List(const std::string& line) {
    if (seams_.list) seams_.list->Add(line);
}

void Link::Status(const std::string& text, bool red) {
    if (seams_.status) seams_.status(text, red);
}

// Log_It messages go to the list, the MLR's to the status label.
void Link::Say(const std::string& text) {
    if (logger_ == Logger::Log_It)
        List(text);
    else
        Status(text);
}

// Gives true when the port is open and set up. With keep_input on, bytes that have already arrived
// stay in the buffer, which a change of speed needs because the logger may be answering by then.
bool Link::Open_Logger_Port(int baud, bool keep_input) {
    if (logger_ == Logger::MLR) {
        List(" Opening MLR ");
        Status(" Open MLR");
    }
    port_.Close();
    // A byte pushed back in the last session would otherwise be read as the first byte of the new
    // one.
    pushed_.reset();
    port_.Set_Comm_Port(number_, device_);
    port_.Set_Settings(std::to_string(baud) + ",N,8,1");
    port_.Set_Handshaking(Handshaking::None);
    port_.Set_In_Buffer_Size(buffer_size_);
    // Open gives a true value on failure.
    if (port_.Open()) {
        if (seams_.prompter)
            seams_.prompter->Message_Box("COM " + std::to_string(number_) +
                                             " not available. Change the COM Port.",
                                         Buttons::OK, "");
        return false;
    }
    if (!keep_input) port_.Discard_Input();
    port_.Set_Input_Len(1);
    // Entries can hold any byte value, zero included, so the input must not be treated as text.
    port_.Set_Input_Mode(Input_Mode::Binary);
    return true;
}

// The line may still be at the transfer's speed, so it is reopened at 4800 before the end command
// goes out. The port stays open afterwards when this succeeds, and a failure is not reported;
// Close_Logger_Port is the one that also closes.
void Link::End_Pmlr_Session() {
    port_.Close();
    pushed_.reset();
    port_.Set_Comm_Port(number_, device_);
    port_.Set_Settings("4800,N,8,1");
    if (!port_.Open()) Send(End_Command);
}

void Link::Close_Logger_Port() {
    if (logger_ == Logger::MLR) {
        List(" Closing MLR ");
        Status(" Closing MLR");
    }
    // Closing therefore talks to the logger as well: it opens the port at 4800 and sends the end
    // command even when the port was closed before. That is why operations call it first, to stop
    // a transfer still running.
    End_Pmlr_Session();
    port_.Close();
}

bool Link::Send(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    if (!port_.Output(line)) return false;
    // Handed over is not yet on the wire: give the bytes their time on the
    // line, so a close or a change of speed right after cannot cut them.
    clock_.Pause(Byte_Time_Ms(port_.Settings()) * static_cast<double>(line.size()) / 1000.0);
    return true;
}

// Gives nullopt on timeout, on Stop and when the port is closed; stopped_ is set only for Stop. A
// pushed-back byte was counted when it first came from the port, so returning it leaves received_
// alone.
std::optional<uint8_t> Link::Next_Byte() {
    if (pushed_) return std::exchange(pushed_, std::nullopt);
    // The wait goes in short steps, so that Stop is heard within one.
    constexpr int Step_Ms = 250;
    for (int waited = 0; waited < Byte_Timeout_Ms; waited += Step_Ms) {
        if (stop_ && stop_->load()) {
            stopped_ = true;
            return std::nullopt;
        }
        // The last step is shortened to what remains, so the steps together do not exceed
        // Byte_Timeout_Ms.
        if (const auto b = Read_Byte(port_, clock_, std::min(Step_Ms, Byte_Timeout_Ms - waited))) {
            ++received_;
            return b;
        }
        // A closed port can deliver nothing more, so the rest of the wait is dropped.
        if (!port_.Is_Open()) return std::nullopt;
    }
    return std::nullopt;
}

// The command must leave at the old speed before the port closes. The port is reopened even when
// the sending failed, so afterwards it can be open although the result is false.
bool Link::Switch_Speed(std::string_view command, int baud) {
    const bool sent = Send(command);
    port_.Close();
    received_ = 0;
    return Open_Logger_Port(baud, true) && sent;
}

std::optional<uint8_t> Link::Read_Serial_Byte() {
    return Next_Byte();
}

// Gives the text from "$" up to but not including CR LF, or nullopt when the start, a byte or the
// line end does not come. The length does count the line end: "$AB" with CR LF is 3 characters of
// text and length 5.
std::optional<std::string> Link::Read_Nmea_Sentence(bool quiet) {
    const bool show = !quiet && logger_ == Logger::Log_It;
    std::optional<uint8_t> b;
    for (int skipped = 0; skipped <= Start_Search_Limit; ++skipped) {
        b = Next_Byte();
        if (!b) return std::nullopt;
        if (show) List(Byte_Line(*b));
        if (*b == '$') break;
    }
    // The search can also run out of tries with some other byte in hand.
    if (!b || *b != '$') return std::nullopt;
    std::string text = "$";
    int length = 1;
    std::optional<int> result;
    while (!result) {
        if (length >= Frame_Limit) {
            if (!quiet) List(" exceeding sentence limit ");
            return std::nullopt;
        }
        b = Next_Byte();
        if (!b) return std::nullopt;
        ++length;
        if (*b != CR) {
            text += static_cast<char>(*b);
            continue;
        }
        b = Next_Byte();
        if (!b) return std::nullopt;
        ++length;
        // Only CR followed by LF ends the sentence. After CR CR the second one is pushed back and
        // uncounted, so that it can still pair with an LF; any other byte is kept in the text
        // together with the CR before it.
        if (*b == LF)
            result = length;
        else if (*b == CR)
            Push_Back(*b), --length;
        else
            text += '\r', text += static_cast<char>(*b);
    }
    if (show) {
        List("NMEA record length " + Format_Long(*result));
        List(text);
    }
    return text;
}

// Leaves the frame holding just its start byte, or empty with a status that says why. The byte is
// recognised by value alone, and the same value can occur inside entry data, so callers still
// check what follows.
bool Link::Find_Start(Frame& frame) {
    frame.Bytes.clear();
    auto b = Next_Byte();
    if (!b) {
        frame.Status = Frame_Status::Timeout;
        return false;
    }
    if (*b != Start_Byte) {
        if (logger_ == Logger::Log_It) {
            List(" No 8B start byte found ");
            Status(" Communication error with Log_It ", true);
        }
        int skipped = 0;
        do {
            // The first byte has been read already, so at most Start_Search_Limit more are tried.
            if (skipped++ == Start_Search_Limit) {
                if (logger_ == Logger::Log_It) List(" did not find any other 8B");
                frame.Status = Frame_Status::No_Start;
                return false;
            }
            b = Next_Byte();
            if (!b) {
                frame.Status = Frame_Status::Timeout;
                return false;
            }
        } while (*b != Start_Byte);
    }
    frame.Bytes.push_back(static_cast<char>(Start_Byte));
    return true;
}

void Link::Read_To_Line_End(Frame& frame) {
    bool after_cr = false;
    while (true) {
        // The limit is tested before each read, so a frame whose LF is byte 1024 is still
        // accepted.
        if (frame.Length() >= Frame_Limit) {
            if (logger_ == Logger::Log_It) {
                List(" exceeding sentence limit ");
            } else {
                List(" exceeding MLR_RECORD limit ");
                Status(" collected a rapid record ");
            }
            frame.Status = Frame_Status::Too_Long;
            return;
        }
        const auto b = Next_Byte();
        if (!b) {
            frame.Status = Frame_Status::Timeout;
            return;
        }
        frame.Bytes.push_back(static_cast<char>(*b));
        if (after_cr && *b == LF) {
            frame.Status = Frame_Status::Ok;
            if (logger_ == Logger::MLR) Status(" collected a rapid record ");
            return;
        }
        // Set anew for every byte, so in CR CR LF the second CR pairs with the LF.
        after_cr = *b == CR;
    }
}

// Reads up to the line end without looking at type or count, which suits a DEBUT frame; entries
// containing CR LF would be cut short.
Frame Link::Read_First_Pmlr_Frame() {
    Frame frame;
    if (Find_Start(frame)) Read_To_Line_End(frame);
    return frame;
}

Frame Link::Read_Pmlr_Frame(int entry_size) {
    Frame frame;
    if (!Find_Start(frame)) return frame;
    // Appends exactly n bytes, or sets Timeout and gives false, so the callers only have to return
    // the frame.
    auto read = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const auto b = Next_Byte();
            if (!b) {
                frame.Status = Frame_Status::Timeout;
                return false;
            }
            frame.Bytes.push_back(static_cast<char>(*b));
        }
        return true;
    };
    // Three bytes that are only stored, then the type byte that decides how the frame ends.
    if (!read(4)) return frame;
    if (frame.Type() == 0) {
        if (!read(1)) return frame;
        const int n = frame.Entries();
        if (logger_ == Logger::Log_It) List(Format_Long(n));
        // Tested before any entry is read: 57 fixes would need 57 * 18 + 8 = 1034 bytes, over the
        // limit of 1024, while 56 need 1016. A count of 0 passes and gives a frame of 8 bytes.
        if (n > Max_Entries(entry_size)) {
            List(logger_ == Logger::Log_It ? " exceeding sentence limit "
                                           : " exceeding MLR_RECORD limit ");
            frame.Status = Frame_Status::Too_Many;
            return frame;
        }
        // Entry bytes may be 13 or 10: they are taken by count, and the
        // frame must end right after them.
        if (!read(n * entry_size)) return frame;
        // The line end, each byte where it must stand; a stray byte stays
        // for the search of the next frame's start.
        for (const uint8_t want : {CR, LF}) {
            const auto b = Next_Byte();
            if (!b) {
                frame.Status = Frame_Status::Timeout;
                return frame;
            }
            if (*b != want) {
                Push_Back(*b);
                frame.Status = Frame_Status::Bad_End;
                return frame;
            }
            frame.Bytes.push_back(static_cast<char>(want));
        }
        frame.Status = Frame_Status::Ok;
        if (logger_ == Logger::MLR) Status(" collected a rapid record ");
        return frame;
    }
    // Frames of other types carry no count, so CR LF is their only end.
    Read_To_Line_End(frame);
    return frame;
}

// Without a command for the baud nothing is sent and the port stays at 4800; with no bytes coming
// in, the search for DEBUT then ends as no reply. The result of the switch is not passed on, so
// callers test whether the port is open.
void Link::Start_Transfer(std::optional<std::string_view> command, int baud) {
    received_ = 0;
    if (!command) return;
    // The logger answers at the new speed as soon as it has the command.
    Switch_Speed(*command, baud);
}

void Link::List_Unknown_Type(int type) {
    List(" ooops, something unknown ");
    const auto t = static_cast<uint8_t>(type);
    List(Hex_Byte(t) + " " + std::string(1, static_cast<char>(t)) + " " + Format_Long(t));
}

void Link::Frame_Failed(const Frame& frame) {
    (void)frame;
    if (logger_ == Logger::Log_It) {
        List(" Not a complete sentence ");
    } else {
        List(" Not a complete MLR_RECORD ");
        Status(" Not a complete MLR_RECORD ");
    }
}

// A wrong frame costs one attempt and the next is tried, but a timeout ends the search at once, as
// further attempts would only repeat the wait.
bool Link::Find_Debut(int entry_size, const char* found_text, bool waypoints) {
    for (int attempt = 1;; ++attempt) {
        // The MLR's waypoint list takes its time to begin, and the window
        // counts the attempts.
        if (waypoints) {
            clock_.Pause(0.5);
            Status(" trying ... " + Format_Long(attempt));
        }
        if (attempt > Debut_Attempts) return false;
        const Frame first = logger_ == Logger::Log_It && !waypoints ? Read_First_Pmlr_Frame()
                                                                    : Read_Pmlr_Frame(entry_size);
        if (first.Status == Frame_Status::Timeout) {
            // Nothing at all since the command is a logger that is not
            // there (or not on this port); the list says so for both.
            if (received_ == 0) {
                List(" no reply from the logger ");
                if (logger_ == Logger::MLR) Status(" no reply from the logger ");
            } else {
                Say(" the logger stopped sending ");
            }
            return false;
        }
        // The length is tested before the text, so a frame of another length is reported as not
        // being a first one at all.
        if (first.Length() != Debut_Length) {
            Say(logger_ == Logger::Log_It ? " Not a first sentence " : " Not a first MLR_RECORD ");
            continue;
        }
        if (waypoints) Status(" talking ...");
        if (first.Text(5, 5) != "DEBUT") {
            Say(" Not a DEBUT start record ");
            continue;
        }
        // Clears what the list gathered during the search, so it begins with the track. The
        // waypoint download has cleared its list before starting.
        if (!waypoints && seams_.list) seams_.list->Clear();
        Say(found_text);
        return true;
    }
}

// The first frame that is not Ok ends the block as Incomplete, and what on_data took before that
// stays with the caller. When on_data gives false, the block counts as Complete although no FIN
// was read.
Outcome Link::Read_Block(int entry_size, const char* debut_line, const char* fin_line,
                         const std::function<bool(const Frame&)>& on_data) {
    for (int frames = 0;; ++frames) {
        if (frames == Block_Frame_Limit) {
            List(" more frames than any logger's memory holds: the transfer was ended ");
            return Outcome::Endless;
        }
        const Frame frame = Read_Pmlr_Frame(entry_size);
        if (!frame.Ok()) {
            Frame_Failed(frame);
            return Outcome::Incomplete;
        }
        // Tested before the type, so the FIN line below is listed only for an "F" frame that has
        // neither the FIN text nor its length.
        if (Ends_Block(frame)) return Outcome::Complete;
        const int type = frame.Type();
        if (type == 'D')
            List(debut_line);
        else if (type == 'F')
            List(fin_line);
        else if (type != 0)
            List_Unknown_Type(type);
        else if (!on_data(frame))
            return Outcome::Complete;
    }
}

// Collects the track as text in memory and leaves the writing to the caller. After an Incomplete
// result the text and the count still hold the fixes received so far, so Result must be looked at
// before they are used.
Track_Download Link::Download_Pmlr_Track(int baud, Integer time_zone) {
    Track_Download d;
    Close_Logger_Port();
    if (logger_ == Logger::Log_It) clock_.Pause(1.0);
    if (!Open_Logger_Port(4800)) {
        d.Result = Outcome::No_Port;
        return d;
    }
    if (logger_ == Logger::Log_It) {
        Start_Transfer(Track_Command(baud), baud);
        List("start establishing comms");
    } else {
        Start_Transfer(Mlr_Track_Command(baud), baud);
    }
    // The change of speed closes and reopens the port, and that opening can fail after the first
    // one succeeded.
    if (!port_.Is_Open()) {
        d.Result = Outcome::No_Port;
    } else if (!Find_Debut(Fix_Size, "Found a Track DEBUT ", false)) {
        d.Result = received_ == 0 ? Outcome::No_Reply : Outcome::No_Debut;
    } else {
        Integer highest = 0;
        d.Result = Read_Block(Fix_Size, "Debut ", " FIN ", [&](const Frame& frame) {
            const int n = frame.Entries();
            // Declared outside the loop, so that the frame's last fix is still at hand for the
            // comparison of point numbers.
            Pmlr_Fix fix;
            for (int i = 0; i < n; ++i) {
                // Six header bytes come before the entries: the start byte, three others, the type
                // and the count. The third fix, i = 2, begins at offset 6 + 36 = 42.
                fix = Decode_Pmlr_Fix(std::string_view(frame.Bytes).substr(6 + i * Fix_Size),
                                      time_zone);
                if (logger_ == Logger::Log_It)
                    List(Fix_List_Line(fix));
                else
                    Status(Fix_List_Line(fix));
                Append_Track_Line(d.Track_Text, Pmlr_Track_Line(fix));
                // The pilot-file store takes the count in 16 bits.
                if (d.Fixes < INT16_MAX) ++d.Fixes;
            }
            // The MLR sends every track it holds; its first ends where the
            // point numbers start again. A frame without fixes says nothing
            // about them.
            if (logger_ == Logger::MLR && n > 0) {
                if (fix.Number < highest) return false;
                highest = fix.Number;
            }
            return true;
        });
    }
    if (logger_ == Logger::Log_It) {
        List(" end of a track log xfer");
    } else {
        Status(" and end of xfer ");
        End_Pmlr_Session();
    }
    Close_Logger_Port();
    return d;
}

// Follows the same order as the track download but uses the MLR's waypoint commands, so a baud
// other than 19200 or 38400 starts no transfer. The block is read to its FIN, as the callback does
// not stop it early.
Waypoint_Download Link::Download_Pmlr_Waypoints(int baud) {
    Waypoint_Download d;
    if (seams_.list) seams_.list->Clear();
    Close_Logger_Port();
    if (!Open_Logger_Port(4800)) {
        d.Result = Outcome::No_Port;
        return d;
    }
    Start_Transfer(Mlr_Waypoint_Command(baud), baud);
    if (!port_.Is_Open()) {
        d.Result = Outcome::No_Port;
    } else if (!Find_Debut(Waypoint_Size, "Found a Waypoint DEBUT ", true)) {
        d.Result = received_ == 0 ? Outcome::No_Reply : Outcome::No_Debut;
    } else {
        d.Result =
            Read_Block(Waypoint_Size, " Found a Debut ", " Found a FIN ", [&](const Frame& frame) {
                // The whole frame goes to the list in hex before its decoded entries, so the two
                // can be compared.
                List(Hex_Bytes(frame.Bytes));
                for (int i = 0; i < frame.Entries(); ++i) {
                    const Waypoint_Record wp = Decode_Pmlr_Waypoint(
                        std::string_view(frame.Bytes).substr(6 + i * Waypoint_Size));
                    const std::string line = Waypoint_List_Line(wp);
                    Label2(line);
                    List(line);
                    d.Waypoints.push_back(wp);
                }
                return true;
            });
    }
    Status(" and end of xfer ");
    End_Pmlr_Session();
    Close_Logger_Port();
    return d;
}

// Starts a track transfer at 4800, so no change of speed is needed, and reads only until the
// answer is known: FIN before any fix means empty, the first frame with entries means not empty.
// Nullopt means that neither was seen. A port that is already open is used as it is and must be at
// 4800.
std::optional<bool> Link::Track_Memory_Empty() {
    std::optional<bool> empty;
    if (!port_.Is_Open() && !Open_Logger_Port(4800)) return empty;
    Send(*Track_Command(4800));
    for (int attempt = 0; attempt < Debut_Attempts && !empty; ++attempt) {
        const Frame first = Read_Pmlr_Frame(Fix_Size);
        if (first.Status == Frame_Status::Timeout) break;
        if (first.Length() != Debut_Length || first.Text(5, 5) != "DEBUT") continue;
        while (true) {
            const Frame frame = Read_Pmlr_Frame(Fix_Size);
            if (!frame.Ok()) break;
            if (Ends_Block(frame)) {
                empty = true;
                break;
            }
            // A data frame with a count of 0 settles nothing, and reading goes on.
            if (frame.Type() == 0 && frame.Entries() > 0) {
                empty = false;
                break;
            }
        }
        // Once a DEBUT was found, the block after it decides; there is no second search.
        break;
    }
    // The logger may be in the middle of sending its track here, so the transfer has to be ended
    // before the port is used for anything else.
    End_Pmlr_Session();
    return empty;
}

} // namespace qv::pmlr
