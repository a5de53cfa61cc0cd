/*
 * Turns a logger section's port, baud and buffer size into generic key records, so that the shared
 * serial settings routines can read and write them.
 */
#include "logger_job.h"

#include "instruments/serial/device_settings.h"

namespace qv {

namespace {

// The record order is also the order of listing and writing, so the two callers ask for different
// ones.
std::vector<Device_Setting> Keys(const std::string& section, const Logger_Settings& s,
                                 bool save_order) {
    Device_Setting port{section + "_COMPORT", " " + section + "_COMPORT is ", s.Port};
    Device_Setting baud{section + "_BAUDRATE", " " + section + "_BAUDRATE is ", s.Baud};
    Device_Setting buffer{section + "_BUFFER_SIZE", " " + section + "_BUFFER_SIZE is ",
                          s.Buffer_Size};
    if (save_order) return {baud, port, buffer};
    return {port, baud, buffer};
}

} // namespace

void Read_Logger_Settings(const std::string& section, const std::string& path,
                          Logger_Settings& settings, Message_List& list) {
    std::vector<Device_Setting> keys = Keys(section, settings, false);
    Read_Device_Settings(path, section, " Reading " + section + "  ", keys, list);
    // The indexes follow the read order: 0 port, 1 baud, 2 buffer size. Changing that order
    // without these lines would mix up the settings. A port of 40000 exceeds 32767 and keeps the
    // old port.
    settings.Baud = keys[1].Value;
    // The port and the buffer size are 16-bit: a wider value leaves them.
    if (keys[0].Value >= INT16_MIN && keys[0].Value <= INT16_MAX)
        settings.Port = static_cast<Integer>(keys[0].Value);
    if (keys[2].Value >= INT16_MIN && keys[2].Value <= INT16_MAX)
        settings.Buffer_Size = static_cast<Integer>(keys[2].Value);
}

bool Save_Logger_Settings(const Program_State& state, const std::string& section,
                          const Logger_Settings& settings, Message_List& list) {
    return Save_Device_Settings(state, section, Keys(section, settings, true), list);
}

} // namespace qv
