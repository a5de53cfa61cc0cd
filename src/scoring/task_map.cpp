/*
 * Turns the loaded task and its settings in Program_State into plain drawing data: the map's area,
 * an ordered list of circles, lines and labels, the zoom menu and the box dragged on the map.
 * Task_Map_Items appends to one vector through small builders, and the goal line computation adds
 * to that same vector by way of Item_Drawing, so the order of the statements is the drawing order.
 * That function takes the state by non-const reference because the goal line is computed into it;
 * the other functions given the state read it through a const reference.
 */
#include "task_map.h"

#include "core/geodesy.h"
#include "core/numbers.h"
#include "goal_line.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

bool Is_Goal_Task(const Program_State& state) {
    return Is_Set(state.Task_Type, 'G');
}

Map_Item Label_Item(const Lat_Lon& at, const std::string& text) {
    Map_Item item;
    item.What = Map_Item::Kind::Label;
    item.At = To_Map_Point(at);
    item.Text = text;
    return item;
}

Map_Item Line_Item(const Lat_Lon& from, const Lat_Lon& to) {
    Map_Item item;
    item.What = Map_Item::Kind::Line;
    item.At = To_Map_Point(from);
    item.To = To_Map_Point(to);
    return item;
}

// Collects the goal line's two halves as the goal-line computation draws them.
class Item_Drawing : public Track_Drawing {
  public:
    // Keeps a reference, so the vector must outlive this object; in Task_Map_Items both are locals
    // and the drawing goes first.
    explicit Item_Drawing(std::vector<Map_Item>& items) : items_(items) {}
    void Unload() override {}
    void Set_Caption(const std::string&) override {}
    void Show() override {}
    // The points are already in map units, so no conversion happens here. The colour is kept,
    // whereas Line_Item leaves it empty for the map's default.
    void Draw_Line(Map_Point from, Map_Point to, Long colour) override {
        Map_Item item;
        item.What = Map_Item::Kind::Line;
        item.At = from;
        item.To = to;
        item.Colour = colour;
        items_.push_back(item);
    }

  private:
    std::vector<Map_Item>& items_;
};

} // namespace

Map_Scale Task_Map_Scale(const Program_State& state) {
    Single min_lon = 0, max_lon = 0, min_lat = 0, max_lat = 0;
    // Get_Map_Square fills longitudes first, then latitudes, smallest before largest; Map_Scale
    // wants left, top, right, bottom, hence the changed order below.
    Get_Map_Square(state, state.Map_Bounds.Min, state.Map_Bounds.Max, min_lon, max_lon, min_lat,
                   max_lat);
    return Map_Scale{min_lon, max_lat, max_lon, min_lat};
}

Map_Item Circle_Item(const Program_State& state, const Lat_Lon& centre, double radius_km) {
    Map_Item item;
    item.What = Map_Item::Kind::Circle;
    item.At = To_Map_Point(centre);
    item.Radius = radius_km * state.Degrees_Per_Km;
    return item;
}

Map_Item Cylinder_Item(const Program_State& state, const Lat_Lon& centre, double radius_km) {
    Map_Item item = Circle_Item(state, centre, radius_km);
    // The factor is pi / 180. At latitude 60 the cosine is 0.5, so a radius of 0.1 degrees becomes
    // 0.2 in width and the aspect of 0.5 brings the height back to 0.1.
    const double c = std::cos(centre.Lat * 0.017453293);
    item.Radius /= c;
    item.Aspect = c;
    return item;
}

std::vector<Map_Item> Task_Map_Items(Program_State& state) {
    std::vector<Map_Item> items;
    auto circle_with_label = [&](const Lat_Lon& at, const std::string& text, double radius_km) {
        items.push_back(Circle_Item(state, at, radius_km));
        items.push_back(Label_Item(at, text));
    };
    auto cylinder_with_label = [&](const Lat_Lon& at, const std::string& text, double radius_km) {
        items.push_back(Cylinder_Item(state, at, radius_km));
        items.push_back(Label_Item(at, text));
    };

    circle_with_label(state.Takeoff_Point.Position, "T", state.Takeoff_Point.Radius);
    Lat_Lon previous = state.Takeoff_Point.Position;
    // Turnpoints count from 1 and slot 0 is passed over; the size test ends the loop should the
    // count exceed the table.
    for (int i = 1;
         i <= state.Turnpoint_Count && i < static_cast<int>(state.Turnpoint_Table.size()); ++i) {
        const Task_Point& tp = state.Turnpoint_Table[static_cast<size_t>(i)];
        cylinder_with_label(tp.Position, std::to_string(i), tp.Radius);
        items.push_back(Line_Item(previous, tp.Position));
        previous = tp.Position;
    }

    std::optional<Lat_Lon> closing;
    if (Is_Goal_Task(state)) {
        closing = state.Goal_Point.Position;
        if (Is_Set(state.Use_Cyl_ES, 'N')) {
            Item_Drawing drawing(items);
            // Here previous is the last turnpoint, or the take-off when there is none. The line's
            // halves enter items during this call, ahead of the closing leg.
            Set_Goal_Line(state, state.ES_Point.Position, previous, &drawing);
        }
    }
    if (Is_Set(state.Task_Type, 'O')) {
        circle_with_label(state.Open_Point.Position, "O", state.Open_Point.Radius);
        closing = state.Open_Point.Position;
    }
    if (closing) items.push_back(Line_Item(previous, *closing));

    cylinder_with_label(state.SS_Point.Position, "S", state.SS_Point.Radius);
    if (Is_Set(state.Use_Cyl_ES, 'Y'))
        cylinder_with_label(state.ES_Point.Position, "E", state.ES_Point.Radius);
    return items;
}

std::string Min_Speed_Caption(const Program_State& state) {
    return "<" + Format_Pattern(state.Min_Speed, "@@");
}

std::string Max_Speed_Caption(const Program_State& state) {
    return ">" + Format_Pattern(state.Max_Speed, "@@@");
}

std::vector<Zoom_Entry> Zoom_Menu(const Program_State& state) {
    const bool goal_task = Is_Goal_Task(state);
    auto target = [](const Task_Point& point, double radius, std::string name) {
        return Zoom_Point{point.Position, radius, std::move(name)};
    };
    std::vector<Zoom_Entry> menu;
    menu.push_back({"mnuTO", "&TakeOff ", true, true,
                    target(state.Takeoff_Point, state.Takeoff_Point.Radius, "TAKE_OFF ")});
    menu.push_back(
        {"mnuSS", "&SS", true, goal_task, target(state.SS_Point, state.SS_Point.Radius, "SS ")});
    static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th", "5th",
                                           "6th", "7th", "8th", "9th"};
    for (int i = 1; i <= 9; ++i) {
        const bool used = i <= state.Turnpoint_Count;
        // The slot is read for hidden entries too, so the table needs at least ten slots whatever
        // the count. With a count of 3, entries 1 to 3 are visible and enabled, 4 to 9 neither.
        const Task_Point& tp = state.Turnpoint_Table[static_cast<size_t>(i)];
        menu.push_back({"mnu" + std::to_string(i) + "TP", std::string("&") + ordinals[i - 1] + "TP",
                        used, used, target(tp, tp.Radius, "TURNPOINT " + std::to_string(i))});
    }
    menu.push_back({"mnuGoal", "&Goal", true, goal_task,
                    target(state.Goal_Point, state.Goal_Point.Radius, "GOAL")});
    return menu;
}

std::optional<Zoom_Area> Drag_Zoom_Box(Map_Point start, Map_Point end) {
    // Sorting each axis by itself lets the drag go in any direction: x 10, y 47 to x 9, y 48 gives
    // Max 48 / 10 and Min 47 / 9, latitude first.
    const Lat_Lon a = Map_To_Lat_Lon(start), b = Map_To_Lat_Lon(end);
    Zoom_Area box;
    box.Max = Lat_Lon{std::max(a.Lat, b.Lat), std::max(a.Lon, b.Lon)};
    box.Min = Lat_Lon{std::min(a.Lat, b.Lat), std::min(a.Lon, b.Lon)};
    box.Size = Lat_Lon{box.Max.Lat - box.Min.Lat, box.Max.Lon - box.Min.Lon};
    // Just the width is tested, and exactly: a box with some width and no height is still
    // returned.
    if (box.Size.Lon == 0.0) return std::nullopt;
    return box;
}

} // namespace qv
