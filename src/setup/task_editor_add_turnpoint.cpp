/*
 * Turns the texts of the add-a-turnpoint window into one line of the competition's turnpoint file.
 * Add_Turnpoint checks the boxes first, then converts degrees and minutes to signed decimal
 * degrees, appends the record, and last refills the grid and shows its message, so a refused text
 * leaves the file as it was. The hemisphere checks stand apart: they hand back the text a box
 * keeps, and Add_Turnpoint does not call them.
 */
#include "task_editor_add_turnpoint.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/text.h"
#include "setup/task_editor_model.h"

#include <optional>

namespace qv {

std::string Add_Turnpoint_Caption(const Program_State& state) {
    return " Add this waypoint to " + state.Turnpoint_File;
}

// The match is exact: a small "n" or an empty text brings the message and comes back as "N".
std::string Check_Latitude_Hemisphere(const std::string& text, Services& services) {
    if (text == "N" || text == "S") return text;
    services.prompter->Message_Box(" Latitude must be either N or S", Buttons::OK);
    return "N";
}

std::string Check_Longitude_Hemisphere(const std::string& text, Services& services) {
    if (text == "E" || text == "W") return text;
    services.prompter->Message_Box(" Longitude must be either E or W", Buttons::OK);
    return "E";
}

bool Add_Turnpoint(const Program_State& state, Services& services, const Add_Turnpoint_Boxes& boxes,
                   const std::function<void()>& refill) {
    auto tell = [&](const std::string& text) {
        services.prompter->Message_Box(text, Buttons::OK);
        return false;
    };
    struct Box {
        const std::string& text;
        const char* what;
    };
    std::optional<double> numbers[5];
    const Box number_boxes[5] = {{boxes.txtns2, "latitude degrees"},
                                 {boxes.txtns3, "latitude minutes"},
                                 {boxes.txtew2, "longitude degrees"},
                                 {boxes.txtew3, "longitude minutes"},
                                 {boxes.txtalt, "altitude"}};
    // The results are read by position below: 0 and 1 for latitude, 2 and 3 for longitude, 4 for
    // altitude.
    for (int i = 0; i < 5; ++i) {
        numbers[i] = Strict_Number(number_boxes[i].text);
        if (!numbers[i])
            return tell(" The " + std::string(number_boxes[i].what) + " \"" + number_boxes[i].text +
                        "\" is no number. Nothing was added.");
    }
    // A quote would end the text early in the readers of the turnpoint file.
    if (boxes.txtid.find('"') != std::string::npos || boxes.txtdesc.find('"') != std::string::npos)
        return tell(" An id or a description can not hold a double quote (\"). Nothing was added.");

    // Minutes are sixtieths of a degree: 12 and 12.345 give 12 + 0.20575 = 12.20575, and S makes
    // it -12.20575. The sign goes on after the sum, or the minutes would pull a southern latitude
    // back towards the equator.
    double lat = *numbers[0] + *numbers[1] / 60.0;
    if (boxes.txtns1 == "S") lat = -lat;
    double lon = *numbers[2] + *numbers[3] / 60.0;
    if (boxes.txtew1 == "W") lon = -lon;
    const std::string name = Fixed(boxes.txtid, 6);

    const std::string record = Record_Writer()
                                   .Text(name)
                                   .Number(lat)
                                   .Number(lon)
                                   .Number(*numbers[4])
                                   .Text(boxes.txtdesc)
                                   .Line();
    const std::string file = Turnpoint_File_Path(state);
    // A file whose last line has no line end gets one first (Append_Text).
    if (!Append_Text(file, record))
        return tell(state.Turnpoint_File + " could not be written. Nothing was added.");
    // An empty refill is allowed; a given one runs before the message is shown.
    if (refill) refill();
    services.prompter->Message_Box(" Waypoint " + name +
                                       " added\r\n Please check with an editor the \r\n" +
                                       state.Turnpoint_File +
                                       "\r\n if the last entry got added as a new line. \r\n Or "
                                       "got appended to the previous line !!!!",
                                   Buttons::OK);
    return true;
}

} // namespace qv
