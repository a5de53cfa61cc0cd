// The landing pin map of the loaded task: the course (take-off "T", the
// turnpoints by number, goal "G", joined by lines) on a plain degree map
// (x = longitude, y = latitude, north up) around the bounding box of the
// task file, and a coloured pin with its number where each scored pilot
// landed, from the task's Pinfile.csv; pilots in goal are listed in the
// label instead. The window PinChart only shows these.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "view_picture.h"

#include <array>
#include <optional>
#include <string>

namespace qv {

inline constexpr const char* Pin_Map_Title = "PinChart";
inline constexpr const char* In_Goal_Caption = "In Goal ";
inline constexpr const char* Print_Question = " Print  now?";

// The pins' colours (0x00BBGGRR), by pilot number modulo 15.
constexpr std::array<Long, 15> Pin_Palette = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                              0x800080, 0x008080, 0xC0C0C0, 0x808080, 0xFF0000,
                                              0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF};
Long Pin_Colour(Integer pilot_number);

// A pin's circle, in km (drawn in degrees with Degrees_Per_Km): a few
// pixels on a map of some tens of kilometres.
inline constexpr double Pin_Radius_Km = 0.2;

struct Pin_Map {
    // The message when the task file cannot be read; the map is then empty.
    std::optional<std::string> Task_File_Message;
    View_Scale Scale;
    View_Sketch Sketch;
    std::string In_Goal = In_Goal_Caption; // the label, a pilot number per line
};

// Map_Bounds := the box of the task file's rows; then the course and the
// pins. lstTask gets the task folder, each pin line that could not be read,
// and a line when there are no landings yet.
Pin_Map Draw_Pin_Map(Program_State& state, Message_List& lstTask);

} // namespace qv
