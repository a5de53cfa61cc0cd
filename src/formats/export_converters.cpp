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
    services.prompter->Message_Box(Got_A_Problem, Buttons::OK, "QV");
}

// Packs the KML file beside itself and starts the viewer; false when either
// failed (the archive's failure has been shown).
bool Pack_And_View(const Program_State& state, const Services& services, Message_List& list,
                   const std::string& kml, const std::string& kmz) {
    list.Add(" creating KMZ File " + kmz);
    const fs::path k(kml);
    const bool zipped =
        Create_Zip(k.parent_path().string(), k.filename().string(), kmz, services.prompter).empty();
    list.Add("Done");
    return Start_Earth_Google(state, services, kmz) && zipped;
}

} // namespace

std::string Convert_IGC_File_To_KML(const Program_State& state, const Services& services,
                                    Track_Colour_Picker& colours, Message_List& list) {
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_IGC_File(state, services);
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
    if (!Accept_Source(services, list, *chosen, kml, Source_Kind::IGC, "QV")) return "";
    const KML_Result r = Convert_IGC_To_KML(*chosen, kml, base, base, base, colours);
    if (!r.Written) {
        Problem(services);
        return " Writing to " + kml;
    }
    list.Add(" processed " + Format_Long(r.Fixes) + " B records");
    if (!Pack_And_View(state, services, list, kml, kmz)) Problem(services);
    return " Writing to " + kml;
}

std::string Convert_Track_File_To_KML(const Program_State& state, const Services& services,
                                      Track_Colour_Picker& colours, Message_List& list) {
    list.Clear();
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_Track_File(state, services);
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
        return " Writing to " + kml;
    }
    list.Add(" processed " + Format_Long(r.Fixes));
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
        Problem(services);
        return " Writing to " + gpx;
    }
    list.Add(" processed " + Format_Long(r.Fixes) + " B records");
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
    if (!Convert_Track_To_GPX(state, *chosen, gpx).Written)
        list.Add(" Could not convert " + *chosen);
    return "Creating " + gpx;
}

} // namespace qv
