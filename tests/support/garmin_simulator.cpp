/*
 * Simulates the receiver's end of the serial link in memory: it unpacks the host's frames, reacts
 * to them and queues reply bytes with the time at which they fall due. Bytes enter through
 * Receive, Parse cuts and checks frames, and Host_Frame dispatches them to the identification,
 * transfer, ACK or upload code. Replies go through Send or Send_Raw into out_, which the test's
 * port empties with Take_Due after asking Next_Due. Transfers and identification have no loop of
 * their own: the host's ACK, handled in Host_Ack, is what releases the next packet, so last_,
 * awaiting_ack_ and next_ must stay in step. The free functions build and decode records apart
 * from that state.
 */
#include "garmin_simulator.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace qv::test {

namespace {
// D opens a frame and, followed by E, closes it. Inside a frame D is sent twice, so a single D
// there can only belong to the end mark.
constexpr char D = 0x10;
constexpr char E = 0x03;
} // namespace

const std::vector<Simulated_Receiver>& Receiver_Table() {
    // Built once and kept for the life of the program, so the references that Receiver hands out
    // stay valid.
    static const std::vector<Simulated_Receiver> table = {
        {"GPS 12", 77, 350, "GPS 12 Software Version 3.50", {}},
        {"eTrex",
         130,
         215,
         "eTrex Software Version 2.15",
         {{'P', 0},
          {'L', 1},
          {'A', 10},
          {'D', 10},
          {'A', 100},
          {'D', 108},
          {'A', 200},
          {'D', 201},
          {'D', 108},
          {'A', 301},
          {'D', 310},
          {'D', 301},
          {'A', 400},
          {'D', 108}}},
        // Every receiver that sends an array lists its physical and link
        // protocols and the device command protocol A010 first.
        {"GPS 12 XL v4",
         96,
         401,
         "GPS 12 XL Software Version 4.01",
         {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 103}, {'A', 300}, {'D', 300}}},
        {"Mystery",
         999,
         120,
         "Mystery GPS 1.20",
         {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 109}, {'A', 300}, {'D', 300}}},
        {"GPSMAP 60",
         291,
         350,
         "GPSMAP 60 Software Version 3.50",
         {{'P', 0},   {'L', 1},   {'A', 10},  {'A', 100}, {'D', 108}, {'A', 201}, {'D', 202},
          {'D', 108}, {'D', 210}, {'A', 301}, {'D', 310}, {'D', 301}, {'A', 500}, {'D', 501},
          {'A', 600}, {'D', 600}, {'A', 700}, {'D', 700}, {'A', 800}, {'D', 800}},
         {std::string("Basemap 2.10\0", 13), std::string("Unit ID 3307000001\0", 19)}},
    };
    return table;
}

// The name must match exactly; an unknown one throws, so a misspelt receiver stops the test at
// once.
const Simulated_Receiver& Receiver(const std::string& name) {
    for (const auto& r : Receiver_Table())
        if (r.Name == name) return r;
    throw std::invalid_argument("no simulated receiver " + name);
}

// The id follows the opening byte without doubling, and Parse reads it the same way. For id 254
// with the one data byte 0x20 the sum is 254 + 1 + 32 = 287, and -287 mod 256 is 225, the E1 in
// the frame.
std::string Sim_Frame(uint8_t id, std::string_view data, bool bad_checksum) {
    std::string f{D, static_cast<char>(id)};
    int sum = id + static_cast<int>(data.size());
    // The sum counts each byte once, while the wire may carry it twice; doubling is therefore kept
    // out of the checksum.
    auto put = [&f](char c) {
        f += c;
        if (c == D) f += c;
    };
    put(static_cast<char>(data.size()));
    for (char c : data) {
        sum += static_cast<uint8_t>(c);
        put(c);
    }
    // A bad checksum is one too high and still goes through put, so the frame keeps its shape and
    // fails only on the sum.
    put(static_cast<char>((-sum + (bad_checksum ? 1 : 0)) & 0xFF));
    f += D;
    f += E;
    return f;
}

std::string Hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    for (char c : bytes) {
        if (!s.empty()) s += ' ';
        // The cast comes before the shift because char may be signed, and a byte such as FE would
        // otherwise be shifted as a negative number.
        s += digits[(static_cast<uint8_t>(c) >> 4) & 0xF];
        s += digits[static_cast<uint8_t>(c) & 0xF];
    }
    return s;
}

namespace {
// Lowest byte first whatever the machine's own order: 0x01020304 goes out as 04 03 02 01.
void Put32(std::string& s, uint32_t v) {
    for (int k = 0; k < 4; ++k)
        s += static_cast<char>((v >> (8 * k)) & 0xFF);
}
void Put16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
// Copies the bit pattern, not the value: 1.0 is 0x3F800000 and goes out as 00 00 80 3F.
void Put_Float(std::string& s, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    Put32(s, v);
}
// The result has exactly n characters: longer text is cut, shorter text is filled with blanks.
// Fixed layouts depend on this, since one character too many would shift the fields behind it.
std::string Padded(const std::string& text, size_t n) {
    std::string s = text.substr(0, std::min(n, text.size()));
    s.resize(n, ' ');
    return s;
}
} // namespace

// Thirteen bytes: position 8, time 4, new-track flag 1.
std::string Sim_D300(const Sim_Point& p) {
    std::string s;
    Put32(s, static_cast<uint32_t>(p.Lat));
    Put32(s, static_cast<uint32_t>(p.Lon));
    Put32(s, p.Time);
    s += static_cast<char>(p.New_Track ? 1 : 0);
    return s;
}

// Twenty-one bytes: the D300 fields with two floats, altitude and depth, put in before the flag.
std::string Sim_D301(const Sim_Point& p) {
    std::string s;
    Put32(s, static_cast<uint32_t>(p.Lat));
    Put32(s, static_cast<uint32_t>(p.Lon));
    Put32(s, p.Time);
    Put_Float(s, p.Altitude);
    Put_Float(s, 1.0e25f); // depth
    s += static_cast<char>(p.New_Track ? 1 : 0);
    return s;
}

std::string Sim_D310(const std::string& ident) {
    // The braces make a string of the two bytes 01 00; with parentheses it would be one zero byte.
    std::string s{1, 0}; // displayed, default colour
    s += ident;
    s += '\0';
    return s;
}

// Sim_Decode_Waypoint reads most of these layouts back by fixed offsets, so a field changed here
// has to move there too.
std::string Sim_Waypoint_Data(int type, const Sim_Waypoint& w) {
    std::string s;
    // D108 and D109 order their first four bytes differently but use the same number of them.
    // Symbol, position and altitude therefore start at 4, 24 and 32 in both, and only the ete
    // field moves the texts, from 48 to 52.
    if (type == 108 || type == 109) {
        if (type == 109) s += static_cast<char>(1); // dtyp
        s += static_cast<char>(0);                  // class: user waypoint
        s += static_cast<char>(type == 109 ? 0x1F : 0xFF);
        if (type == 108) s += static_cast<char>(0);        // dspl
        s += static_cast<char>(type == 108 ? 0x60 : 0x70); // attr
        Put16(s, 18);                                      // symbol
        s += std::string(18, static_cast<char>(0xFF));     // subclass
        Put32(s, static_cast<uint32_t>(w.Lat));
        Put32(s, static_cast<uint32_t>(w.Lon));
        Put_Float(s, w.Altitude);
        Put_Float(s, 1.0e25f);                 // depth
        Put_Float(s, 1.0e25f);                 // proximity
        s += "  ";                             // state
        s += "  ";                             // country
        if (type == 109) Put32(s, 0xFFFFFFFF); // ete
        // The layout has six texts, so the four unused ones still need their zero byte. Without
        // them the decoder would run out of record and refuse it.
        for (const std::string& text :
             {w.Ident, w.Comment, std::string(), std::string(), std::string(), std::string()}) {
            s += text;
            s += '\0';
        }
        return s;
    }
    // The common prefix is 6 + 8 + 4 + 40 = 58 bytes; the switch below adds what the type has
    // after it. D103 adds two bytes and comes to 60, the size the decoder demands.
    s += Padded(w.Ident, 6);
    Put32(s, static_cast<uint32_t>(w.Lat));
    Put32(s, static_cast<uint32_t>(w.Lon));
    Put32(s, 0);
    s += Padded(w.Comment, 40);
    switch (type) {
    case 100:
        break;
    case 101:
        s += std::string(4, 0) + std::string(1, 18);
        break;
    case 102:
        s += std::string(4, 0) + std::string(2, 18);
        break;
    case 103:
        s += std::string(1, 18) + std::string(1, 0);
        break;
    case 104:
        s += std::string(4, 0) + std::string(2, 18) + std::string(1, 1);
        break;
    case 107:
        s += std::string(2, 0) + std::string(4, 0) + std::string(1, 0);
        break;
    case 151:
        s += std::string(62, ' ');
        break;
    case 152:
        s += std::string(66, ' ');
        break;
    case 154:
        s += std::string(68, ' ');
        break;
    case 155:
        s += std::string(69, ' ');
        break;
    default:
        // D105 and D106 end here as well: the decoder reads them, but this encoder does not write
        // them.
        throw std::invalid_argument("no waypoint layout D" + std::to_string(type));
    }
    return s;
}

Garmin_Simulator::Garmin_Simulator(Simulated_Receiver receiver) : receiver_(std::move(receiver)) {}

// The number is compared with Packets_Sent, which runs on through identification and transfers and
// is not restarted by a new one. A repeat uses up a number too.
void Garmin_Simulator::Inject(Fault fault, int packet) {
    faults_.emplace_back(fault, packet);
}

// Held back until Start_Transfer takes it over, so a fault added during a transfer waits for the
// next one.
void Garmin_Simulator::Inject_Record(Fault fault, int record) {
    pending_record_faults_.emplace_back(fault, record);
}

// Lays out the whole transfer before the first packet goes: three records make five entries, with
// the count in front and the completion behind. The records are copied, so a test may change its
// lists while the transfer runs. An empty list still gives a count of 0 and a completion.
void Garmin_Simulator::Start_Transfer(const std::vector<Sim_Record>& records, uint16_t command,
                                      int64_t at_us) {
    transfer_.clear();
    std::string count;
    Put16(count, static_cast<uint16_t>(Announced_Count.value_or(static_cast<int>(records.size()))));
    transfer_.push_back({27, count});
    transfer_.insert(transfer_.end(), records.begin(), records.end());
    std::string done;
    Put16(done, command);
    transfer_.push_back({12, done});
    next_ = 0;
    Records_Acked = 0;
    Transfer_Acked = false;
    // Moves the waiting faults in and leaves that list empty, so they hold for this transfer
    // alone. It has to precede Send_Next, or a fault on the records packet would come too late.
    record_faults_ = std::exchange(pending_record_faults_, {});
    Send_Next(at_us);
}

void Garmin_Simulator::Send_Next(int64_t at_us) {
    if (next_ >= transfer_.size()) return;
    // Set before Send, which looks up faults by record_. The count packet at index 0 becomes -1
    // and the first record 0; with three records the completion at index 4 becomes 3.
    record_ = static_cast<int>(next_) - 1;
    const Sim_Record& r = transfer_[next_++];
    Send(r.Id, r.Data, at_us);
}

// A frame may arrive in several pieces. in_ keeps the unfinished part, and in_time_ takes the time
// of the latest piece, so a reply is timed from the end of the frame.
void Garmin_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    Host_Bytes += bytes;
    in_ += bytes;
    in_time_ = now_us;
    Parse();
}

// Frames out of the host's bytes: 00 fill between frames is allowed.
void Garmin_Simulator::Parse() {
    // Each pass removes a stray byte or a whole frame from in_, or returns to wait for more input.
    while (!in_.empty()) {
        if (in_[0] == '\0') {
            in_.erase(0, 1);
            continue;
        }
        // Stray bytes are dropped and reported one at a time until a 0x10 turns up, which brings
        // the parser back in step.
        if (in_[0] != D) {
            Host_Errors.push_back("byte outside a frame: " + Hex(in_.substr(0, 1)));
            in_.erase(0, 1);
            continue;
        }
        // Unstuff up to the DLE ETX that ends the frame.
        std::string body;
        // Starts behind the opening byte and the id, so body holds size, data and checksum with
        // doubled bytes made single.
        size_t i = 2;
        bool complete = false, bad = false;
        if (in_.size() < 2) return;
        while (i < in_.size()) {
            if (in_[i] != D) {
                body += in_[i++];
                continue;
            }
            // A 0x10 at the very end could be half of a doubled byte or the start of the end mark.
            // Nothing is removed from in_, and the next Receive scans the frame again from its
            // start.
            if (i + 1 >= in_.size()) break;
            if (in_[i + 1] == D) {
                body += D;
                i += 2;
            } else if (in_[i + 1] == E) {
                i += 2;
                complete = true;
                break;
            } else {
                // A single 0x10 followed by neither of the two expected bytes breaks the frame. It
                // goes out with the bad frame, and the byte after it stays for the next pass.
                bad = true;
                i += 1;
                break;
            }
        }
        if (!complete && !bad) return; // wait for the rest
        const std::string wire = in_.substr(0, i);
        in_.erase(0, i);
        Transcript.push_back("host " + Hex(wire));
        const uint8_t id = static_cast<uint8_t>(wire[1]);
        // A receiver answers a frame it could not read with a NAK of its id.
        const auto nak = [&] {
            Send(21, std::string{static_cast<char>(id), 0}, in_time_ + Reply_Delay_Us);
        };
        // The length is tested first because body.size() - 2 is unsigned and would wrap to a huge
        // number. For the body 01 20 E1 the size byte 1 equals 3 - 2.
        if (bad || body.size() < 2 || static_cast<uint8_t>(body[0]) != body.size() - 2) {
            Host_Errors.push_back("malformed frame: " + Hex(wire));
            nak();
            continue;
        }
        // The checksum is part of body, so a sound frame adds up to a multiple of 256: 254 + 1 +
        // 32 + 225 = 512.
        int sum = id;
        for (char c : body)
            sum += static_cast<uint8_t>(c);
        if ((sum & 0xFF) != 0) {
            Host_Errors.push_back("bad checksum: " + Hex(wire));
            nak();
            continue;
        }
        // The frame is not dispatched in this mode, so it brings no ACK and starts no transfer.
        if (Set_To_Nmea) {
            Send_Raw("$GPRMC,120000,A,4600.000,N,00730.000,E,0.0,0.0,010709,,*1F\r\n",
                     in_time_ + Reply_Delay_Us);
            continue;
        }
        // Takes off the size in front and the checksum behind, leaving only the data.
        Host_Frame(id, body.substr(1, body.size() - 2));
    }
}

void Garmin_Simulator::Host_Frame(uint8_t id, const std::string& data) {
    const int64_t at = in_time_ + Reply_Delay_Us;
    const auto ack = [&] { Send(6, std::string{static_cast<char>(id), 0}, at); };
    switch (id) {
    case 254: { // product request: ACK it, then the product data
        Send(6, std::string{static_cast<char>(254), 0}, at);
        std::string pd;
        // Low byte first: product 77 gives 4D 00 and version 350 gives 5E 01.
        for (int16_t v : {receiver_.Product_Id, receiver_.Software_Version}) {
            pd += static_cast<char>(v & 0xFF);
            pd += static_cast<char>((v >> 8) & 0xFF);
        }
        pd += receiver_.Description;
        pd += '\0';
        // The identification stops here until the host acknowledges packet 255; Host_Ack then
        // sends what follows.
        Send(255, pd, at);
        break;
    }
    case 10: { // a command: 6 transfer the track log, 7 the waypoints
        // Only the low byte is looked at. Data of another length gives -1, which matches no
        // command and is reported as unknown.
        const int command = data.size() == 2 ? static_cast<uint8_t>(data[0]) : -1;
        // A command it does not know is taken in and acknowledged all the
        // same: a NAK says only that the link garbled a packet.
        ack();
        if (command != 6 && command != 7 && command != 8) {
            Host_Errors.push_back("unknown command " + Hex(data));
            break;
        }
        // The ACK is already queued, so the records packet follows it on the wire even with the
        // same due time. A new command replaces a transfer still under way.
        if (command == 6) Start_Transfer(Track_Log, 6, at);
        if (command == 7) Start_Transfer(Waypoints, 7, at);
        break;
    }
    case 6:
        Host_Ack(data, at);
        break;
    case 21: // NAK: the last data packet again
        // An id of 0 means that no data packet has gone out yet, so there is nothing to repeat.
        // The id named in the NAK plays no part.
        if (last_.first != 0) Send(last_.first, last_.second, at, true);
        break;
    default:
        if (Host_Upload_Frame(id, data, at)) break;
        Host_Errors.push_back("unexpected packet id " + std::to_string(id));
        ack();
        break;
    }
}

// An ACK acknowledges the packet of its id that waits for one, and nothing
// else: the receiver sends its next packet only then.
void Garmin_Simulator::Host_Ack(const std::string& data, int64_t at) {
    // Data of the wrong length gives -1, which equals no packet id and so ends in the error below.
    const int acked = data.size() == 2 ? static_cast<uint8_t>(data[0]) : -1;
    if (!awaiting_ack_ || acked != last_.first) {
        Host_Errors.push_back("ACK " + Hex(data) +
                              (awaiting_ack_
                                   ? " while packet " + std::to_string(last_.first) + " awaits one"
                                   : " while no packet awaits one"));
        return;
    }
    // Cleared before the next packet is sent, because Send sets it again. A second ACK of the same
    // packet after the last one is therefore an error and advances nothing.
    awaiting_ack_ = false;
    // next_ is 0 outside a transfer, which lets the ACKs of the identification pass on to the
    // lines below.
    if (next_ > 0 && next_ <= transfer_.size()) {
        // next_ has passed the last entry, so this ACK is for the transfer-complete packet.
        // Setting record_ to -2 keeps later packets from matching faults on -1 or above.
        if (next_ == transfer_.size()) {
            Transfer_Acked = true;
            transfer_.clear();
            next_ = 0;
            record_ = -2;
            return;
        }
        // The ACK of the count packet comes with record_ at -1 and is not counted as a record.
        if (record_ >= 0) ++Records_Acked;
        Send_Next(at);
        return;
    }
    // Starts the extended packets from the first again, so a second product request gets the full
    // sequence.
    if (acked == 255) extended_next_ = 0;
    if (acked == 255 || acked == 248) Send_Identification_Next(at);
}

// Sends one packet per call. "GPSMAP 60" sends 248 twice and then 253; the ACK of 253 does not
// lead back here, which ends the exchange. A receiver without a protocol array stops after its
// product data.
void Garmin_Simulator::Send_Identification_Next(int64_t at) {
    if (extended_next_ < receiver_.Extended_Product_Data.size()) {
        Send(248, receiver_.Extended_Product_Data[extended_next_++], at);
        return;
    }
    if (receiver_.Protocols.empty()) return;
    std::string pa;
    for (const auto& [tag, n] : receiver_.Protocols) {
        // Three bytes an entry, the number low byte first: A100 becomes 41 64 00.
        pa += tag;
        pa += static_cast<char>(n & 0xFF);
        pa += static_cast<char>(n >> 8);
    }
    Send(253, pa, at);
}

void Garmin_Simulator::Send(uint8_t id, const std::string& data, int64_t at_us, bool repeat) {
    // ACKs count towards the limit. A packet held back leaves last_ and awaiting_ack_ as they
    // were.
    if (Stop_After >= 0 && Packets_Sent >= Stop_After) return;
    const int n = Packets_Sent++;
    if (id != 6 && id != 21) {
        // Keeps the data before any fault touches it, so a NAK after a cut or corrupted packet
        // brings the full record.
        last_ = {id, data};
        awaiting_ack_ = true;
    }
    // The faults of this packet: by its number, or by its place in the
    // transfer (an ACK is never a transfer's record).
    std::vector<Fault> now;
    for (const auto& [fault, packet] : faults_)
        if (packet == n && !repeat) now.push_back(fault);
    if (id != 6)
        for (const auto& [fault, record] : record_faults_)
            if (record == record_ && (!repeat || fault == Fault::Corrupt_Always))
                now.push_back(fault);
    const auto has = [&now](Fault f) { return std::find(now.begin(), now.end(), f) != now.end(); };
    std::string wire =
        Sim_Frame(id, has(Fault::Cut_Record) ? data.substr(0, data.size() / 2) : data,
                  has(Fault::Corrupt_Checksum) || has(Fault::Corrupt_Always));
    // Takes out the middle byte after framing: from 10 06 02 FE 00 FA 10 03 the 00 goes, and the
    // size no longer fits.
    if (has(Fault::Drop_Byte)) wire.erase(wire.size() / 2, 1);
    // The frame now ends 10 10 10 03, which unpacks as one extra 0x10 in the body before the end
    // mark.
    if (has(Fault::Double_DLE)) wire.insert(wire.size() - 2, 1, D);
    Transcript.push_back("gps " + Hex(wire));
    // A packet is never due before the one queued ahead of it. Take_Due and Next_Due rely on this
    // order and look only at the front.
    if (!out_.empty()) at_us = std::max(at_us, out_.back().Due);
    out_.push_back({at_us, wire});
}

// Uses up a packet number like Send, but takes no faults and waits for no ACK, so last_ still
// holds the last data packet.
void Garmin_Simulator::Send_Raw(const std::string& bytes, int64_t at_us) {
    if (Stop_After >= 0 && Packets_Sent >= Stop_After) return;
    ++Packets_Sent;
    Transcript.push_back("gps " + Hex(bytes));
    if (!out_.empty()) at_us = std::max(at_us, out_.back().Due);
    out_.push_back({at_us, bytes});
}

std::string Garmin_Simulator::Take_Due(int64_t now_us) {
    std::string s;
    while (!out_.empty() && out_.front().Due <= now_us) {
        s += out_.front().Bytes;
        out_.pop_front();
    }
    return s;
}

std::optional<int64_t> Garmin_Simulator::Next_Due() const {
    if (out_.empty()) return std::nullopt;
    return out_.front().Due;
}

namespace {
// The inverse of Put32, reading from the highest byte down. The caller must have checked that four
// bytes are there from i on.
uint32_t Get32(std::string_view d, size_t i) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<uint8_t>(d[i + static_cast<size_t>(k)]);
    return v;
}
// The cast to a signed number gives south and west their minus sign. 2^31 semicircles are 180
// degrees, so 0x20000000 is 45 and 0xE0000000 is -45.
double Sim_Degrees(uint32_t semicircles) {
    return static_cast<int32_t>(semicircles) * (180.0 / 2147483648.0);
}
float Get_Float(std::string_view d, size_t i) {
    const uint32_t v = Get32(d, i);
    float f = 0;
    std::memcpy(&f, &v, 4);
    return f;
}
// A zero-ended string at i; nullopt when the record ends first.
std::optional<std::string> Get_String(std::string_view d, size_t& i) {
    // i moves past the zero byte only on success. After the last text it equals the record's size,
    // which the callers use to refuse extra bytes.
    const size_t end = d.find('\0', i);
    if (end == std::string_view::npos) return std::nullopt;
    std::string s(d.substr(i, end - i));
    i = end + 1;
    return s;
}
} // namespace

// Each layout has its length checked before a field is read, since the helpers index without a
// check of their own.
std::optional<Sim_Uploaded_Waypoint> Sim_Decode_Waypoint(int type, std::string_view d) {
    Sim_Uploaded_Waypoint w;
    w.Type = type;
    w.Size = d.size();
    const auto position = [&](size_t i) {
        w.Lat = Sim_Degrees(Get32(d, i));
        w.Lon = Sim_Degrees(Get32(d, i + 4));
    };
    const auto u16 = [&](size_t i) {
        return static_cast<uint8_t>(d[i]) | (static_cast<uint8_t>(d[i + 1]) << 8);
    };
    // Fixed layouts: ident 0-5, posn 6-13, unused 14-17, comment 18-57.
    static const std::map<int, size_t> fixed_size = {{100, 58}, {101, 63}, {102, 64},
                                                     {103, 60}, {104, 65}, {107, 65}};
    if (const auto f = fixed_size.find(type); f != fixed_size.end()) {
        if (d.size() != f->second) return std::nullopt;
        w.Ident = std::string(d.substr(0, 6));
        position(6);
        w.Comment = std::string(d.substr(18, 40));
        if (type == 101) w.Symbol = static_cast<uint8_t>(d[62]);
        // The symbol follows the 58-byte prefix and a four-byte field, hence 62; D103 and D107
        // have it directly at 58.
        if (type == 102 || type == 104) w.Symbol = u16(62);
        if (type == 103 || type == 107) w.Symbol = static_cast<uint8_t>(d[58]);
        return w;
    }
    size_t i = 0;
    if (type == 105) {
        // Position 8, symbol 2 and at least the zero byte of an empty ident make 11.
        if (d.size() < 11) return std::nullopt;
        position(0);
        w.Symbol = u16(8);
        i = 10;
        const auto ident = Get_String(d, i);
        if (!ident || i != d.size()) return std::nullopt;
        w.Ident = *ident;
        return w;
    }
    if (type == 106) {
        // class, 13-byte subclass, posn, smbl, ident, link ident
        if (d.size() < 26) return std::nullopt;
        position(14);
        w.Symbol = u16(22);
        i = 24;
        const auto ident = Get_String(d, i);
        // The link ident is read only to prove that it ends properly and that nothing follows; its
        // text is not returned.
        const auto link = ident ? Get_String(d, i) : std::nullopt;
        if (!link || i != d.size()) return std::nullopt;
        w.Ident = *ident;
        return w;
    }
    if (type == 108 || type == 109) {
        const size_t strings_at = type == 108 ? 48 : 52;
        // At least one byte must lie beyond the fixed part; the loop below then demands six
        // complete texts.
        if (d.size() <= strings_at) return std::nullopt;
        if (type == 109 && d[0] != 1) return std::nullopt;
        w.Symbol = u16(4);
        position(24);
        w.Altitude = Get_Float(d, 32);
        i = strings_at;
        std::vector<std::string> texts;
        for (int k = 0; k < 6; ++k) {
            const auto t = Get_String(d, i);
            if (!t) return std::nullopt;
            texts.push_back(*t);
        }
        if (i != d.size()) return std::nullopt;
        w.Ident = texts[0];
        w.Comment = texts[1];
        return w;
    }
    return std::nullopt;
}

// Takes the D entry directly behind A100, which gives 108 for "eTrex"; without such a pair it
// falls back to 100. Comparing k + 1 with the size keeps an empty array from being read.
int Declared_Waypoint_Type(const Simulated_Receiver& r) {
    for (size_t k = 0; k + 1 < r.Protocols.size(); ++k)
        if (r.Protocols[k] == std::pair<char, uint16_t>{'A', 100} &&
            r.Protocols[k + 1].first == 'D')
            return r.Protocols[k + 1].second;
    return 100;
}

// Returns true when the packet belongs to an upload, even if it was refused or left unanswered. On
// false Host_Frame reports it as unexpected and acknowledges it.
bool Garmin_Simulator::Host_Upload_Frame(uint8_t id, const std::string& data, int64_t at) {
    const auto answer = [&](uint8_t reply) {
        Send(reply, std::string{static_cast<char>(id), 0}, at);
    };
    switch (id) {
    case 27: // records: the count of the waypoints to come
        if (data.size() != 2) {
            Host_Errors.push_back("records packet of " + std::to_string(data.size()) + " bytes");
            answer(21);
            return true;
        }
        // Low byte first: 02 01 announces 258 waypoints. The number is only recorded; waypoints
        // are not checked against it.
        Upload_Announced = static_cast<uint8_t>(data[0]) | (static_cast<uint8_t>(data[1]) << 8);
        Upload_Completed = false;
        answer(6);
        return true;
    case 35: { // one waypoint
        // Only accepted waypoints are stored, so a refused one keeps its number when it is sent
        // again. The count runs on over several uploads.
        const int n = static_cast<int>(Uploaded.size());
        if (Silent_On_Waypoint >= 0 && n >= Silent_On_Waypoint) return true;
        const int type = Upload_Type != 0 ? Upload_Type : Declared_Waypoint_Type(receiver_);
        const auto w = Sim_Decode_Waypoint(type, data);
        if (!w) {
            ++Upload_Undecodable;
            Host_Errors.push_back("waypoint record of " + std::to_string(data.size()) +
                                  " bytes is no D" + std::to_string(type));
            answer(21);
            return true;
        }
        // With the entry {2, 1} the third waypoint is refused once and taken when it comes again.
        // This follows the decoding, so an unreadable record does not use up a planned refusal.
        if (const auto nak = Nak_Waypoint.find(n);
            nak != Nak_Waypoint.end() && naks_sent_[n] < nak->second) {
            ++naks_sent_[n];
            answer(21);
            return true;
        }
        Uploaded.push_back(*w);
        answer(6);
        return true;
    }
    case 12: // transfer complete
        // A completion for something else is put on record but still ends the upload and gets its
        // ACK.
        if (data.size() != 2 || data[0] != 7)
            Host_Errors.push_back("transfer complete " + Hex(data) +
                                  " is not of a waypoint transfer");
        Upload_Completed = true;
        answer(6);
        return true;
    default:
        return false;
    }
}

} // namespace qv::test
