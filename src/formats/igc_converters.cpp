/*
 * Runs the two menu conversions between IGC files and track files: ask for a file, derive the
 * output name beside it, check the source, convert, and report in the message list. Both refuse to
 * write over their own source. IGC to CSV converts in memory and writes only when a fix was found,
 * then passes the track on to scoring; CSV to IGC checks the source through Accept_Source and
 * leaves the writing to the IGC writer. The returned string is the window's caption, empty when
 * nothing was chosen.
 */
#include "igc_converters.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/track_file.h"
#include "formats/file_conversion.h"
#include "formats/igc_reader.h"

#include <algorithm>

namespace qv {

// Cuts four characters without looking at them, so "flight.igc" with ".csv" gives "flight.csv". A
// source shorter than four characters is dropped whole and the ending alone remains; the size test
// keeps the unsigned subtraction from wrapping.
std::string Beside_With_Ending(const std::string& source, const std::string& ending) {
    return source.substr(0, source.size() >= 4 ? source.size() - 4 : 0) + ending;
}

std::optional<std::string> Choose_File(const Services& services, const std::string& title,
                                       const std::string& folder, const std::string& filter) {
    if (!services.prompter) return std::nullopt;
    std::optional<std::string> chosen = services.prompter->Open_File(title, folder, filter);
    // An empty choice is turned into nullopt, so callers need just one test.
    if (chosen && chosen->empty()) return std::nullopt;
    return chosen;
}

// The prompter is used without a test here, so the caller has to make sure there is one, as
// Convert_IGC_File does.
std::optional<std::string> Choose_IGC_File(const Program_State& state, const Services& services) {
    return services.prompter->Open_File("", state.Comp_Directory, "IGC Files|*.igc");
}

namespace {

bool Holds_Track_Line(std::string_view text) {
    bool found = false;
    // The callback cannot end the walk, so once a line has parsed, found merely spares the
    // remaining lines the parsing.
    For_Each_Line(text, [&](Long, std::string_view line) {
        if (!found && Parse_Track_Line(line)) found = true;
    });
    return found;
}

// Only the fixes count, not how the read ended: a file that breaks off after its first fix still
// passes as an IGC file.
bool Holds_IGC_Fix(std::string_view text) {
    std::vector<IGC_Fix> fixes;
    Read_IGC_Fixes(text, fixes);
    return !fixes.empty();
}

} // namespace

// The same-file test comes before the source is read. The helpers put their reason into
// result.Problem, which is passed on as it stands; the conversion itself is not started here.
std::string Refuse_Source(const std::string& source, const std::string& out, Source_Kind kind) {
    Conversion_Result result;
    if (Would_Replace_Source(result, source, out)) return result.Problem;
    const std::optional<std::string> text = Read_Source(source, result);
    if (!text) return result.Problem;
    if (kind == Source_Kind::IGC ? Holds_IGC_Fix(*text) : Holds_Track_Line(*text)) return "";
    return kind == Source_Kind::IGC
               ? " No fix was found in " + source + ": it is no IGC flight file, nothing written"
               : " No track line was found in " + source + ": it is no track file, nothing written";
}

bool Accept_Source(const Services& services, Message_List& list, const std::string& source,
                   const std::string& out, Source_Kind kind, const std::string& title) {
    const std::string refused = Refuse_Source(source, out, kind);
    if (refused.empty()) return true;
    list.Add(refused);
    if (services.prompter) services.prompter->Message_Box(refused, Buttons::OK, title);
    return false;
}

void Track_To_Scoring(Program_State& state, const Services& services, const std::string& source,
                      const std::string& track, Long fixes, const std::string& partial,
                      const std::string& title) {
    // Leaves before the pilot number is touched, so a conversion without fixes keeps the current
    // pilot.
    if (fixes <= 0) return;
    // Never scored as the whole flight without the operator knowing.
    if (!partial.empty() && state.Task_Loaded == True_Flag && services.prompter &&
        services.prompter->Message_Box(partial + ". Score the fixes that were read?",
                                       Buttons::Yes_No, title) != Answer::Yes)
        return;
    // Has to precede the store call, which asks for the pilot when the number is 0. A "No" to the
    // question above returns earlier and leaves the number as it was.
    state.Current_Pilot.Pilot_Number = 0;
    if (state.Task_Loaded == True_Flag) {
        // The store takes the count as an Integer, so it is capped before the cast: 40000 fixes
        // are passed as 32767 instead of wrapping.
        const Integer points = static_cast<Integer>(std::min<Long>(fixes, 32767));
        Store_Pilot_Files(state, services, source, track, points, "");
    }
}

// Once a file is chosen, every way out returns the caption, even after a failure; the list tells
// the outcome. Each failure adds " processed 0" and then its reason. Unlike Convert_a_file, this
// does not clear the list first.
std::string Convert_IGC_File(Program_State& state, const Services& services, Message_List& list) {
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_IGC_File(state, services);
    if (!chosen || chosen->empty()) return "";
    const std::string track = Beside_With_Ending(*chosen, ".csv");
    const std::string caption = " Writing to " + track;
    const std::optional<std::string> text = Read_File(*chosen);
    if (!text) {
        list.Add(" processed 0");
        list.Add(" Could not read " + *chosen);
        return caption;
    }
    // A track file typed into the dialog is never converted onto itself.
    Conversion_Result replace;
    // Picking "x.csv" derives "x.csv" again as the output, which is the case caught here.
    if (Would_Replace_Source(replace, *chosen, track)) {
        list.Add(" processed 0");
        list.Add(replace.Problem);
        return caption;
    }
    std::string out;
    const IGC_Read_Result read = Convert_IGC_Text_To_Track(*text, out);
    // Without a fix there is no track: no empty track file is left behind.
    if (read.Fixes <= 0) {
        list.Add(" processed 0");
        list.Add(" No fix was found in " + *chosen + ": it is no IGC flight file, nothing written");
        return caption;
    }
    if (!Write_File_Atomic(track, out)) {
        list.Add(" processed 0");
        list.Add(" Could not write " + track);
        return caption;
    }
    list.Add(" processed " + Format_Long(read.Fixes));
    // Stays empty for a complete read; otherwise the same text goes into the list and into the
    // scoring question.
    const std::string said = read.Complete ? std::string() : Describe_Partial_Read(read);
    if (!said.empty()) list.Add(said);
    // Comes after the write because scoring is given the track's path, not its text.
    Track_To_Scoring(state, services, "IGC2CSV", track, read.Fixes, said, "IGC to CSV conversion");
    return caption;
}

// Like Choose_IGC_File, this needs a prompter, which the caller checks for.
std::optional<std::string> Choose_Track_File(const Program_State& state, const Services& services) {
    const std::string folder = Resolve(state.Task_Directory, "pilotdata");
    return services.prompter->Open_File(" Choose from " + folder +
                                            " a csv file to convert to IGC format ",
                                        folder, " Choose *TRK.csv | *.csv");
}

std::string Convert_a_file(IGC_Writer& writer, const Program_State& state, const Services& services,
                           Message_List& list) {
    list.Clear();
    if (!services.prompter) return "";
    const std::optional<std::string> chosen = Choose_Track_File(state, services);
    if (!chosen || chosen->empty()) return "";
    list.Add("Using " + *chosen);
    const std::string igc = Beside_With_Ending(*chosen, ".igc");
    // Checked before the writer gets the output path, so a refused source leaves an existing IGC
    // file as it was.
    if (!Accept_Source(services, list, *chosen, igc, Source_Kind::Track, "CSV to IGC Conversion"))
        return "";
    list.Add(" Creating " + igc);
    const IGC_Write_Result r = writer.CSVtoIGC(*chosen, igc, &list);
    if (!r.Complete) {
        // A stop line above 0 means the track text broke off there, with the fixes before it
        // written. With 0 there is no line to name, so the reason stands alone.
        if (r.Stop_Line > 0)
            list.Add(" Stopped at line " + Format_Long(r.Stop_Line) + " (" + r.Reason +
                     "): the IGC file has " + Format_Long(r.Fixes) + " fixes and no G record");
        else
            list.Add(" " + r.Reason);
    }
    return "Creating " + igc;
}

} // namespace qv
