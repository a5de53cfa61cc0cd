// GPX 1.1 documents: a flight's track (from an IGC file or a track file),
// the loaded task as a track (with its points as waypoints in TASK2.GPX)
// and the competition's turnpoints as waypoints.
//
// Documents are ISO-8859-1 with CR LF line ends, valid against the GPX 1.1
// schema. Track point times are UTC with "Z": from an IGC file its B times
// as they stand, from a track file its GPS seconds. A track point's
// altitude stands in ele and, for QV's own GPX reader, again in
// geoidheight. Every outside text is escaped. A document is built whole
// and written through a temporary file, so a failed write leaves no half
// file.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "formats/track_document.h"

#include <string>
#include <string_view>

namespace qv {

using GPX_Result = Track_Document_Result;

// The track document from IGC text, appended to out: one segment, up to
// the first G record.
GPX_Result Write_IGC_GPX(const Program_State& state, std::string_view igc, std::string& out,
                         std::string_view track_name, std::string_view track_type,
                         Long track_number);
// The same from track file text: a new segment at each new-segment flag.
GPX_Result Write_Track_GPX(const Program_State& state, std::string_view track, std::string& out);

// The two labels play no part in the document.
GPX_Result Convert_IGC_To_GPX(const Program_State& state, const std::string& igc_path,
                              const std::string& gpx_path, std::string_view label_1,
                              std::string_view label_2, std::string_view track_name,
                              std::string_view track_type, Long track_number);
GPX_Result Convert_Track_To_GPX(const Program_State& state, const std::string& track_path,
                                const std::string& gpx_path);

// TASK.GPX / TASK2.GPX in the task folder, then the message; without a
// loaded task only the load message.
void Export_Task_GPX(const Program_State& state, const Services& services);
void Export_Task2_GPX(const Program_State& state, const Services& services);
// <Comp_ID>.GPX in the competition folder; needs no task.
void Export_Turnpoints_GPX(const Program_State& state, const Services& services);

} // namespace qv
