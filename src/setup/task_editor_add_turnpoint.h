// The add-a-turnpoint window (AddaTP) without its widgets: a turnpoint
// typed in degrees and decimal minutes is appended to the competition's
// turnpoint file, and the task editor's waypoint grid is filled again.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"

#include <functional>
#include <string>

namespace qv {

// The window's boxes with their initial texts.
struct Add_Turnpoint_Boxes {
    std::string txtid = "123456";
    std::string txtdesc = "Description";
    std::string txtns1 = "N";
    std::string txtns2 = "12";
    std::string txtns3 = "12.345";
    std::string txtew1 = "E";
    std::string txtew2 = "123";
    std::string txtew3 = "12.34567";
    std::string txtalt = "1234";
};

// The caption of the button Addit.
std::string Add_Turnpoint_Caption(const Program_State& state);

// The hemisphere boxes' rules: the text the box keeps ("N" / "E" after the
// message when the text is not exactly "N" or "S", "E" or "W").
std::string Check_Latitude_Hemisphere(const std::string& text, Services& services);
std::string Check_Longitude_Hemisphere(const std::string& text, Services& services);

// Addit: appends the record "name  ",latitude,longitude,altitude,
// "description" as a line of its own (after a line end when the file
// lacks its last one), then refill() and the message that names it. True
// when the record was appended. Nothing is appended when a number box
// holds no number, when the id or the description holds a double quote,
// or when the file cannot be written; a message says which.
bool Add_Turnpoint(const Program_State& state, Services& services, const Add_Turnpoint_Boxes& boxes,
                   const std::function<void()>& refill);

} // namespace qv
