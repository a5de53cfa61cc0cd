/*
 * Turns one track file into a set of flight files: IGC, KML, KMZ and GPX, each in a folder of its
 * own below the task or web folder. The IGC text is made first and kept in memory, and the other
 * formats are built from that text, so a failure to write the IGC file ends the run. KML and KMZ
 * are then made on a second thread while the copies and the GPX file are written on the calling
 * one. Failures are gathered as messages and returned; most steps go on when another has failed.
 */
#include "igc_export.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "formats/gpx_writer.h"
#include "formats/kmz.h"

#include <future>
#include <system_error>

namespace qv {

namespace {

// The failures of one fan-out, each said in the main window's list.
class Failures {
  public:
    // A null list makes the object gather silently, which the callers use to hold GPX failures
    // back until the KML result is known.
    explicit Failures(Message_List* list) : list_(list) {}
    void Say(const std::string& text) {
        said_.push_back(text);
        if (list_) list_->Add(text);
    }
    void Could_Not_Write(const std::string& path) { Say(" Could not write " + path); }
    // Moves the messages out, so it is to be called once, at the end.
    std::vector<std::string> Said() { return std::move(said_); }

  private:
    Message_List* list_;
    std::vector<std::string> said_;
};

// Makes base/name (an existing folder is no error); its path, or "" after
// saying so.
std::string Make_Folder(const std::string& base, const char* name, Failures& failures) {
    const std::string folder = Resolve(base, name);
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The folder's presence decides, not the error code, which is there to keep create_directories
    // from throwing. An empty return travels through Under as an empty path, and the later steps
    // take that as a folder already reported.
    if (!Is_Directory(folder)) {
        failures.Say(" Could not make the folder " + folder);
        return "";
    }
    return folder;
}

// An empty path means that the folder for this format could not be made.
struct Fan_Out_Names {
    std::string IGC, KML, KMZ, GPX;
};

// The IGC text of the track (an empty text when the track file is missing:
// the IGC file is then empty, as for a track without fixes), written to
// the IGC file; false after saying so when it could not be written.
bool Write_IGC(IGC_Writer& writer, const std::string& track_path, const std::string& igc_path,
               std::string& igc, Failures& failures) {
    if (const std::optional<std::string> track = Read_File(track_path)) {
        // Appends to igc, which the caller goes on using for KML, GPX and the short-name copy. An
        // incomplete track is reported but does not fail the step, so the fixes read so far still
        // reach all formats.
        const IGC_Write_Result r = writer.Write_IGC_Text(*track, igc, nullptr);
        if (!r.Complete)
            failures.Say(" " + track_path + " stops at line " + Format_Long(r.Stop_Line) +
                         ": the IGC file has " + Format_Long(r.Fixes) + " fixes and no G record");
    } else {
        failures.Say(" Could not read " + track_path);
    }
    // An empty path is tested first, so no write is tried without a folder. The false returned
    // here stops the whole run.
    if (igc_path.empty() || !Write_File_Atomic(igc_path, igc)) {
        failures.Could_Not_Write(igc_path);
        return false;
    }
    return true;
}

// The KML track from the IGC text and its KMZ archive. Gives what failed
// ("" when both were written); it runs beside the other steps, so it says
// nothing itself.
std::string Write_KML_And_KMZ(const Program_State& state, const std::string& igc,
                              const Fan_Out_Names& names, Track_Colour_Picker& colours) {
    const std::string label = Track_Label(state);
    std::string kml;
    Write_IGC_KML(igc, kml, label, label, state.Current_Pilot.Pilot_Name, colours);
    if (!Write_File_Atomic(names.KML, kml)) return " Could not write " + names.KML;
    // The archive is made from the text in memory and its entry takes the KML file's bare name.
    // Zip_Document answers with a problem text, empty on success.
    const std::string zipped =
        Zip_Document(names.KMZ, fs::path(names.KML).filename().string(), kml);
    return zipped.empty() ? "" : " " + zipped;
}

// Runs the KML and KMZ step on a thread of its own while the caller's
// steps go on (the archive's compression is the fan-out's longest step);
// Result waits for it.
class KML_Step {
  public:
    // State, igc and colours are captured by reference, so they must outlive the step and must not
    // be changed while it runs; declare igc before the KML_Step. The names are copied. Leaving the
    // scope early is no danger to the references, because the destructor of a future from
    // std::async waits for the thread.
    KML_Step(bool run, const Program_State& state, const std::string& igc,
             const Fan_Out_Names& names, Track_Colour_Picker& colours) {
        // A folder that could not be made has been said already.
        if (run && !names.KML.empty() && !names.KMZ.empty())
            result_ = std::async(std::launch::async, [&state, &igc, names, &colours] {
                return Write_KML_And_KMZ(state, igc, names, colours);
            });
    }
    // Must be asked before Result, since get leaves the future invalid and this would then answer
    // false.
    bool Ran() const { return result_.valid(); }
    // Blocks until the thread is done. It gives an empty text both for success and for a step that
    // was not started, so a caller for whom that matters asks Ran first.
    std::string Result() { return result_.valid() ? result_.get() : std::string(); }

  private:
    std::future<std::string> result_;
};

void Write_GPX(const Program_State& state, const std::string& igc, const std::string& gpx_path,
               Failures& failures) {
    // The missing folder was already reported by Make_Folder, so nothing is added here.
    if (gpx_path.empty()) return;
    std::string gpx;
    Write_IGC_GPX(state, igc, gpx, state.Current_Pilot.Pilot_Name, "IGC",
                  state.Current_Pilot.Pilot_Number);
    if (!Write_File_Atomic(gpx_path, gpx)) failures.Could_Not_Write(gpx_path);
}

// Keeps an empty folder empty instead of letting the bare name resolve to some other place.
std::string Under(const std::string& folder, const std::string& name) {
    return folder.empty() ? std::string() : Resolve(folder, name);
}

} // namespace

char IGC_Date_Char(Integer number) {
    // One character for numbers up to 35: 9 gives '9', 10 gives 65, which is 'A', and 31 gives 86,
    // which is 'V'. That covers every month and day.
    return static_cast<char>(number < 10 ? '0' + number : number + 55);
}

// Year digit, month, day, pilot, flight digit: day 17, month 11, year 24, pilot "042" and flight 1
// give "4BH0421.igc".
std::string Make_IGC_Short_Name(Integer day, Integer month, Integer year_minus_2000,
                                const std::string& pilot, Integer flight) {
    std::string name;
    // The remainder of a negative number is negative in C++, so 10 is added before the second
    // remainder. For 1999 the year is -1, and (-1 + 10) % 10 gives 9.
    name += static_cast<char>('0' + (year_minus_2000 % 10 + 10) % 10);
    name += IGC_Date_Char(month);
    name += IGC_Date_Char(day);
    name += pilot;
    name += static_cast<char>('0' + (flight % 10 + 10) % 10);
    name += ".igc";
    return name;
}

namespace {

// The short IGC name of the task date and the current pilot; "" when no
// task is loaded.
std::string Short_Name_Path(const Program_State& state) {
    if (state.Task_Loaded == False_Flag || state.Task_Directory.empty()) return "";
    const Date_Parts d = Split_Date(state.Task_Date);
    const std::string name =
        Make_IGC_Short_Name(static_cast<Integer>(d.Day), static_cast<Integer>(d.Month),
                            static_cast<Integer>(d.Year - 2000),
                            Format_Pattern(state.Current_Pilot.Pilot_Number, "000"), 1);
    // An empty path tells both callers that there is nothing to copy, and they count that as
    // success.
    if (!Is_Safe_File_Name(name)) return "";
    return Resolve(Resolve(state.Task_Directory, "IGC"), name);
}

// The copy from the IGC text in hand.
bool Write_Short_Name_Copy(const Program_State& state, const std::string& igc) {
    const std::string path = Short_Name_Path(state);
    return path.empty() || Write_File_Atomic(path, igc);
}

} // namespace

// Reads the IGC file back from disk, for callers that do not hold its text; Write_Short_Name_Copy
// does the same from memory. False means that the read or the write failed.
bool Copy_IGC_Short_Name(const Program_State& state, const std::string& igc_path) {
    const std::string path = Short_Name_Path(state);
    if (path.empty()) return true;
    const std::optional<std::string> content = Read_File(igc_path);
    return content && Write_File_Atomic(path, *content);
}

// The label shown inside the KML track, for example "Pilot7TASK03" for pilot 7 and task 3. File
// names use Pilot_Task_Name instead.
std::string Track_Label(const Program_State& state) {
    return "Pilot" + Format_Long(state.Current_Pilot.Pilot_Number) + "TASK" +
           Format_Pattern(state.Task_Number, "00");
}

std::string Pilot_Task_Name(const Program_State& state) {
    return Five_Digit_Number(state.Current_Pilot.Pilot_Number) + "TASK" +
           Format_Pattern(state.Task_Number, "00");
}

std::vector<std::string> CSVtoTaskxxIGC(const Program_State& state, const Services& services,
                                        IGC_Writer& writer, Track_Colour_Picker& colours,
                                        const std::string& track_path) {
    Failures failures(services.lstTask);
    if (state.Task_Directory.empty()) {
        failures.Say(" No task folder: the IGC file of " + track_path + " was not written");
        return failures.Said();
    }
    const std::string base = Pilot_Task_Name(state);
    // All four folders are made whatever the options say, so a folder that cannot be made is
    // reported even when its format is switched off.
    const std::string igc_folder = Make_Folder(state.Task_Directory, "IGC", failures);
    const std::string kml_folder = Make_Folder(state.Task_Directory, "KML", failures);
    const std::string kmz_folder = Make_Folder(state.Task_Directory, "KMZ", failures);
    const std::string gpx_folder = Make_Folder(state.Task_Directory, "GPX", failures);
    const Fan_Out_Names names{Under(igc_folder, base + ".IGC"), Under(kml_folder, base + ".kml"),
                              Under(kmz_folder, base + ".kmz"), Under(gpx_folder, base + ".gpx")};

    std::string igc;
    if (!Write_IGC(writer, track_path, names.IGC, igc, failures)) return failures.Said();
    // Started as early as the IGC text allows, so that the copies and the GPX file are written
    // while the archive is compressed. From here on igc must stay unchanged.
    KML_Step kml(state.Create_KML == "Y", state, igc, names, colours);
    // Works from the file on disk, so it depends on Write_IGC having succeeded above.
    if (state.IGC_Long_Name_Copy == "Y") Copy_IGC_Long_Name(state, names.IGC);
    if (state.IGC_Short_Name_Copy == "Y" && !Write_Short_Name_Copy(state, igc))
        failures.Say(" Could not make the short-name copy of " + names.IGC);
    // Held back so that a KML failure stands before the GPX ones in the list and in the returned
    // messages.
    Failures gpx_failures(nullptr);
    if (state.Create_GPX == "Y") Write_GPX(state, igc, names.GPX, gpx_failures);
    // Result waits for the thread, so the viewer is started only when the KMZ file is complete.
    // Without the Ran test, a step that was never started would look like a success and open an
    // archive that was not made.
    if (kml.Ran()) {
        const std::string failed = kml.Result();
        if (failed.empty())
            Start_Earth_Google(state, services, names.KMZ);
        else
            failures.Say(failed);
    }
    for (const std::string& failed : gpx_failures.Said())
        failures.Say(failed);
    return failures.Said();
}

// Differs from the task version in that KML and GPX are made whatever the options say, no name
// copies are written and no viewer is started.
std::vector<std::string> CSVtoWEBTaskxxIGC(const Program_State& state, const Services& services,
                                           IGC_Writer& writer, Track_Colour_Picker& colours,
                                           const std::string& track_path,
                                           const std::string& web_folder) {
    Failures failures(services.lstTask);
    if (web_folder.empty()) {
        failures.Say(" No web folder: the IGC file of " + track_path + " was not written");
        return failures.Said();
    }
    const std::string base = Pilot_Task_Name(state);
    // Braced initialisers are evaluated from left to right, so folder failures are reported in the
    // order IGC, KML, KMZ, GPX.
    const Fan_Out_Names names{Under(Make_Folder(web_folder, "IGC", failures), base + ".IGC"),
                              Under(Make_Folder(web_folder, "KML", failures), base + ".KML"),
                              Under(Make_Folder(web_folder, "KMZ", failures), base + ".KMZ"),
                              Under(Make_Folder(web_folder, "GPX", failures), base + ".GPX")};
    std::string igc;
    if (!Write_IGC(writer, track_path, names.IGC, igc, failures)) return failures.Said();
    KML_Step kml(true, state, igc, names, colours);
    Failures gpx_failures(nullptr);
    Write_GPX(state, igc, names.GPX, gpx_failures);
    // No Ran test is needed: a step skipped for want of a folder gives an empty text, and its
    // folder has been reported already.
    if (const std::string failed = kml.Result(); !failed.empty()) failures.Say(failed);
    for (const std::string& failed : gpx_failures.Said())
        failures.Say(failed);
    return failures.Said();
}

} // namespace qv
