/*
 * Runs four conversions, each from picking a file to returning a window caption. They share one
 * path: ask for the source, derive the output name beside it, list the names, put the pair to
 * Accept_Source, convert, then report. The KML pair goes on to pack a KMZ and start the viewer.
 * The IGC pair adds to the list as it stands and reports a failed conversion in a box as well,
 * while the track pair clears the list first and reports such a failure in the list alone.
 */
#include "export_converters.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "formats/gpx_writer.h"
#include "formats/igc_converters.h"
#include "formats/kmz.h"

namespace qv {

namespace {

std::string File_Title(const std::string& path) {
    return fs::path(path).filename().string();
}

std::string Base_Name(const std::string& path) {
    return Beside_With_Ending(File_Title(path), "");
}

void Problem(const Services& services) {
    // Uses the prompter without a test, as does Not_Written; the converters return before reaching
    // either when there is none.
    services.prompter->Message_Box(Got_A_Problem, Buttons::OK, "QV");
}

// A document not written: which file and the system's reason, in the list
// and in the box.
void Not_Written(const Services& services, Message_List& list, const Track_Document_Result& r) {
    list.Add(r.Problem);
    services.prompter->Message_Box(r.Problem, Buttons::OK, "QV");
}

// " processed 12 B records", and where the source stopped when a broken
// record ended it.
void Processed(Message_List& list, const Track_Document_Result& r, const char* what) {
    // The unit in what brings its own leading blank; track files pass an empty one, so the line
    // ends at the number.
    list.Add(" processed " + Format_Long(r.Fixes) + what);
    if (!r.Complete) list.Add(Describe_Early_End(r));
}

// Packs the KML file beside itself and starts the viewer; false when the
// viewer did not start. An archive that could not be written has been said
// with its reason.
bool Pack_And_View(const Program_State& state, const Services& services, Message_List& list,
                   const std::string& kml, const std::string& kmz) {
    list.Add(" creating KMZ File " + kmz);
    const fs::path k(kml);
    // Create_Zip takes the folder and the file name apart and answers with a failure text, empty
    // on success. That text goes to the list; the return value speaks for the viewer alone.
    const std::string failure =
        Create_Zip(k.parent_path().string(), k.filename().string(), kmz, services.prompter);
    if (!failure.empty()) list.Add(" " + failure);
    list.Add("Done");
    return Start_Earth_Google(state, services, kmz);
}

} // namespace

std::string Convert_IGC_File_To_KML(const Program_State& state, const Services& services,
                                    Track_Colour_Picker& colours, Message_List& list) {
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_IGC_File(state, services);
    // A cancelled dialog and a path under four characters, too short even for a dot and a
    // three-letter ending, are treated alike.
    if (!chosen || chosen->size() < 4) {
        Problem(services);
        return "";
    }
    const std::string base = Base_Name(*chosen);
    const std::string kml = Beside_With_Ending(*chosen, ".kml");
    const std::string kmz = Beside_With_Ending(*chosen, ".kmz");
    list.Add(*chosen);
    list.Add(File_Title(*chosen));
    list.Add(base);
    list.Add(kml);
    // Asked before anything is converted, with the KML file as the output; a refusal gives an
    // empty caption and adds no message here.
    if (!Accept_Source(services, list, *chosen, kml, Source_Kind::IGC, "QV")) return "";
    const KML_Result r = Convert_IGC_To_KML(*chosen, kml, base, base, base, colours);
    if (!r.Written) {
        // The caption still names the KML file when it was not written; the list and the box carry
        // the failure.
        Not_Written(services, list, r);
        return " Writing to " + kml;
    }
    Processed(list, r, " B records");
    if (!Pack_And_View(state, services, list, kml, kmz)) Problem(services);
    return " Writing to " + kml;
}

std::string Convert_Track_File_To_KML(const Program_State& state, const Services& services,
                                      Track_Colour_Picker& colours, Message_List& list) {
    list.Clear();
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_Track_File(state, services);
    // Here a cancel is quiet: no box, just an empty caption. The list has already been cleared.
    if (!chosen || chosen->size() < 4) return "";
    const std::string base = Base_Name(*chosen);
    const std::string kml = Beside_With_Ending(*chosen, ".kml");
    list.Add("Using " + *chosen);
    list.Add(base);
    list.Add(kml);
    if (!Accept_Source(services, list, *chosen, kml, Source_Kind::Track, "QV")) return "";
    const KML_Result r = Convert_Track_To_KML(*chosen, kml, base, base, base, colours);
    if (!r.Written) {
        list.Add(" Could not convert " + *chosen);
        list.Add(r.Problem);
        return " Writing to " + kml;
    }
    Processed(list, r, "");
    Pack_And_View(state, services, list, kml, Beside_With_Ending(*chosen, ".kmz"));
    return " Writing to " + kml;
}

std::string Convert_IGC_File_To_GPX(const Program_State& state, const Services& services,
                                    Message_List& list) {
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_IGC_File(state, services);
    if (!chosen || chosen->size() < 4) {
        Problem(services);
        return "";
    }
    const std::string name = Base_Name(*chosen);
    const std::string gpx = Beside_With_Ending(*chosen, ".gpx");
    list.Add(*chosen);
    list.Add(File_Title(*chosen));
    list.Add(name);
    list.Add(gpx);
    if (!Accept_Source(services, list, *chosen, gpx, Source_Kind::IGC, "QV")) return "";
    const GPX_Result r = Convert_IGC_To_GPX(state, *chosen, gpx, name, name, name, "IGC", 1);
    if (!r.Written) {
        Not_Written(services, list, r);
        return " Writing to " + gpx;
    }
    Processed(list, r, " B records");
    list.Add("Done");
    return " Writing to " + gpx;
}

std::string Convert_Track_File_To_GPX(const Program_State& state, const Services& services,
                                      Message_List& list) {
    list.Clear();
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_Track_File(state, services);
    if (!chosen || chosen->size() < 4) return "";
    list.Add("Using " + *chosen);
    list.Add(Base_Name(*chosen));
    const std::string gpx = Beside_With_Ending(*chosen, ".gpx");
    if (!Accept_Source(services, list, *chosen, gpx, Source_Kind::Track, "QV")) return "";
    list.Add(" Creating " + gpx);
    const GPX_Result r = Convert_Track_To_GPX(state, *chosen, gpx);
    // These lines take the place of Processed: a complete conversion adds nothing more, and a
    // source that ended early adds where it stopped.
    if (!r.Written) {
        list.Add(" Could not convert " + *chosen);
        list.Add(r.Problem);
    } else if (!r.Complete) {
        list.Add(Describe_Early_End(r));
    }
    // Returned after a failed conversion as well, so the caption alone does not show success.
    return "Creating " + gpx;
}

} // namespace qv
