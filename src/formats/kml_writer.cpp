/*
 * Builds KML text by appending fixed markup and converted values to one string, then hands it on
 * to be written, zipped and shown. For flights, Write_IGC_KML and Write_Track_KML push scanned
 * fixes one by one into a Track_Document, which draws its colours from the caller's picker. The
 * task and turnpoint exports build their document in memory from rows already read. They must
 * write the KML before zipping, because Create_Zip reads that file back from disk, and the viewer
 * is started last, on the KMZ.
 */
#include "kml_writer.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/track_file.h"
#include "core/xml_text.h"
#include "formats/export_sources.h"
#include "formats/igc_records.h"
#include "formats/kmz.h"

namespace qv {

namespace {

// The number of entries is tied to Pick_Track_Colour, which scales by 10.0 and caps the index at
// 9; change them together.
constexpr std::string_view Track_Colours[10] = {"7fff0000", "7f00ff00", "7f0000ff", "7fffff00",
                                                "7f00ffff", "7fff00ff", "7ffff0f0", "7ff0fff0",
                                                "7ff0f0ff", "7ff0f0f0"};

// Leaves the kml element open, so whatever starts a document with this must also append the
// closing tag.
constexpr std::string_view KML_Head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                      "<kml xmlns=\"http://earth.google.com/kml/2.0\">\r\n";

void Line(std::string& out, std::string_view text) {
    out += text;
    out += "\r\n";
}

// For text content and attribute values only. Markup is appended to out directly, since passing it
// through here would escape its angle brackets.
void Append_Text(std::string& out, std::string_view latin1) {
    Append_XML_UTF8(out, latin1);
}

// "<Placemark id=...>", the description and the name.
void Placemark_Head(std::string& out, std::string_view id, std::string_view description,
                    std::string_view name) {
    // The Placemark element stays open so that the caller can add a line string;
    // Track_Document::End and Task_Placemark close it.
    out += "<Placemark id=\"";
    Append_Text(out, id);
    out += "\">\r\n  <description> ";
    Append_Text(out, description);
    out += " created by QV ";
    out += Project_Web_Address;
    out += "</description>\r\n  <name>";
    Append_Text(out, name);
    out += "</name>\r\n";
}

// The view, style and line-string opening of a track, at its first point.
void Line_String_Head(std::string& out, double lon, double lat, std::string_view range,
                      std::string_view line_colour, std::string_view poly_colour, bool absolute) {
    // Stops inside the open coordinates element. The caller adds Coordinate_Line rows and then
    // Line_String_End, or the XML is left unbalanced. The range and the colours go in unescaped,
    // so they must be plain number or hex text.
    out += "    <LookAt>\r\n    <longitude>";
    Append_Plain_Double(out, lon);
    out += "</longitude>\r\n    <latitude>";
    Append_Plain_Double(out, lat);
    out += "</latitude>\r\n   <range>";
    out += range;
    out += "</range>\r\n"
           "    <tilt>0.0</tilt>\r\n"
           "   <heading>0.0</heading>\r\n"
           "  </LookAt>\r\n"
           "   <styleUrl>#khStyle580</styleUrl>\r\n"
           "  <Style id=\"khStyle1193\">\r\n"
           "    <LineStyle id=\"khLineStyle1196\">\r\n"
           "    <color>";
    out += line_colour;
    out += "</color>\r\n"
           "    <width>4</width>\r\n"
           "   </LineStyle>\r\n"
           "    <PolyStyle id=\"khPolyStyle1195\">\r\n"
           "    <color>";
    out += poly_colour;
    out += "</color>\r\n"
           "    </PolyStyle>\r\n"
           "  </Style>\r\n"
           "  <LineString id=\"khLineString1200\">\r\n"
           "  <tessellate>1</tessellate>\r\n";
    // In absolute mode the altitudes of the coordinate lines set the height of the line;
    // clampToGround makes the viewer ignore them and drape the line over the terrain.
    out += absolute ? "   <altitudeMode>absolute</altitudeMode>\r\n"
                    : "   <altitudeMode>clampToGround</altitudeMode>\r\n";
    out += "  <coordinates>\r\n";
}

// KML wants longitude before latitude, the reverse of the order Track_Document::Fix takes them in.
// Longitude 18.5, latitude -33.9 and altitude 1200 become " 18.5,-33.9,1200".
void Coordinate_Line(std::string& out, double lon, double lat, Single altitude) {
    out += ' ';
    Append_Plain_Double(out, lon);
    out += ',';
    Append_Plain_Double(out, lat);
    out += ',';
    Append_Plain_Single(out, altitude);
    out += "\r\n";
}

// Closes exactly what Line_String_Head left open, so it may follow only a head that was really
// written.
constexpr std::string_view Line_String_End = "    </coordinates>\r\n   </LineString>\r\n";

// One track document, fed fix by fix. A track without a fix has no line
// string at all, so the document stays well formed.
class Track_Document {
  public:
    // Writes the document opening at once, after whatever out already holds. Fix then runs once
    // per fix, in track order, and End once after the last one.
    Track_Document(std::string& out, std::string_view id, std::string_view description,
                   std::string_view name, Track_Colour_Picker& colours, bool absolute)
        : out_(out), colours_(colours), absolute_(absolute) {
        out_ += KML_Head;
        Placemark_Head(out_, id, description, name);
    }
    // The line string's head needs a position to look at, so it waits for the first fix. A track
    // without fixes therefore draws no colours and leaves the picker's sequence where it was.
    void Fix(double lat, double lon, Single altitude) {
        if (!started_) {
            started_ = true;
            std::string range;
            // The camera stands 1000 further off than the first fix is high: an altitude of 1500
            // gives a range of 2500. Later fixes don't change it.
            Append_Single(range, altitude + 1000.0f);
            // Two separate statements fix the order of the draws, line first and fill second. As
            // call arguments they could be evaluated in either order, and the colours could swap.
            const std::string_view line_colour = colours_.Pick_Track_Colour();
            const std::string_view poly_colour = colours_.Pick_Track_Colour();
            Line_String_Head(out_, lon, lat, range, line_colour, poly_colour, absolute_);
        }
        Coordinate_Line(out_, lon, lat, altitude);
    }
    // Must run even when scanning stopped early, since it closes the elements the constructor
    // opened. The line string is closed only if a fix opened it.
    void End() {
        if (started_) out_ += Line_String_End;
        out_ += " </Placemark>\r\n </kml>\r\n";
    }

  private:
    // Both references belong to the caller and must outlive this object; the picker moves on with
    // each track that has a fix.
    std::string& out_;
    Track_Colour_Picker& colours_;
    bool absolute_;
    bool started_ = false;
};

// The task's course as a line string at 5000 m; nothing when the task file
// could not be read or holds no row.
void Task_Line_String(std::string& out, const std::vector<Task_File_Row>& rows) {
    // The head below reads rows[0], so an empty list has to leave here.
    if (rows.empty()) return;
    // The colours are fixed, so exporting a task takes nothing from the track colour sequence.
    Line_String_Head(out, rows[0].Position.Lon, rows[0].Position.Lat, "5000", "7f00ff00",
                     "7f00ff00", true);
    for (const Task_File_Row& row : rows)
        Coordinate_Line(out, row.Position.Lon, row.Position.Lat, 5000.0f);
    out += Line_String_End;
}

// Here id becomes the visible name, not an id attribute. The altitude is appended unescaped, so
// callers pass number text, such as "5000" for task points. It counts from the ground, unlike the
// absolute heights of the task's course.
void Point_Placemark(std::string& out, std::string_view description, std::string_view id,
                     double lat, double lon, std::string_view altitude) {
    out += "<Placemark>\r\n <description>";
    Append_Text(out, description);
    out += "</description>\r\n <name>";
    Append_Text(out, id);
    out += "</name>\r\n <LookAt>\r\n <longitude>";
    Append_Plain_Double(out, lon);
    out += "</longitude>\r\n  <latitude>";
    Append_Plain_Double(out, lat);
    out += "</latitude>\r\n"
           "  <range>100</range>\r\n"
           "  <tilt>0</tilt>\r\n"
           "  <heading>0</heading>\r\n"
           "  </LookAt>\r\n"
           " <visibility>1</visibility>\r\n"
           "  <open>0</open>\r\n"
           "  <styleUrl>#khStyle662</styleUrl>\r\n"
           " <Style>\r\n"
           " <LineStyle>\r\n"
           "  <width>2</width>\r\n"
           "  </LineStyle>\r\n"
           "  </Style>\r\n"
           " <Point>\r\n"
           " <extrude>1</extrude>\r\n"
           " <tessellate>0</tessellate>\r\n"
           "  <altitudeMode>relativeToGround</altitudeMode>\r\n"
           "  <coordinates>";
    Append_Plain_Double(out, lon);
    out += ',';
    Append_Plain_Double(out, lat);
    out += ',';
    out += altitude;
    out += "</coordinates>\r\n  </Point>\r\n  </Placemark>\r\n";
}

// The task placemark: competition id, task number and date, the course.
void Task_Placemark(std::string& out, const Program_State& state,
                    const std::optional<std::vector<Task_File_Row>>& rows) {
    Placemark_Head(out, state.Comp_ID, Format_Long(state.Task_Number),
                   Day_Month_Year(state.Task_Date));
    // Rows that could not be read still give a complete placemark, just without a course.
    if (rows) Task_Line_String(out, *rows);
    out += " </Placemark>\r\n";
}

// The task-points layout: the task placemark and a placemark per row.
std::string Task_Points_Document(const Program_State& state, const Services& services) {
    std::string out(KML_Head);
    Line(out, "<Folder>");
    // The rows are read once for the course and again for the points. If neither read gives rows,
    // the folder still holds the task placemark and the document stays well formed.
    Task_Placemark(out, state, Read_Task_Rows(state, services));
    if (const auto rows = Read_Task_Rows(state, services))
        for (const Task_File_Row& row : *rows)
            Point_Placemark(out, row.Description, row.Name, row.Position.Lat, row.Position.Lon,
                            "5000");
    Line(out, "</Folder>");
    Line(out, " </kml>");
    return out;
}

// Takes the bare name, such as "TASK2", and derives both file names from it. A failed write ends
// here, so an archive is not built from an older KML and the viewer is not started.
void Export_Task_Document(const Program_State& state, const Services& services,
                          const std::string& name, const std::string& document) {
    const std::string kml = Resolve(state.Task_Directory, name + ".KML");
    const std::string kmz = Resolve(state.Task_Directory, name + ".KMZ");
    if (!Write_Document(kml, document)) {
        if (services.prompter)
            services.prompter->Message_Box(" Could not write " + kml, Buttons::OK, "QV");
        return;
    }
    Create_Zip(state.Task_Directory, name + ".KML", kmz, services.prompter);
    if (services.prompter)
        services.prompter->Message_Box("KML and KMZ " + kml + " created ", Buttons::OK, "QV");
    Start_Earth_Google(state, services, kmz);
}

} // namespace

// The product needs 64 bits, as it can far exceed 32. The modulus is prime and the start value is
// not 0, so the state stays between 1 and 2147483646 and never sticks at 0. Taking 1 off before
// dividing lets the result reach 0 but not 1. From 12345 the first state is 595905495, which gives
// about 0.277.
double Track_Colour_Picker::Next() {
    // Park and Miller's minimal standard generator.
    state_ = static_cast<uint32_t>((static_cast<uint64_t>(state_) * 48271u) % 2147483647u);
    return static_cast<double>(state_ - 1) / 2147483646.0;
}

std::string_view Track_Colour_Picker::Pick_Track_Colour() {
    // The first two draws, about 0.277 and 0.726, pick entries 2 and 7, "7f0000ff" and "7ff0fff0".
    // The cap at 9 keeps the index inside the table whatever the rounding.
    const auto index = static_cast<std::size_t>(Next() * 10.0);
    return Track_Colours[index < 10 ? index : 9];
}

// Fixes are drawn at their absolute altitude. If the scan stops early, the document is still
// closed properly with the fixes read so far, and the result carries the stop line and the reason.
KML_Result Write_IGC_KML(std::string_view igc, std::string& out, std::string_view id,
                         std::string_view description, std::string_view name,
                         Track_Colour_Picker& colours) {
    // Room for the source size plus the fixed markup, to save regrowing the string; it is no
    // limit.
    out.reserve(out.size() + igc.size() + 2048);
    Track_Document document(out, id, description, name, colours, true);
    // KML has no times: date lines play no part.
    const IGC_Scan_Result scan = Scan_IGC_Track(
        igc,
        [&](const IGC_Track_Fix& fix) { document.Fix(fix.Latitude, fix.Longitude, fix.Altitude); },
        false);
    document.End();
    return KML_Result{true, scan.Fixes, scan.Complete, scan.Stop_Line, scan.Reason, {}};
}

KML_Result Write_Track_KML(std::string_view track, std::string& out, std::string_view id,
                           std::string_view description, std::string_view name,
                           Track_Colour_Picker& colours) {
    out.reserve(out.size() + track.size() + 2048);
    Track_Document document(out, id, description, name, colours, false);
    KML_Result result{true, 0, true, 0, {}, {}};
    // This scan reports only whether it got through and where it stopped, so the callback counts
    // the fixes and the reason is filled in afterwards.
    result.Complete = Scan_Track_Text(
        track,
        [&](const Track_Line& fix) {
            document.Fix(fix.Lat, fix.Lon, fix.Altitude);
            ++result.Fixes;
        },
        &result.Stop_Line);
    if (!result.Complete) result.Reason = Not_A_Track_Line;
    document.End();
    return result;
}

KML_Result Convert_IGC_To_KML(const std::string& igc_path, const std::string& kml_path,
                              std::string_view id, std::string_view description,
                              std::string_view name, Track_Colour_Picker& colours) {
    // The lambda supplies only the step from text to KML. It captures the picker by reference, so
    // converting several files keeps moving through one colour sequence.
    return Write_Track_Document(igc_path, kml_path, [&](const std::string& igc, std::string& out) {
        return Write_IGC_KML(igc, out, id, description, name, colours);
    });
}

KML_Result Convert_Track_To_KML(const std::string& track_path, const std::string& kml_path,
                                std::string_view id, std::string_view description,
                                std::string_view name, Track_Colour_Picker& colours) {
    return Write_Track_Document(
        track_path, kml_path, [&](const std::string& track, std::string& out) {
            return Write_Track_KML(track, out, id, description, name, colours);
        });
}

bool Start_Earth_Google(const Program_State& state, const Services& services,
                        const std::string& path) {
    // Only an exact "Y" starts the viewer. Being switched off counts as success, while a missing
    // launcher is a failure.
    if (state.Use_Earth_Google != "Y") return true;
    if (!services.launcher) return false;
    return services.launcher->Start(Trim(state.Earth_Google_Exe), {path});
}

void Export_Task_KML(const Program_State& state, const Services& services) {
    if (!Task_Loaded_Or_Say(state, services)) return;
    std::string out(KML_Head);
    Task_Placemark(out, state, Read_Task_Rows(state, services));
    Line(out, " </kml>");
    Export_Task_Document(state, services, "TASK", out);
}

void Export_Task2_KML(const Program_State& state, const Services& services) {
    if (!Task_Loaded_Or_Say(state, services)) return;
    Export_Task_Document(state, services, "TASK2", Task_Points_Document(state, services));
}

bool Export_Web_Task_KML(const Program_State& state, const Services& services,
                         const std::string& folder) {
    const std::string kml = Resolve(folder, "TASK.KML");
    if (!Write_Document(kml, Task_Points_Document(state, services))) return false;
    // Create_Zip ignores letter case and names the entry after the file it finds, so "TASK.kml"
    // matches the TASK.KML just written. The null prompter keeps a zip failure from opening a
    // message box.
    Create_Zip(folder, "TASK.kml", Resolve(folder, "TASK.KMZ"), nullptr);
    return true;
}

void Export_Turnpoints_KML(const Program_State& state, const Services& services) {
    const std::string id = Fixed(state.Comp_ID, 6);
    const std::optional<std::vector<Waypoint_Record>> turnpoints = Read_Turnpoints(state);
    // The id becomes part of a file name, so it is checked first; if it fails, or there is no
    // competition folder, the path stays empty.
    const std::string kml = Is_Safe_File_Name(id + ".KML") && !state.Comp_Directory.empty()
                                ? Resolve(state.Comp_Directory, id + ".KML")
                                : std::string();
    std::string out(KML_Head);
    Line(out, "<Folder>");
    Line(out, "<visibility>1</visibility>");
    out += "<description>Turnpoints  created by QV ";
    out += Project_Web_Address;
    out += " </description>\r\n<name>";
    Append_Text(out, id);
    out += "</name>\r\n";
    if (turnpoints)
        for (const Waypoint_Record& tp : *turnpoints) {
            std::string altitude;
            Append_Plain_Single(altitude, tp.Altitude);
            Point_Placemark(out, tp.Comment, tp.Name, tp.Position.Lat, tp.Position.Lon, altitude);
        }
    Line(out, "</Folder>");
    Line(out, "</kml>");
    // The test for unread turnpoints comes first, so in that case nothing is written over an
    // existing KML. One message serves both failures.
    if (!turnpoints || !Write_Document(kml, out)) {
        if (services.prompter)
            services.prompter->Message_Box(
                " Problem with turnpoint data file conversion to KML using \n\r" +
                    state.Turnpoint_File,
                Buttons::OK, "QV");
        return;
    }
    // The path ends in ".KML" as built above, so cutting four characters leaves the stem:
    // "ABC.KML" becomes "ABC.KMZ".
    const std::string kmz = kml.substr(0, kml.size() - 4) + ".KMZ";
    Create_Zip(state.Comp_Directory, id + ".kml", kmz, services.prompter);
    if (services.prompter)
        services.prompter->Message_Box("KML and KMZ " + kml + " " + kmz + " created ", Buttons::OK,
                                       "QV");
    Start_Earth_Google(state, services, kmz);
}

} // namespace qv
