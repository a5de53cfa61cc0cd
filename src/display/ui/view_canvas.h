// Puts a view's picture (view_picture.h) on a canvas, call for call.
#pragma once

#include "core/ui/canvas.h"
#include "display/view_picture.h"

#include <QSize>

#include <vector>

namespace qv {

void Scale_Canvas(Canvas& canvas, const View_Scale& scale);
// Each call with its colour, width, pen mode and fill; the canvas's own
// colour, width, mode and fill are left as they were.
void Draw_View(Canvas& canvas, const std::vector<View_Op>& ops);

// The side of a square window of that part of the height a window has on
// the screen (its title bar and the task bars left out).
int Square_Side(double part_of_screen_height);

} // namespace qv
