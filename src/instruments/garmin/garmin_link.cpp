/*
 * Speaks the Garmin packet framing over a serial port: builds outgoing frames, checks incoming
 * ones and decodes numbers from the last one received. A frame is DLE, id, size, data, checksum,
 * DLE, ETX, with a DLE inside size, data or checksum sent twice. Receive_Garmin_Packet leaves the
 * packet in Garmin_Receive_Buffer, data from index 4, so it has to be decoded before the next
 * receive. Between receives, in_sync_ and pending_id_ remember whether the next byte should start
 * a packet or its start has been read already.
 */
#include "garmin_link.h"

#include "core/program_state.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace qv::garmin {

std::string Frame_Packet(uint8_t id, std::string_view data) {
    std::string out;
    out.reserve(2 * data.size() + 8);
    auto stuffed = [&out](uint8_t b) {
        out.push_back(static_cast<char>(b));
        if (b == DLE) out.push_back(static_cast<char>(b));
    };
    out.push_back(static_cast<char>(DLE));
    out.push_back(static_cast<char>(id));
    // The size goes out as one byte, so data may hold at most 255 bytes. The sum takes id, size
    // and data, each byte once even where it is sent twice.
    unsigned sum = id + static_cast<unsigned>(data.size());
    stuffed(static_cast<uint8_t>(data.size()));
    for (char c : data) {
        sum += static_cast<uint8_t>(c);
        stuffed(static_cast<uint8_t>(c));
    }
    // Id 10 with the data 1, 0 sums to 10 + 2 + 1 = 13 and gives 243. The outer % 256 turns 256
    // into 0 when the sum is a multiple of 256.
    stuffed(static_cast<uint8_t>((256 - sum % 256) % 256));
    out.push_back(static_cast<char>(DLE));
    out.push_back(static_cast<char>(ETX));
    return out;
}

namespace {
std::string Reply_Of(uint8_t reply, uint8_t id) {
    // The braces make a string of two characters, the id and a 0; with parentheses it would be a
    // count and a fill character.
    return std::string(1, '\0') + Frame_Packet(reply, std::string{static_cast<char>(id), '\0'});
}
} // namespace

std::string Ack_Of(uint8_t id) {
    return Reply_Of(Pid_Ack, id);
}

std::string Nak_Of(uint8_t id) {
    return Reply_Of(Pid_Nak, id);
}

Garmin_Port Garmin_Port_For(const Program_State& state, Integer port_index) {
    Garmin_Port p;
    if (port_index >= 0 && static_cast<size_t>(port_index) < state.Garmin_Comports.size())
        p.Comm_Number = state.Garmin_Comports[static_cast<size_t>(port_index)];
    p.Device = Comm_Port_Device(state.Program_Ini_File, p.Comm_Number);
    p.Buffer_Size = state.Garmin_Buffer_Size;
    return p;
}

Garmin_Link::Garmin_Link(Comm_Port& port, Garmin_Services services)
    : port_(port), services_(std::move(services)) {}

bool Garmin_Link::Open_Garmin_Port(Integer comm_number, const std::string& device,
                                   Integer buffer_size) {
    Close_Garmin_Port();
    if (!port_.Set_Comm_Port(comm_number, device) || !port_.Set_Settings("9600,N,8,1")) {
        services_.Box("Is the GPS connected?\r\n Is the GPS set to GRMN/GRMN ? ");
        return false;
    }
    port_.Set_Handshaking(Handshaking::None);
    port_.Set_In_Buffer_Size(buffer_size);
    if (const auto why = port_.Open()) {
        Add_Line(services_.lstTask, *why);
        services_.Box("COM " + std::to_string(comm_number) +
                      " not available .\r\n Index pointer is " + std::to_string(Port_Index) +
                      "\r\n Change the COM Port.");
        return false;
    }
    // What arrived before now is dropped, so that the first byte read can be taken for the start
    // of a packet, as in_sync_ claims.
    port_.Discard_Input();
    port_.Set_Input_Len(1);
    port_.Set_Input_Mode(Input_Mode::Binary);
    in_sync_ = true;
    pending_id_.reset();
    return true;
}

void Garmin_Link::Close_Garmin_Port() {
    port_.Close();
}

bool Garmin_Link::Write(std::string_view bytes) {
    const bool was_open = port_.Is_Open();
    const bool sent = port_.Output(bytes);
    // A receiver pulled out may be noticed by a write before any read.
    if (was_open && !port_.Is_Open()) Lost_Connection();
    return sent;
}

std::optional<uint8_t> Garmin_Link::Read_Garmin_Byte(int timeout_ms) {
    return Read_Byte(port_, *services_.clock, timeout_ms);
}

// The highest index used is 6 + size, so with a size of 255 the buffer needs 262 places.
Garmin_Link::Read Garmin_Link::Read_At(int i, int timeout_ms) {
    const auto b = Read_Garmin_Byte(timeout_ms);
    if (!b) return port_.Is_Open() ? Read::Timeout : Read::Closed;
    Garmin_Receive_Buffer[static_cast<size_t>(i)] = *b;
    return Read::Ok;
}

int Garmin_Link::Fail(Receive_Error e) {
    error_ = e;
    return 0;
}

void Garmin_Link::Lost_Connection() {
    Add_Line(services_.lstTask, "Lost the connection to the GPS on " + port_.Port_Name());
}

// Silence before a packet is a Timeout, a gap inside one a Bad_Frame. The difference matters to
// Receive_Garmin_Packet_Nak_Bad, which asks again after a Bad_Frame and gives up on a Timeout.
int Garmin_Link::Timed_Out(Read r, bool first_byte) {
    if (r == Read::Closed) {
        // The port was open as this receive began: the receiver is gone.
        Lost_Connection();
        return Fail(Receive_Error::Port);
    }
    in_sync_ = false;
    Add_Line(services_.lstTask,
             (first_byte ? "No answer from the GPS on " : "Packet cut short on ") +
                 port_.Port_Name());
    return Fail(first_byte ? Receive_Error::Timeout : Receive_Error::Bad_Frame);
}

// A 0x10 in slot i must be followed by a second 0x10, which is dropped.
// Anything else ends the frame: an ETX was its true end (the next byte
// starts a packet); another byte after the DLE may be the next packet's id.
int Garmin_Link::Unstuff_Garmin_Byte(int i) {
    // Tells the caller that Timed_Out has already set the error, so that it does not overwrite
    // Port with Bad_Frame.
    cut_short_ = false;
    if (Garmin_Receive_Buffer[static_cast<size_t>(i)] != DLE) return 0;
    // The second byte goes into the same slot, so a doubled DLE takes one place and the later
    // indexes do not shift.
    if (const Read r = Read_At(i, Byte_Timeout_Ms); r != Read::Ok) {
        Timed_Out(r, false);
        cut_short_ = true;
        return 1;
    }
    const uint8_t next = Garmin_Receive_Buffer[static_cast<size_t>(i)];
    if (next == DLE) return 0;
    services_.Box(" wrong DLE stuffing ");
    error_ = Receive_Error::Bad_Frame;
    in_sync_ = next == ETX;
    if (next != ETX) pending_id_ = next;
    return 1;
}

int Garmin_Link::Receive_Garmin_Packet() {
    error_ = Receive_Error::None;
    if (!port_.Is_Open()) return Fail(Receive_Error::Port);
    auto& buf = Garmin_Receive_Buffer;
    // The last receive ran into what looks like the DLE and id of this packet. They are put back
    // in their slots, and reading goes on with the size.
    if (pending_id_) {
        buf[1] = DLE;
        buf[2] = *pending_id_;
        pending_id_.reset();
    } else if (in_sync_) {
        if (const Read r = Read_At(1, Reply_Timeout_Ms); r != Read::Ok) return Timed_Out(r, true);
        if (buf[1] != DLE) {
            if (services_.Set_Status_Red)
                services_.Set_Status_Red(
                    "Expect a DLE. Is the GPS connected? Maybe NMEA? Must be set to GARMIN!");
            in_sync_ = false;
            return Fail(Receive_Error::Not_Garmin);
        }
        if (const Read r = Read_At(2, Byte_Timeout_Ms); r != Read::Ok) return Timed_Out(r, false);
    } else {
        // Skip to a DLE followed by neither DLE (a stuffed byte) nor ETX
        // (a frame's end): the start of the next packet.
        const int64_t deadline = services_.clock->Monotonic_Ms() + Reply_Timeout_Ms;
        while (true) {
            // What is left of one deadline for the whole search: with a full timeout for each
            // byte, a steady stream of other data could hold the loop for ever.
            const int64_t left = deadline - services_.clock->Monotonic_Ms();
            const Read r = left > 0 ? Read_At(1, static_cast<int>(left)) : Read::Timeout;
            if (r != Read::Ok) return Timed_Out(r, true);
            if (buf[1] != DLE) continue;
            if (const Read r2 = Read_At(2, Byte_Timeout_Ms); r2 != Read::Ok)
                return Timed_Out(r2, true);
            if (buf[2] != DLE && buf[2] != ETX) break;
        }
    }
    // Until this frame ends well, the next receive must look for a start.
    in_sync_ = false;
    // Stored before the rest of the frame is checked, so that a NAK for a damaged packet can name
    // it.
    Received_Packet_Id = buf[2];
    unsigned sum = buf[2];

    if (const Read r = Read_At(3, Byte_Timeout_Ms); r != Read::Ok) return Timed_Out(r, false);
    // Size and sum are taken before the unstuffing, which may put the following byte into slot 3.
    // A size of 16 arrives as two DLE bytes and counts once in the sum.
    Received_Packet_Size = buf[3];
    sum += buf[3];
    if (Unstuff_Garmin_Byte(3)) {
        if (cut_short_) return 0;
        services_.Box(" wrong DLE Packet Size stuffing ");
        return Fail(Receive_Error::Bad_Frame);
    }
    const int size = Received_Packet_Size;
    for (int k = 1; k <= size; ++k) {
        if (const Read r = Read_At(3 + k, Byte_Timeout_Ms); r != Read::Ok)
            return Timed_Out(r, false);
        sum += buf[static_cast<size_t>(3 + k)];
        if (Unstuff_Garmin_Byte(3 + k)) {
            if (cut_short_) return 0;
            services_.Box(" wrong DLE Packetdata stuffing ");
            return Fail(Receive_Error::Bad_Frame);
        }
    }
    if (const Read r = Read_At(4 + size, Byte_Timeout_Ms); r != Read::Ok)
        return Timed_Out(r, false);
    if (Unstuff_Garmin_Byte(4 + size)) {
        if (cut_short_) return 0;
        services_.Box(" Wrong Checksum DLE Stuff ");
        return Fail(Receive_Error::Bad_Frame);
    }
    if (buf[static_cast<size_t>(4 + size)] != (256 - sum % 256) % 256) {
        services_.Box(" Xfer error, 2 complements does not match ");
        return Fail(Receive_Error::Bad_Frame);
    }
    if (const Read r = Read_At(5 + size, Byte_Timeout_Ms); r != Read::Ok)
        return Timed_Out(r, false);
    if (buf[static_cast<size_t>(5 + size)] != DLE) {
        services_.Box(" Wrong DLE Trailer ");
        return Fail(Receive_Error::Bad_Frame);
    }
    if (const Read r = Read_At(6 + size, Byte_Timeout_Ms); r != Read::Ok)
        return Timed_Out(r, false);
    if (buf[static_cast<size_t>(6 + size)] != ETX) {
        services_.Box(" Wrong ETX Trailer ");
        // A DLE followed by an id may be the next packet beginning.
        if (buf[static_cast<size_t>(6 + size)] != DLE)
            pending_id_ = buf[static_cast<size_t>(6 + size)];
        return Fail(Receive_Error::Bad_Frame);
    }
    in_sync_ = true;
    return Received_Packet_Id;
}

// With naks = 2 there are up to three receives and two NAKs between them. Errors other than
// Bad_Frame return at once, and the caller finds the reason in Last_Error.
int Garmin_Link::Receive_Garmin_Packet_Nak_Bad(int naks) {
    for (int attempt = 0;; ++attempt) {
        const int id = Receive_Garmin_Packet();
        if (id != 0 || error_ != Receive_Error::Bad_Frame || attempt == naks) return id;
        if (!Write(Nak_Of(Received_Packet_Id))) return Fail(Receive_Error::Port);
    }
}

Integer Garmin_Link::Decode_Garmin_Int16(int i) const {
    const auto& b = Garmin_Receive_Buffer;
    // Low byte first: 0x2C, 0x01 gives 300.
    return static_cast<Integer>(
        static_cast<uint16_t>(b[static_cast<size_t>(i)] | (b[static_cast<size_t>(i + 1)] << 8)));
}

Long Garmin_Link::Decode_Garmin_Long(int i) const {
    const auto& b = Garmin_Receive_Buffer;
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | b[static_cast<size_t>(i + k)];
    return static_cast<Long>(v);
}

Single Garmin_Link::Decode_Garmin_Float(int i) const {
    // The range test below is written in the negative because comparisons with NaN are false. Its
    // result -32768 lies outside the accepted range, from -32767 to just below 32767, so it can
    // not be taken for a real value.
    const Single v = std::bit_cast<Single>(static_cast<uint32_t>(Decode_Garmin_Long(i)));
    // Unknown values (1.0e25 for an altitude), infinities and NaN.
    if (!(v < 32767.0f && v >= -32767.0f)) return -32768.0f;
    return v;
}

} // namespace qv::garmin
