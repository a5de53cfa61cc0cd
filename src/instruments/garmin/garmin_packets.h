// The packets the host sends to a Garmin receiver apart from uploaded
// waypoints: constant byte sequences, each written whole in one write.
// Each starts with one 0x00 before the DLE; the two acknowledgements of
// the identification also end with one 0x00 after the ETX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv::garmin {

constexpr uint8_t DLE = 0x10;
constexpr uint8_t ETX = 0x03;

// Packet ids.
constexpr uint8_t Pid_Ack = 6;
constexpr uint8_t Pid_Command = 10;
constexpr uint8_t Pid_Transfer_Complete = 12;
constexpr uint8_t Pid_Nak = 21;
constexpr uint8_t Pid_Records = 27;
constexpr uint8_t Pid_Track_Point = 34;
constexpr uint8_t Pid_Waypoint = 35;
constexpr uint8_t Pid_Track_Header = 99;
// Newer receivers send these between the product data and the protocol
// array: texts for the host to pass over.
constexpr uint8_t Pid_Ext_Product_Data = 248;
constexpr uint8_t Pid_Protocol_Array = 253;
constexpr uint8_t Pid_Product_Request = 254;
constexpr uint8_t Pid_Product_Data = 255;

using namespace std::string_view_literals;

constexpr std::string_view Product_Request = "\x00\x10\xFE\x01\x20\xE1\x10\x03"sv;
constexpr std::string_view Ack_Product_Data = "\x00\x10\x06\x02\xFF\x00\xF9\x10\x03\x00"sv;
constexpr std::string_view Ack_Protocol_Array = "\x00\x10\x06\x02\xFD\x00\xFB\x10\x03\x00"sv;
constexpr std::string_view Command_Transfer_Track = "\x00\x10\x0A\x02\x06\x00\xEE\x10\x03"sv;
constexpr std::string_view Command_Transfer_Waypoints = "\x00\x10\x0A\x02\x07\x00\xED\x10\x03"sv;
constexpr std::string_view Command_Turn_Off = "\x00\x10\x0A\x02\x08\x00\xEC\x10\x03"sv;
constexpr std::string_view Ack_Records = "\x00\x10\x06\x02\x1B\x00\xDD\x10\x03"sv;
constexpr std::string_view Nak_Records = "\x00\x10\x15\x02\x1B\x00\xCE\x10\x03"sv;
constexpr std::string_view Ack_Track_Point = "\x00\x10\x06\x02\x22\x00\xD6\x10\x03"sv;
constexpr std::string_view Nak_Track_Point = "\x00\x10\x15\x02\x22\x00\xC7\x10\x03"sv;
constexpr std::string_view Ack_Waypoint = "\x00\x10\x06\x02\x23\x00\xD5\x10\x03"sv;
constexpr std::string_view Nak_Waypoint = "\x00\x10\x15\x02\x23\x00\xC6\x10\x03"sv;
constexpr std::string_view Ack_Transfer_Complete = "\x00\x10\x06\x02\x0C\x00\xEC\x10\x03"sv;

// A packet as it goes on the wire (without the leading 0x00): DLE, id,
// size, data, checksum, DLE, ETX, with every 0x10 of size, data and
// checksum doubled. For the packets built at run time (uploaded
// waypoints, the NAK of a packet of any id).
std::string Frame_Packet(uint8_t id, std::string_view data);
// The ACK and NAK of a packet id, in the form of the fixed packets. A
// receiver takes an ACK only for the packet of its id.
std::string Ack_Of(uint8_t id);
std::string Nak_Of(uint8_t id);

} // namespace qv::garmin
