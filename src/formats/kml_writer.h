// KML 2.0 documents for Google Earth: a flight's track (from an IGC file or
// a track file), the loaded task, its task points and the competition's
// turnpoints, each packed beside itself into a KMZ archive; and the start
// of the viewer.
//
// Documents are UTF-8 (Latin-1 texts are converted), lines end in CR LF,
// numbers are in the general number form without exponents; every text
// from outside (ids, names, descriptions) is escaped. A document is built
// whole and written through a temporary file, so a failed write leaves no
// half file.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "formats/track_document.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The track colours, drawn from one pseudo-random sequence that starts
// from the same state at every program start: the first track after each
// start gets the same two colours, and each document takes the next
// values. The program keeps one picker for all its track documents.
class Track_Colour_Picker {
  public:
    // One of ten KML colours (alpha 7f, then blue, green, red).
    std::string_view Pick_Track_Colour();
    // The next value of the sequence, uniform in [0, 1).
    double Next();

  private:
    uint32_t state_ = 12345;
};

using KML_Result = Track_Document_Result;

// The track document from IGC text (B records up to the first G record;
// pressure altitude, or GNSS altitude where it is 0), appended to out.
KML_Result Write_IGC_KML(std::string_view igc, std::string& out, std::string_view id,
                         std::string_view description, std::string_view name,
                         Track_Colour_Picker& colours);
// The same from track file text (altitudes clamped to the ground).
KML_Result Write_Track_KML(std::string_view track, std::string& out, std::string_view id,
                           std::string_view description, std::string_view name,
                           Track_Colour_Picker& colours);

KML_Result Convert_IGC_To_KML(const std::string& igc_path, const std::string& kml_path,
                              std::string_view id, std::string_view description,
                              std::string_view name, Track_Colour_Picker& colours);
KML_Result Convert_Track_To_KML(const std::string& track_path, const std::string& kml_path,
                                std::string_view id, std::string_view description,
                                std::string_view name, Track_Colour_Picker& colours);

// Opens the file in Google Earth when Use_Earth_Google is "Y": the program
// Earth_Google_Exe (blanks around it cut off) with the path as its one
// argument, not waited for. False when it should start and did not.
bool Start_Earth_Google(const Program_State& state, const Services& services,
                        const std::string& path);

// TASK.KML and TASK.KMZ in the task folder (the task's course), then the
// message and the viewer. Without a loaded task only the message.
void Export_Task_KML(const Program_State& state, const Services& services);
// TASK2.KML and TASK2.KMZ: the course and a placemark per task point.
void Export_Task2_KML(const Program_State& state, const Services& services);
// TASK.KML and TASK.KMZ in the task-points layout in a task's web folder;
// no message, no viewer. False when the document could not be written.
bool Export_Web_Task_KML(const Program_State& state, const Services& services,
                         const std::string& folder);
// <Comp_ID>.KML and <Comp_ID>.KMZ in the competition folder: every
// turnpoint of the turnpoint file as a placemark.
void Export_Turnpoints_KML(const Program_State& state, const Services& services);

} // namespace qv
