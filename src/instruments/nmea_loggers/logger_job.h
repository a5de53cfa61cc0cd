// What one operation of a logger window works with while it runs on its
// transfer's thread: the link (its port and clock), the window's list and
// questions marshalled to the GUI thread, the window's settings as they
// stood when the button was pressed, and the program-wide state, which is
// read and changed only inside Gui_Call on the GUI thread together with
// the GUI thread's own seams.
#pragma once

#include "pmlr_link.h"

#include "core/program_state.h"
#include "core/seams.h"

#include <functional>
#include <string>

namespace qv {

// The port, baud and buffer size of a logger window and of its INI section
// ([LOG_IT] LOG_IT_COMPORT, LOG_IT_BAUDRATE, LOG_IT_BUFFER_SIZE; [MLR] the
// same with MLR_).
struct Logger_Settings {
    Integer Port = 1;
    Long Baud = 38400;
    Integer Buffer_Size = 1024;
};

// Reads the section's three keys, each with its current value as the
// default; a value that is not a whole number of the setting's width leaves
// the setting as it was. Lists " Reading <section>  " and the path first,
// then each key and its value.
void Read_Logger_Settings(const std::string& section, const std::string& path,
                          Logger_Settings& settings, Message_List& list);
// Writes BAUDRATE, COMPORT and BUFFER_SIZE in this order into qv.ini and
// then into the competition's settings copy, listing "Using " and each
// path; false when either could not be written.
bool Save_Logger_Settings(const Program_State& state, const std::string& section,
                          const Logger_Settings& settings, Message_List& list);

struct Logger_Job {
    Program_State& state; // only inside Gui_Call
    const Services& gui;  // the GUI thread's seams, only inside Gui_Call
    pmlr::Link& link;
    Prompter& prompter; // the window's questions
    Message_List& list; // the window's list
    Clock& clock;
    Logger_Settings settings;
    // The window's caption (the MLR shows the pilot it found there).
    std::function<void(const std::string&)> caption;
};

} // namespace qv
