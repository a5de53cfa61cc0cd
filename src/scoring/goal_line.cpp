/*
 * Lays the goal line across the last leg, stores it in Goal_Point and can draw it as two halves.
 */
#include "goal_line.h"

#include "core/geodesy.h"
#include "track_colours.h"

namespace qv {

void Set_Goal_Line(Program_State& state, const Lat_Lon& es, const Lat_Lon& previous,
                   Track_Drawing* map) {
    const Lat_Lon u = Get_Unit_Vector(es, previous);
    const double r = state.Goal_Point.Radius * state.Degrees_Per_Km;
    Task_Point& goal = state.Goal_Point;
    goal.Vector_1 = u;
    // With u at (1, 0), due north, Vector_2 is the eastern end and Vector_3 the western.
    goal.Vector_2 = Lat_Lon{es.Lat - r * u.Lon, es.Lon + r * u.Lat};
    goal.Vector_3 = Lat_Lon{es.Lat + r * u.Lon, es.Lon - r * u.Lat};
    if (map) {
        map->Draw_Line(To_Map_Point(goal.Vector_2), To_Map_Point(es), Colour_Magenta);
        map->Draw_Line(To_Map_Point(goal.Vector_3), To_Map_Point(es), Colour_Magenta);
    }
}

} // namespace qv
