/*
 * Builds the bytes of World Wind layer files and reads the points that go into them. The Read
 * functions turn track, IGC or turnpoint text into point lists, the Find functions reduce those
 * lists to a bounding box, and the WW_ functions lay points and box out as a file body in a
 * string. The Write functions save these bodies under fixed file names. The Put_ helpers append to
 * the string, so the order of the calls is the file format and must not be changed.
 */
#include "world_wind.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/text.h"
#include "core/track_file.h"
#include "formats/file_conversion.h"
#include "formats/igc_records.h"

#include <algorithm>
#include <bit>
#include <filesystem>

namespace qv {

namespace {

// Appends the lowest count bytes, lowest first, whatever the byte order of the machine. With count
// 4 the value 258 (0x0102) gives 02 01 00 00.
void Put_Bytes(std::string& out, uint64_t bits, int count) {
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Clamps before the cast, because converting a double outside the int16 range is undefined in C++.
// 2.5 becomes 2, 3.5 becomes 4 and 40000 becomes 32767.
int16_t Whole_Metres(double altitude) {
    return static_cast<int16_t>(std::clamp(Round_Half_Even(altitude), -32768.0, 32767.0));
}

} // namespace

void Include_In_Box(WW_Box& box, double latitude, double longitude) {
    // The four tests must stay separate, without else: the first point has to set both opposite
    // sides. From the start values North -9999 and South 9999, a latitude of 45 makes both 45.
    if (latitude > box.North) box.North = latitude;
    if (latitude < box.South) box.South = latitude;
    if (longitude > box.East) box.East = longitude;
    if (longitude < box.West) box.West = longitude;
}

void Put_Int32(std::string& out, int32_t value) {
    // The unsigned cast keeps the two's complement bits, so -2 is written as FE FF FF FF.
    Put_Bytes(out, static_cast<uint32_t>(value), 4);
}
void Put_Int16(std::string& out, int16_t value) {
    Put_Bytes(out, static_cast<uint16_t>(value), 2);
}
void Put_Float(std::string& out, float value) {
    // bit_cast takes the float's bit pattern and not its rounded value: 1.0f is 0x3F800000 and is
    // written as 00 00 80 3F.
    Put_Bytes(out, std::bit_cast<uint32_t>(value), 4);
}
void Put_Double(std::string& out, double value) {
    Put_Bytes(out, std::bit_cast<uint64_t>(value), 8);
}
void Put_Text(std::string& out, std::string_view text) {
    text = text.substr(0, std::min<std::size_t>(text.size(), 255));
    out.push_back(static_cast<char>(text.size()));
    out.append(text);
}

std::string WW_Path_Index(std::string_view entry_name, const WW_Box& box) {
    std::string out;
    Put_Int32(out, 1);
    Put_Text(out, entry_name);
    Put_Double(out, box.West);
    Put_Double(out, box.South);
    Put_Double(out, box.East);
    Put_Double(out, box.North);
    out.append(8, '\0');
    return out;
}

std::string WW_Path_Package(const std::vector<WW_Point>& points) {
    std::string out;
    // 4 bytes of count and 1 single byte, then 8 + 8 + 2 for each point; two points make 41 bytes.
    out.reserve(5 + 18 * points.size());
    Put_Int32(out, static_cast<int32_t>(points.size()));
    out.push_back(3);
    for (const WW_Point& p : points) {
        Put_Double(out, p.Latitude);
        Put_Double(out, p.Longitude);
        Put_Int16(out, Whole_Metres(p.Altitude));
    }
    return out;
}

// Coordinates are narrowed to float here, about seven significant digits, whereas the path package
// keeps doubles. The turnpoint's altitude is not written.
std::string WW_Placenames(const std::vector<WW_Turnpoint>& turnpoints) {
    std::string out;
    Put_Int32(out, static_cast<int32_t>(turnpoints.size()));
    for (const WW_Turnpoint& tp : turnpoints) {
        Put_Text(out, Fixed(tp.Id, 6));
        Put_Float(out, static_cast<float>(tp.Latitude));
        Put_Float(out, static_cast<float>(tp.Longitude));
        Put_Int32(out, 1);
        Put_Text(out, "comment");
        Put_Text(out, tp.Comment);
    }
    return out;
}

std::string WW_Placename_List(const WW_Box& box) {
    std::string out;
    Put_Int32(out, 1);
    // Must stay the same as the file name used in Write_WW_Placenames, since the list refers to
    // the records by it.
    Put_Text(out, "placenames.wwp");
    Put_Float(out, static_cast<float>(box.West));
    Put_Float(out, static_cast<float>(box.South));
    Put_Float(out, static_cast<float>(box.East));
    Put_Float(out, static_cast<float>(box.North));
    return out;
}

WW_Path Read_Track_Path(std::string_view track_text) {
    WW_Path path;
    For_Each_Line(track_text, [&](Long number, std::string_view line) {
        // The callback cannot end the walk over the lines, so after the first bad line the rest
        // are skipped here. This also keeps Stop_Line and Reason at that first line. A bad third
        // line leaves the two fixes before it in Points.
        if (!path.Complete) return;
        const std::optional<Track_Line> fix = Parse_Track_Line(line);
        if (!fix) {
            path.Complete = false;
            path.Stop_Line = number;
            path.Reason = "not a track fix";
            return;
        }
        path.Points.push_back({fix->Lat, fix->Lon, fix->Altitude});
    });
    return path;
}

WW_Path Read_IGC_Path(std::string_view igc_text) {
    WW_Path path;
    // Points are added while the scan runs, so those found before an early stop remain in the
    // path; the result then tells whether and where it stopped.
    const IGC_Scan_Result scan = Scan_IGC_Track(
        igc_text,
        [&](const IGC_Track_Fix& fix) {
            path.Points.push_back({fix.Latitude, fix.Longitude, fix.Altitude});
        },
        false);
    path.Complete = scan.Complete;
    path.Stop_Line = scan.Stop_Line;
    path.Reason = scan.Reason;
    return path;
}

std::vector<WW_Turnpoint> Read_WW_Turnpoints(std::string_view turnpoint_text) {
    std::vector<WW_Turnpoint> turnpoints;
    For_Each_Line(turnpoint_text, [&](Long, std::string_view line) {
        const std::vector<Record_Field> f = Read_Record(line);
        // Exactly five fields are required, and the middle three must read strictly as numbers.
        // Other lines are dropped without a message, so the result can be shorter than the file.
        if (f.size() != 5) return;
        const std::optional<double> lat = f[1].Strict(), lon = f[2].Strict(), alt = f[3].Strict();
        if (!lat || !lon || !alt) return;
        turnpoints.push_back({f[0].Text, *lat, *lon, *alt, f[4].Text});
    });
    return turnpoints;
}

// With no points the box keeps its start values, in which West is greater than East.
WW_Box Find_Path_Bounds(const std::vector<WW_Point>& points) {
    WW_Box box;
    for (const WW_Point& p : points)
        Include_In_Box(box, p.Latitude, p.Longitude);
    return box;
}

WW_Box Find_Turnpoint_Bounds(const std::vector<WW_Turnpoint>& turnpoints) {
    WW_Box box = Turnpoint_Box_Start;
    for (const WW_Turnpoint& tp : turnpoints)
        Include_In_Box(box, tp.Latitude, tp.Longitude);
    return box;
}

bool Write_WW_Path_Index(const std::string& folder, std::string_view entry_name,
                         const WW_Box& box) {
    // The error code keeps create_directories from throwing. It is not looked at; the result comes
    // from the write alone.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec); // a folder that exists is no error
    return Write_File_Atomic(Resolve(folder, "pathlist.idx"), WW_Path_Index(entry_name, box));
}

// Makes no folder itself, so when the folder may be missing, Write_WW_Path_Index has to run first.
bool Write_WW_Path_Package(const std::string& folder, const std::vector<WW_Point>& points) {
    return Write_File_Atomic(Resolve(folder, "pathlist.pkg"), WW_Path_Package(points));
}

bool Write_WW_Placenames(const std::string& names_folder,
                         const std::vector<WW_Turnpoint>& turnpoints, WW_Box& box) {
    // Set before anything is written, so the caller gets the bounds even when the result is false.
    box = Find_Turnpoint_Bounds(turnpoints);
    if (!Write_File_Atomic(Resolve(names_folder, "placenames.wwp"), WW_Placenames(turnpoints)))
        return false;
    // The records are the layer's names; a list that cannot be written
    // is passed over, as the layer's other files do not depend on it.
    Write_File_Atomic(Resolve(names_folder, "placenames.wpl"), WW_Placename_List(box));
    return true;
}

} // namespace qv
