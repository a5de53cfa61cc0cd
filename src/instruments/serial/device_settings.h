// The settings section of an instrument window: whole-number (and text) keys read
// with the window's current values as defaults, and saved into the program
// settings file and then into the competition's settings copy.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct Device_Setting {
    std::string Key;       // "COMPEO_COMPORT"
    std::string List_Text; // " COMPEO_COMPORT is ", listed before the value read
    Long Value = 0;        // the current value; the read replaces it
    // A text key (a country code, a marker) keeps its value in Text and is
    // read and written as it stands.
    bool Is_Text = false;
    std::string Text = {};
};

// Lists list_head followed by the path, then reads each key. A missing file,
// section or key keeps the current value, and so does a value that is no
// whole number; each key's line lists the value it then has.
void Read_Device_Settings(const std::string& path, std::string_view section,
                          std::string_view list_head, std::vector<Device_Setting>& keys,
                          Message_List& list);

// Writes the keys in decimal into the program settings file, then into the
// competition's settings copy inifiles/<Comp_ID>.ini, listing "Using " and
// the path before each. False when either file could not be written.
bool Save_Device_Settings(const Program_State& state, std::string_view section,
                          const std::vector<Device_Setting>& keys, Message_List& list);

} // namespace qv
