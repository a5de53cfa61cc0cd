// Gardown's fixed-column text files: track files (a datum line, "N" before
// each segment, one "T" line per fix with its UTC date and time) and
// waypoint files (one "W" line per waypoint), written from and read into
// the program's track and waypoint files. The coordinate texts are those
// of core/gardown_text.h; Gardown carries no altitude, so what is read
// back has altitude 0.
//
// A reader takes a line by its first character that is not a blank: "T"
// a fix (or "N" a new segment) in a track file, "W" a waypoint in a
// waypoint file; the datum line passes quietly, and any other line, or one
// whose fields do not read, is noted and passed over.
#pragma once

#include "core/seams.h"
#include "core/task_loader.h"
#include "core/track_file.h"
#include "formats/file_conversion.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view Gardown_Datum_Line = "D  100   WGS 84";
inline constexpr std::string_view Gardown_New_Track = "N  New Track Start";

// Read_Gardown_Latitude / Read_Gardown_Longitude: the coordinate whose
// hemisphere letter is the first character from at that is not a blank;
// at moves past it. nullopt when it does not read.
std::optional<double> Read_Gardown_Latitude(std::string_view line, std::size_t& at);
std::optional<double> Read_Gardown_Longitude(std::string_view line, std::size_t& at);

// The "T" line of a fix, 52 characters and CR LF (appended to out, for
// writers of whole tracks).
std::string Gardown_Track_Line(const Track_Line& fix);
void Append_Gardown_Track_Line(std::string& out, const Track_Line& fix);
// Parse_Gardown_Track_Line: position and UTC time of a "T" line (flag and
// altitude 0); nullopt, with why, when it does not read.
std::optional<Track_Line> Parse_Gardown_Track_Line(std::string_view line, const char*& why);

// The "W" line: "W  ", name cut or filled to six, a blank, the coordinate
// texts, a blank, the comment as given; CR LF.
std::string Gardown_Waypoint_Line(const std::string& name, const Lat_Lon& position,
                                  std::string_view comment);
// Parse_Gardown_Waypoint_Line: name (columns 4-9), position, comment
// (column 36 on, cut or filled to 40), altitude 0.
std::optional<Waypoint_Record> Parse_Gardown_Waypoint_Line(std::string_view line, const char*& why);

// Track_CSV_2_GD: lists "N  New Track Start" and each T line (four blanks
// before the month) as written.
Conversion_Result Track_File_To_Gardown(const std::string& track_path, const std::string& gd_path,
                                        Message_List* list);
// GT2CSV: lists each fix as latitude, longitude, GPS seconds, flag and
// altitude.
Conversion_Result Gardown_To_Track_File(const std::string& gd_path, const std::string& track_path,
                                        Message_List* list);
// Waypoint_CSV_2_GD: a waypoint file's records, comments of 40.
Conversion_Result Waypoint_File_To_Gardown(const std::string& waypoint_path,
                                           const std::string& gd_path, Message_List* list);
// Task2Gardown: a task file's rows in file order, descriptions as read.
Conversion_Result Task_File_To_Gardown(const std::string& task_path, const std::string& gd_path,
                                       Message_List* list);
// Waypoint_GD_2_CSV: lists id, latitude, longitude, altitude and comment.
Conversion_Result Gardown_To_Waypoint_File(const std::string& gd_path,
                                           const std::string& waypoint_path, Message_List* list);

} // namespace qv
