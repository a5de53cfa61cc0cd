// The task map's picture as data: what the map shows of the loaded task,
// the area it shows, its zoom menu and the box dragged on it. The task map
// window (Task_Draw) draws these and holds no rule of its own.
//
// Map units are plain decimal degrees: x = longitude (east to the right),
// y = latitude (north up). Kilometres become degrees by Degrees_Per_Km and
// by nothing else; turnpoint cylinders are drawn as ellipses widened by
// 1 / cos(latitude) so they are round on the ground, every other circle and
// the goal line are not.
#pragma once

#include "core/program_state.h"
#include "scan_context.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

// The area the map shows: (Left, Top) its top left corner (smallest
// longitude, largest latitude), (Right, Bottom) its bottom right corner.
struct Map_Scale {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    friend bool operator==(const Map_Scale&, const Map_Scale&) = default;
};

// The square around Map_Bounds as it stands now (Get_Map_Square: at least
// HALF_SQUARE km each way from the middle, widened by ZOOM_FACTOR).
Map_Scale Task_Map_Scale(const Program_State& state);

// One thing the map draws of the task, in map units.
struct Map_Item {
    enum class Kind {
        Circle, // centred on At, Radius in longitude degrees, Aspect height / width
        Line,   // At to To
        Label   // Text with its top left corner at At
    };
    Kind What = Kind::Line;
    Map_Point At;
    Map_Point To;
    double Radius = 0.0;
    double Aspect = 1.0;
    std::string Text;
    std::optional<Long> Colour; // none: the map's default colour
    friend bool operator==(const Map_Item&, const Map_Item&) = default;
};

// The task as the map draws it when it loads, in drawing order: the
// take-off circle "T", each turnpoint's cylinder with its number and the leg
// to it, for a goal task with a goal line the goal line (computed here into
// Goal_Point's vectors, drawn in magenta), the open point's circle "O", the
// closing leg of a goal or open task, the start cylinder "S" and, when the
// end of the speed section is a cylinder, the cylinder "E".
std::vector<Map_Item> Task_Map_Items(Program_State& state);

// A circle of radius_km around the point, as the map draws a take-off or
// open point (not widened).
Map_Item Circle_Item(const Program_State& state, const Lat_Lon& centre, double radius_km);
// A cylinder of radius_km around the point, round on the ground.
Map_Item Cylinder_Item(const Program_State& state, const Lat_Lon& centre, double radius_km);

// The captions of the speed legend's two ends: "<" and MIN_SPEED in two
// characters, ">" and MAX_SPEED in three.
std::string Min_Speed_Caption(const Program_State& state);
std::string Max_Speed_Caption(const Program_State& state);

// One entry of the map's zoom menu.
struct Zoom_Entry {
    std::string Name;    // mnuTO, mnuSS, mnu1TP ... mnu9TP, mnuGoal
    std::string Caption; // "&TakeOff ", "&SS", "&1stTP" ... "&Goal"
    bool Visible = true;
    bool Enabled = true;
    Zoom_Point Target; // the point the entry zooms on
};

// The menu for the loaded task: "&SS" and "&Goal" only for a goal task, an
// entry for each turnpoint of the turnpoint table (the others hidden).
std::vector<Zoom_Entry> Zoom_Menu(const Program_State& state);

// A map position as a point.
inline Lat_Lon Map_To_Lat_Lon(Map_Point p) {
    return Lat_Lon{p.Y, p.X};
}

// The box dragged from start to end: its largest and smallest corner and
// its size. None when it has no longitude extent (" Box not big enough ").
std::optional<Zoom_Area> Drag_Zoom_Box(Map_Point start, Map_Point end);
inline constexpr const char* Box_Too_Small_Message = " Box not big enough ";

} // namespace qv
