// Reading GPX track documents (GPX 1.0 and 1.1, QV's own and other
// programs') into the program's track file: one track line per trkpt of
// every trk and trkseg in document order, the first point of each segment
// with the new-segment flag.
//
// A point's altitude is its geoidheight, where QV's own writer puts it
// again, else its ele, else 0; it is rounded to whole metres. Times are
// read as they stand: "Z" is UTC, an offset such as "+02:00" is applied,
// fractions of a second are dropped, a time without a zone is UTC (as GPX
// prescribes). The XML is parsed without a DTD and without expanding any
// entity but the five predefined ones; nothing is fetched.
#pragma once

#include "core/seams.h"
#include "core/types.h"
#include "formats/file_conversion.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// GPS seconds of a GPX time text; nullopt when it is no time or lies
// outside 32-bit GPS seconds.
std::optional<Long> Parse_GPX_Time(std::string_view text);

// The track lines of a GPX document appended to out. A point that does not
// read (no lat or lon, a position off the globe, no time or a time that is
// no time, an altitude beyond 16 bits) is passed over and noted with its
// line; a document that does not parse, or whose root is not gpx, gives
// Problem and no lines. name is the file named in the notes. Each point
// read is listed as latitude, longitude and UTC date-time.
Conversion_Result Read_GPX_Track(std::string_view document, const std::string& name,
                                 std::string& out, Message_List* list = nullptr);

// GPXtoCSV: reads the GPX file and writes the track file whole (nothing is
// written when no point could be read).
Conversion_Result GPXtoCSV(const std::string& gpx_path, const std::string& track_path,
                           Message_List* list = nullptr);

} // namespace qv
