// OziExplorer files: the track point file (".plt") written from and read
// into the program's track file, the waypoint layout ("Datum,..." then one
// "WP,D," line per waypoint) written from and read into the waypoint file,
// and the task's landing pin file oziPinfile.txt in that waypoint layout.
//
// Times are UTC both ways. Altitudes are whole feet, -777 for none (a
// track-file altitude of 0 m or below); a track read back carries 0 m for
// -777. The track reader parses its fields by their commas, so it reads
// its own free-width lines as well as OziExplorer's and gpsbabel's; the
// waypoint reader reads "WP,D," lines and OziExplorer's numbered waypoint
// lines, and passes over (noting them) lines it does not know.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/track_file.h"
#include "formats/file_conversion.h"
#include "scoring/result_hooks.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view Ozi_Datum_Line = "Datum,WGS84,WGS84,0,0,0,0,0";

// ---- track point files

// The five header lines before the point count (source is named in line 5).
std::string Ozi_Track_Header(const std::string& source);
// TdateTime: the day number of a UTC date-time, days since 1899-12-30 with
// the time of day as a fraction to seven decimals ("38547.4583333").
std::string TdateTime(Date_Time utc);
// One fix line with its CR LF (appended to out, for writers of whole
// tracks).
std::string Ozi_Track_Line(const Track_Line& fix);
void Append_Ozi_Track_Line(std::string& out, const Track_Line& fix);
// A fix line as a track line (without the new-segment rule of the reader);
// nullopt, with why, when it does not read.
std::optional<Track_Line> Parse_Ozi_Track_Line(std::string_view line, const char*& why);

// Track_CSV_2_OZI's conversion: every line of the track file that is a
// track line becomes a fix line (any other is noted and left out), the
// whole .plt written at once. Lists, per fix, its latitude, longitude and
// flag joined by commas, then the fix line.
Conversion_Result Track_File_To_Ozi(const std::string& track_path, const std::string& plt_path,
                                    Message_List* list);
// Track_OZI_2_CSV's conversion: the first six lines are the header and are
// only listed; every further line is listed and, when it reads, written as
// a track line and listed as latitude, longitude and GPS seconds. The
// first fix starts a segment.
Conversion_Result Ozi_To_Track_File(const std::string& plt_path, const std::string& track_path,
                                    Message_List* list);

// Waypoint_CSV_2_OZI's conversion: the datum line, then one waypoint line
// per waypoint record (listed as written).
Conversion_Result Waypoint_File_To_Ozi(const std::string& waypoint_path,
                                       const std::string& ozi_path, Message_List* list);
// WPT_OZI_2_CSV's conversion: one waypoint record per waypoint line,
// listed as name, latitude, longitude and comment.
Conversion_Result Ozi_To_Waypoint_File(const std::string& ozi_path,
                                       const std::string& waypoint_path, Message_List* list);

// ---- waypoint files

// "WP,D,<name 6> , <lat> , <lon>,01/01/2003,12:00:00,<comment 40>" with CR LF.
std::string Ozi_Waypoint_Line(const std::string& name, const Lat_Lon& position,
                              const std::string& comment);
enum class Ozi_Line_Kind { Waypoint, Datum, Unknown };
// A waypoint line read back: name and comment at their fixed lengths,
// altitude 0 for "WP,D," lines and the line's own for OziExplorer's
// numbered lines. A datum line gives Datum; anything else Unknown, with why.
Ozi_Line_Kind Parse_Ozi_Waypoint_Line(std::string_view line, Waypoint_Record& waypoint,
                                      const char*& why);

// ---- landing pins

// The task's oziPinfile.txt ("" when no task folder is set).
std::string Ozi_Pin_Path(const Program_State& state);
// Start_Ozi_Pin_File: appends the datum line and sets Pilotdata_Directory;
// false (nothing changed) when the file cannot be written.
bool Start_Ozi_Pin_File(Program_State& state);
// Add_Ozi_Pin: appends the current pilot's line at position (the pilot
// number right-aligned in six; " GOT-TO-GOAL " in goal, else the landing
// date-time) and sets Pilotdata_Directory; false as above.
bool Add_Ozi_Pin(Program_State& state, const Lat_Lon& position);

// The pin file as Accept reaches it.
class Ozi_Pin_Writer : public Ozi_Pin_File {
  public:
    void Add_Ozi_Pin(Program_State& state, const Lat_Lon& point) override;
};

} // namespace qv
