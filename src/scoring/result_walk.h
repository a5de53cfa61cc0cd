// The result walk of a goal task: turns the score state a scan left in
// Current_Pilot into the pilot's distance, counts and verdicts. What the
// scoring window shows is produced here as data (result lines, verdict
// boxes, task-map marks and captions); the window only puts it on screen.
// The walk reads the score state and the task tables, never a track file,
// so it can run any number of times after one scan (Redo after overrides).
#pragma once

#include "core/program_state.h"
#include "core/types.h"
#include "track_colours.h"

#include <optional>
#include <string>
#include <vector>

namespace qv {

// The one RACE call of the walks: before computing, with RACE used through
// its database, the walk asks RACE for the pilot's row. Its only visible
// effect is RACE's own message when the database cannot be read.
class Race_Pilot_Data {
  public:
    virtual ~Race_Pilot_Data() = default;
    virtual void Show_Pilot_Data(Integer pilot_number) = 0;
};

// Colours of the verdicts and marks (0x00BBGGRR).
constexpr Long Walk_Green = Colour_Green;
constexpr Long Walk_Red = Colour_Red;
constexpr Long Walk_Yellow = Colour_Yellow;
constexpr Long Walk_White = 0xFFFFFF;
constexpr Long Walk_Magenta = Colour_Magenta;
constexpr Long Walk_Cyan = 0xFFFF00;
constexpr Long Walk_Black = Colour_Black;

// The verdict boxes of the scoring window.
enum class Verdict_Kind { Takeoff, Start, Turnpoint, Goal, Goal_Time };

struct Verdict_Box {
    Verdict_Kind Kind = Verdict_Kind::Takeoff;
    // The control: "tocheck", "sscheck", "tpcheck", "goalcheck", "goaltimecheck".
    std::string Control;
    Integer Number = 0; // tpcheck(Number); 0 for the other boxes
    Integer Row = 0;    // the task row the box judges
    Single Top = 0.0f;  // twips from the window's top (the boxes stack downward)
    bool Visible = true;
    bool Ticked = false;
    std::optional<Long> Colour; // nullopt: the box keeps the colour it had
    std::string Caption;
    friend bool operator==(const Verdict_Box&, const Verdict_Box&) = default;
};

// A mark the walk puts on the task map, in map units (degrees, x = longitude).
struct Map_Mark {
    enum class Shape {
        Point_Marker, // solid circle of 0.02 km, outline and fill Colour
        Solid_Circle, // solid circle of Radius_Km, outline Colour, the map's current fill
        Line,         // From to To in Colour
        Xor_Line,     // From to To in Colour, exclusive-or mode (drawn twice it goes)
        Text          // Text with its top left corner at From
    };
    Shape Kind = Shape::Line;
    Lat_Lon From;
    Lat_Lon To;
    double Radius_Km = 0.0;
    Long Colour = 0;
    std::string Text;
    friend bool operator==(const Map_Mark&, const Map_Mark&) = default;
};

// Everything a walk shows, in the order the walk meets it.
struct Walk_Display {
    std::vector<std::string> Lines; // the result list Cyl_List1
    std::vector<Verdict_Box> Boxes; // placement order
    std::vector<Map_Mark> Marks;
    std::string Map_Caption;     // the task map's caption
    std::string Ceiling_Caption; // label `ceiling` (magenta, black text)
    std::string Speed_Caption;   // label `speed` (red, black text)
    // The scoring window's caption and back colour, when the walk changes
    // them (a goal pilot too slow at the goal crossing).
    std::optional<std::string> Window_Caption;
    Long Window_Back_Colour = Button_Face_Colour;

    // State of the walk kept by the window between walks.
    Integer Turnpoint_Counter = 0;
    Long Last_Accepted_Time = 99999999;
    Single Check_Top = 4680.0f;

    Verdict_Box* Find(Verdict_Kind kind, Integer number = 0);
    friend bool operator==(const Walk_Display&, const Walk_Display&) = default;
};

// Appends a mark; radius_km for the circles.
Map_Mark& Add_Mark(Walk_Display& display, Map_Mark::Shape kind, const Lat_Lon& from,
                   const Lat_Lon& to, Long colour, double radius_km = 0.0);

// The kind of a task row for the goal walk: the first two characters of its
// label, "SS" for a row marked "SS", and for a row marked "ES" "ES" (passed
// over) or "GO" when the end of speed section is the goal.
std::string Walk_Row_Kind(const Program_State& state, const Task_Point& row);

// The method-3 result walk. race may be null (no RACE installed).
Walk_Display Show_Cyl3_Score(Program_State& state, Race_Pilot_Data* race);

// The row steps, shared with the open-distance results. Each returns true
// to go on with the next row.
bool Score_Takeoff_Row(Program_State& state, Walk_Display& display, Integer i,
                       const Task_Point& row);
bool Score_Start_Row(Program_State& state, Walk_Display& display, Integer i, const Task_Point& row);
bool Score_Turnpoint_Row(Program_State& state, Walk_Display& display, Integer i,
                         const Task_Point& row);
bool Score_Goal_Row(Program_State& state, Walk_Display& display, Integer i, const Task_Point& row);

// Pieces of the scoring window the open results use as well.
void Reset_Score_Display(Walk_Display& display);
Verdict_Box& Place_Check_Box(Walk_Display& display, Verdict_Kind kind, Integer number, Integer row);
void Ask_Race_For_Pilot(const Program_State& state, Race_Pilot_Data* race);
void Show_Flag_Labels(const Program_State& state, Walk_Display& display);
void Draw_Furthest_Point(const Program_State& state, Walk_Display& display);

} // namespace qv
