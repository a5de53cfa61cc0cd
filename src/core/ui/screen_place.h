// Where a window opens: inside the screen's free area, its title bar
// included. A window that does not choose its own place opens in the middle
// of that area; one that does is moved in as far as it would run off.
// Without this the window manager chooses, and on a laptop's screen it put
// windows so low that their lower part was out of reach.
#pragma once

#include <QWidget>

namespace qv {

// The room a desktop's title bar and frame take above a window whose frame
// is not known yet (before it is first shown).
constexpr int Title_Bar_Allowance = 30;

// The area a window may use on its screen: the screen less its task bars.
QRect Free_Screen_Area(const QWidget* window);
// The height left for a window's own area once its title bar is above it
// (window may be null: a window not made yet).
int Free_Window_Height(const QWidget* window);

// Places the window (before it is shown) as said above.
void Place_On_Screen(QWidget* window);

} // namespace qv
