/*
 * Writes World Wind layers, each made of a layer set XML file in Config/Earth and an add-on folder
 * with path files for it to refer to. Both exporters first check that the name can serve as a file
 * name and that Config/Earth exists, and only then touch the disk. The two LayerSet functions only
 * build text, from the shared helpers above them, and the exporters write that text and then the
 * data parsed from the source file. Flight and track files share one routine that reports through
 * the list and returns a caption, while the turnpoint export reports through message boxes. The
 * layer set gets the add-on path relative to the World Wind folder, and the files are written to
 * the same path resolved against that folder.
 */
#include "world_wind_export.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/xml_text.h"
#include "formats/igc_converters.h"
#include "formats/world_wind.h"

#include <filesystem>
#include <optional>

namespace qv {

namespace {

constexpr std::string_view CRLF = "\r\n";

void Line(std::string& out, std::string_view text) {
    out.append(text);
    out.append(CRLF);
}

// A line of an element holding escaped text: indent, <tag>, text, </tag>.
// The text is Latin-1, or with Append_XML_Path_UTF8 a path or a name taken
// from one.
void Element(std::string& out, std::string_view indent, std::string_view tag, std::string_view text,
             void (*append)(std::string&, std::string_view) = Append_XML_UTF8) {
    out.append(indent);
    out += '<';
    out.append(tag);
    out += '>';
    // Only the text goes through the escaper. Indent and tag are written as they stand, so callers
    // pass literals for them.
    append(out, text);
    out += "</";
    out.append(tag);
    out += '>';
    out.append(CRLF);
}

// Lines 1 to 4: the declaration and the layer set's start tag.
void Layer_Set_Start(std::string& out, std::string_view name) {
    Line(out, R"(<?xml version="1.0" encoding="UTF-8"?>)");
    // Added without a line end, because the name and the attributes that follow it belong to the
    // same line. The quote opened here is closed by the next Line call.
    out += R"(<LayerSet Name=")";
    Append_XML_UTF8(out, name);
    Line(out, R"(" ShowOnlyOneLayer="false" ShowAtStartup="false")");
    Line(out, R"( xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" )");
    Line(out, " xsi:noNamespaceSchemaLocation=\"C:/Program Files/NASA/World Wind "
              "1.3/Configuration/WorldXMLDescriptors/EarthLayers/LayerSet.xsd\">");
}

// Lines 5 to 16: the path list in one colour. name_is_path: the layer is
// named after a track file.
void Path_List(std::string& out, std::string_view show, std::string_view name,
               std::string_view add_on_path, bool red, bool name_is_path) {
    Line(out, "<PathList ShowAtStartup=\"" + std::string(show) + "\">");
    // The two kinds of name come in different encodings: a track layer's name is cut from a file
    // path, a turnpoint layer's is the competition id in Latin-1. The wrong escaper would garble
    // letters beyond ASCII.
    Element(out, "", "Name", name, name_is_path ? Append_XML_Path_UTF8 : Append_XML_UTF8);
    Line(out, "<DistanceAboveSurface>100</DistanceAboveSurface>");
    Line(out, "<MinDisplayAltitude>0</MinDisplayAltitude>");
    Line(out, "<MaxDisplayAltitude>6000000</MaxDisplayAltitude>");
    Element(out, " ", "PathsDirectory", add_on_path, Append_XML_Path_UTF8);
    Line(out, "<RGBColor>");
    // The flag only swaps red and green between 255 and 0; blue stays 0 in both colours.
    Line(out, red ? "  <Red>255</Red>" : "  <Red>0</Red>");
    Line(out, red ? "  <Green>0</Green>" : "  <Green>255</Green>");
    Line(out, "  <Blue>0</Blue>");
    Line(out, "</RGBColor>");
    Line(out, "</PathList>");
}

// The existence check and both layer set paths go through here, so the folder that is tested is
// the one that is written to.
std::string Config_Earth(const Program_State& state) {
    return Resolve(state.WorldWind_Directory, "Config/Earth");
}

// World Wind reads its layers from the layer set files in its Config\Earth
// folder: without that folder World Wind is not installed there, and an
// export would leave add-on folders that nothing ever loads.
std::optional<std::string> Missing_Config_Earth(const Program_State& state) {
    const std::string folder = Config_Earth(state);
    // An empty result means the folder is there; otherwise the result is the message to show, and
    // the caller stops.
    if (Is_Directory(folder)) return std::nullopt;
    return " World Wind's folder " + folder + " does not exist: is World Wind installed in " +
           state.WorldWind_Directory + "? Nothing was written.";
}

// The file's name in the path (after the last separator of either kind).
std::string Title_Of(const std::string& path) {
    // Either separator counts, so "C:\flights/a.igc" gives "a.igc". A path without a separator is
    // returned whole, and one that ends in a separator gives an empty name.
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Chooses the dialog's filter, the parser, and whether a cancelled dialog or a bad line gets the
// extra messages of the track window.
enum class Source { IGC, Track };

// The window exports: steps shared by WORLDWIND and CSV2WW.
std::string Export_File_To_WW(const Program_State& state, const Services& services,
                              Message_List& list, Source source) {
    const bool igc = source == Source::IGC;
    const std::optional<std::string> chosen = Choose_File(
        services, "", state.Comp_Directory, igc ? "IGC Files|*.igc" : "CSV Files|*.csv");
    if (!chosen) {
        // A cancelled dialog is mentioned only for a track file. The empty caption leaves the
        // window's own in place.
        if (!igc) list.Add(" No file provided to process");
        return "";
    }
    const std::string& file = *chosen;
    const std::string title = Title_Of(file);
    // Keeps the subtraction below from wrapping round, since size() is unsigned. A title of
    // exactly four characters passes and leaves an empty layer name.
    if (title.size() < 4) return "";
    // Cuts four characters whatever they are: "flight1.igc" has 11 and leaves the 7 of "flight1".
    // The ending itself is not checked.
    const std::string layer = title.substr(0, title.size() - 4);
    list.Add(file);
    list.Add(title);
    list.Add("id is " + layer);
    const std::string folder_name = "QV_" + layer;
    // The name comes from the user's file and becomes part of a folder and a file name, so it is
    // tested with its prefix before a path is built from it.
    if (!Is_Safe_File_Name(folder_name)) {
        list.Add(" " + layer + " can not name a World Wind layer");
        return "";
    }
    const std::string add_on = "Add-ons\\Earth\\" + folder_name;
    // Has to come before the first write, because the message says that nothing was written.
    if (const auto missing = Missing_Config_Earth(state)) {
        list.Add(*missing);
        return "";
    }

    // For "flight1" this is _QV_flight1.xml. The same folder name goes into the add-on path, which
    // ties the two halves of the layer together.
    const std::string layer_set = Resolve(Config_Earth(state), "_" + folder_name + ".xml");
    list.Add(" creating " + layer_set);
    if (!Write_File_Atomic(layer_set, WW_Track_LayerSet(layer, add_on))) {
        list.Add(" Could not write " + layer_set);
        return "";
    }
    const std::string folder = Resolve(state.WorldWind_Directory, add_on);
    list.Add(" from " + file);
    list.Add("using " + layer);
    list.Add(" creating " + folder);
    // From here on the layer set is on disk, so the caption is returned even when a later step
    // fails; the failure is told in the list.
    const std::string caption = " Writing to " + folder;

    const std::optional<std::string> text = Read_File(file);
    if (!text) {
        list.Add(" Could not read " + file);
        return caption;
    }
    const WW_Path path = igc ? Read_IGC_Path(*text) : Read_Track_Path(*text);
    // A bad line does not end the export. The points read before it are still written below, and
    // the list says where reading stopped and how many there are.
    if (!path.Complete) {
        if (!igc && services.prompter) {
            services.prompter->Message_Box(" Error in csv min max ", Buttons::OK, "CSV2WW");
            services.prompter->Message_Box(" Error counting csv ", Buttons::OK, "CSV2WW");
        }
        list.Add(" Stopped at line " + Format_Long(path.Stop_Line) + " of " + file + ": " +
                 path.Reason + "; the layer holds the " +
                 Format_Long(static_cast<Long>(path.Points.size())) + " fixes before it");
    }
    // The package is tried only when the index was written, and one message covers a failure of
    // either. The bounds are worked out from the same points that go into the package.
    if (!Write_WW_Path_Index(folder, layer + ".wwb", Find_Path_Bounds(path.Points)) ||
        !Write_WW_Path_Package(folder, path.Points))
        list.Add(" Could not write the layer in " + folder);
    return caption;
}

} // namespace

// The set is called GPSQV for each track, so it is the path list's name that tells one flight from
// another. The path is green and marked to show at startup.
std::string WW_Track_LayerSet(std::string_view layer_name, std::string_view add_on_path) {
    std::string out;
    Layer_Set_Start(out, "GPSQV");
    Path_List(out, "true", layer_name, add_on_path, false, true);
    Line(out, "</LayerSet>");
    return out;
}

// Builds two layers from one id, a red path and a set of labels. The suffixes (WP) and (ID) keep
// their names apart inside the layer set, and neither is marked to show at startup.
std::string WW_Turnpoint_LayerSet(std::string_view comp_id, std::string_view add_on_path,
                                  std::string_view placename_list_path) {
    const std::string id(comp_id);
    std::string out;
    Layer_Set_Start(out, comp_id);
    Path_List(out, "false", id + "(WP)", add_on_path, true, false);
    Line(out, "<TiledPlacenameSet ShowAtStartup=\"false\">");
    // Uses the default escaper because the name is built from the id, unlike the list path further
    // down, which needs the path escaper.
    Element(out, " ", "Name", id + "(ID)");
    Line(out, " <DistanceAboveSurface>100</DistanceAboveSurface>");
    Line(out, " <MinimumDisplayAltitude>0</MinimumDisplayAltitude>");
    Line(out, " <MaximumDisplayAltitude>6000000</MaximumDisplayAltitude>");
    Element(out, " ", "PlacenameListFilePath", placename_list_path, Append_XML_Path_UTF8);
    Line(out, " <RGBColor>");
    Line(out, "   <Red>255</Red>");
    Line(out, "   <Green>0</Green>");
    Line(out, "   <Blue>0</Blue>");
    Line(out, " </RGBColor>");
    Line(out, " <DisplayFont>");
    Line(out, " <Family>Arial</Family>");
    Line(out, " <Size>10</Size>");
    Line(out, " <Style>");
    Line(out, " <IsBold>false</IsBold>");
    Line(out, "</Style>");
    Line(out, "</DisplayFont>");
    Line(out, "</TiledPlacenameSet>");
    Line(out, "</LayerSet>");
    return out;
}

void Export_Turnpoints_WW(const Program_State& state, const Services& services) {
    // Without a prompter the export still runs, but its outcome is not shown.
    const auto say = [&](const std::string& text) {
        if (services.prompter) services.prompter->Message_Box(text, Buttons::OK, "QV");
    };
    const std::string& id = state.Comp_ID;
    // The id names both the add-on folder and the layer set file, so it is tested before either
    // path is built.
    if (!Is_Safe_File_Name(id)) {
        say(" error creating Turnpoint data for WW");
        return;
    }
    if (const auto missing = Missing_Config_Earth(state)) {
        say(*missing);
        return;
    }
    const std::string add_on = "Add-ons\\Earth\\" + id;
    const std::string folder = Resolve(state.WorldWind_Directory, add_on);
    const std::string names = Resolve(folder, "Names");
    std::error_code ec;
    // Creates the add-on folder along with Names inside it. The error_code form does not throw, so
    // a failure here does not leave the function by an exception.
    std::filesystem::create_directories(names, ec); // one that exists is no error

    const std::string layer_set = Resolve(Config_Earth(state), "_" + id + ".xml");
    // With no turnpoint file set, the text is missing without a read being tried, and the test
    // below treats that like a file that could not be read.
    const std::optional<std::string> text =
        state.Turnpoint_File.empty() ? std::nullopt : Read_File(state.Turnpoint_File);
    // Filled while the placenames are written and then used for the path index, so
    // Write_WW_Placenames has to run before Write_WW_Path_Index.
    WW_Box box;
    if (!Write_File_Atomic(layer_set,
                           WW_Turnpoint_LayerSet(id, add_on, add_on + "\\Names\\placenames.wpl")) ||
        !text) {
        say(" error creating Turnpoint data for WW");
        return;
    }
    const std::vector<WW_Turnpoint> turnpoints = Read_WW_Turnpoints(*text);
    if (!Write_WW_Placenames(names, turnpoints, box)) {
        say(" error creating Turnpoint data for WW");
        return;
    }
    std::vector<WW_Point> points;
    points.reserve(turnpoints.size());
    // Keeps the file's order, so the points of the path stand in the order in which the turnpoints
    // were read.
    for (const WW_Turnpoint& tp : turnpoints)
        points.push_back({tp.Latitude, tp.Longitude, tp.Altitude});
    if (!Write_WW_Path_Index(folder, id + ".wwb", box) || !Write_WW_Path_Package(folder, points)) {
        say(" error creating Turnpoint data for WW");
        return;
    }
    say(" Turnpoint data for WW created at " + folder);
}

std::string Export_IGC_File_To_WW(const Program_State& state, const Services& services,
                                  Message_List& list) {
    return Export_File_To_WW(state, services, list, Source::IGC);
}

std::string Export_Track_File_To_WW(const Program_State& state, const Services& services,
                                    Message_List& list) {
    return Export_File_To_WW(state, services, list, Source::Track);
}

} // namespace qv
