// The competition's results web site under the competition folder's "WEB"
// folder: the competition page <Comp_ID>.html with the turnpoints (CSV, KML,
// KMZ), the three formula pages and a link per task; per task a folder
// TASKnn with an index.html linking the task's KML and KMZ and every
// pilot's IGC, KML, KMZ and GPX files, which the web variant of the export
// fan-out writes. Each task is loaded in turn while its page is made; the
// last one stays loaded.
//
// Texts from outside (the competition id, pilot names) are HTML-escaped
// and links percent-encoded. Every page is made whole and written through a
// temporary file; a page, copy or track file that cannot be written is said
// with its path in the window's list and kept in the build's failures.
// The pilots of a task are converted in parallel (each on its own copy of
// the state); the task loads stay one after the other.
#pragma once

#include "core/program_state.h"
#include "core/seams.h"
#include "core/xml_text.h"
#include "formats/kml_writer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

inline constexpr const char* Web_Site_Title = "Web Site results creation";
// The project's home page, named in the competition page's logo line.
inline constexpr std::string_view Project_Home_Page = Project_Web_Address;
inline constexpr const char* Links_Created_Text = " and task links created";

// Comp_Directory + "WEB" (with its closing separator).
std::string Web_Directory(const Program_State& state);
// Web_Directory + the competition id (its six characters) + ".html".
std::string Comp_Page_Path(const Program_State& state);
// "TASK" + the number with two digits.
std::string Task_Folder_Name(Integer number);

// The task folders of the competition folder that exist: "TASK" and two
// digits (any letter case), by number. A page is made for each of them.
std::vector<Integer> Task_Folder_Numbers(const std::string& comp_directory);

// The pilot track files of a task's pilot-data folder that go onto its
// page: five characters + "TRK.csv" (exactly), by name.
struct Web_Pilot {
    Integer Number = 0;
    std::string Name; // 20 characters
    std::string Track_Path;
};

// The page texts, each line ending in CR LF.
std::string Competition_Page_Head(const Program_State& state);
std::string Competition_Page_Turnpoint_Lines(const Program_State& state);
std::string Competition_Page_Results_Lines();
std::string Competition_Page_Task_Line(const std::string& task);
std::string Task_Page_Head(const Program_State& state, const std::string& task);
std::string Task_Page_Pilot_Lines(const std::string& task, const Web_Pilot& pilot);
inline constexpr const char* Page_End = "</body>\r\n</html>\r\n";

// The lists a build reports to: the window's List1 and the conversion
// window's list; Processing is told " Processing " + task as each task
// begins (the conversion window's caption).
struct Web_Lists {
    Message_List& List1;
    Message_List& Tlist;
    std::function<void(const std::string&)> Processing;
};

// What the window does as it opens: the WEB folder made, an existing
// competition page copied to a backup (its name + the seconds since
// midnight + ".old"), the three lines of List1. Gives Command1's caption.
std::string Open_Web_Site(const Program_State& state, Clock& clock, Message_List& List1);

class Web_Site_Builder {
  public:
    Web_Site_Builder(Program_State& state, Services& services, Track_Colour_Picker& colours,
                     Web_Lists lists);
    // Threads for the pilots of a task (0: one per core).
    void Set_Threads(unsigned threads) { threads_ = threads; }

    // One task's folder, page and track files (loads the task first).
    void Build_Task_Page(const std::string& task);
    // The competition page and every task page; Export_Turnpoints_KML runs
    // in between (its message included). The message to show at the end.
    std::string Build_Full_Site();

    // Every failure said so far, each with its path.
    const std::vector<std::string>& Failures() const { return failures_; }

  private:
    Program_State& state_;
    Services& services_;
    Track_Colour_Picker& colours_;
    Web_Lists lists_;
    unsigned threads_ = 0;
    std::vector<std::string> failures_;

    void Fail(const std::string& text);
    bool Write_Page(const std::string& path, const std::string& text);
    void Copy(const std::string& from, const std::string& to);
    std::vector<Web_Pilot> List_Pilots();
    void Convert_Pilots(const std::vector<Web_Pilot>& pilots, const std::string& web_folder);
};

} // namespace qv
