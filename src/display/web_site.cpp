/*
 * Writes the competition page and, task by task, loads the task, exports its files, converts the
 * pilots' tracks and writes the task's page. Build_Task_Page points the shared program state at
 * its task first, and the steps after it rely on the directories and task set there. The page
 * texts are built as strings by functions that touch no disk; Write_Page and Copy do the writing.
 * A failure goes through Fail into the list and failures_, and the build carries on. Tracks are
 * converted on several threads, each with its own copy of the state, and their messages are
 * gathered once all have ended.
 */
#include "web_site.h"

#include "core/date_time.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/pilot_files.h"
#include "core/pilot_id.h"
#include "core/task_loader.h"
#include "core/text.h"
#include "formats/igc_export.h"
#include "formats/igc_writer.h"
#include "scoring/score_file.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <system_error>
#include <thread>

namespace qv {

namespace {

constexpr const char* CRLF = "\r\n";

// Only the address is encoded here; the text goes in as it is, so a caller with outside text must
// pass it through HTML_Text first.
std::string Link(std::string_view href, std::string_view text) {
    return "<a href=\"" + Percent_Encode_Link(href) + "\">" + std::string(text) + "</a>";
}

std::string Paragraph_Link(std::string_view href, std::string_view text) {
    return "<p>" + Link(href, text) + "</p>" + CRLF;
}

std::string Results_Lines() {
    return Paragraph_Link("KORFA.htm", "KORFA Formula") +
           Paragraph_Link("GAP2000.htm", "GAP 2000") + Paragraph_Link("GAP2002.htm", "GAP 2002");
}

bool Is_Task_Folder_Name(const std::string& name) {
    // The length is tested first, which makes the reads of name[4] and name[5] valid: "TASK07"
    // passes, "TASK7" and "TASK007" do not. The casts keep a negative char out of isdigit, where
    // it is undefined.
    return name.size() == 6 && Starts_With_Ignore_Case(name, "TASK") &&
           std::isdigit(static_cast<unsigned char>(name[4])) &&
           std::isdigit(static_cast<unsigned char>(name[5]));
}

} // namespace

std::string Web_Directory(const Program_State& state) {
    return With_Separator(Resolve(state.Comp_Directory, "WEB"));
}

std::string Comp_Page_Path(const Program_State& state) {
    return Web_Directory(state) + Fixed(state.Comp_ID, 6) + ".html";
}

std::string Task_Folder_Name(Integer number) {
    return "TASK" + Format_Pattern(number, "00");
}

std::vector<Integer> Task_Folder_Numbers(const std::string& comp_directory) {
    std::vector<Integer> numbers;
    std::error_code ec;
    // With the error code nothing is thrown: a missing folder gives an empty list, and an error on
    // the way ends the walk with the numbers found so far.
    for (fs::directory_iterator it(comp_directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A code of its own, so that an entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code type_ec;
        if (!it->is_directory(type_ec) || !Is_Task_Folder_Name(name)) continue;
        numbers.push_back(static_cast<Integer>((name[4] - '0') * 10 + (name[5] - '0')));
    }
    // unique drops only neighbours, hence the sort. Duplicates arise where the file system tells
    // "TASK01" from "task01".
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

std::string Competition_Page_Head(const Program_State& state) {
    const std::string id = HTML_Text(Fixed(state.Comp_ID, 6));
    const std::string home = HTML_Text(Project_Home_Page);
    std::string page;
    for (const std::string& line :
         {std::string("<html>"), std::string("<head>"), "<title>" + id + " Competition </title>",
          std::string("</head>"), std::string("<body>"), "<h1>" + id,
          std::string(" heading goes here "), std::string("</h1>"),
          std::string("<p>&nbsp;<p>&nbsp;</p>")})
        page += line + CRLF;
    // The logo's anchor closes with the address's own: one link, not two.
    page += "<p> GPS tracks scored with&nbsp;&nbsp; <a href=\"" + home + "\"><img SRC=\"" +
            "redure.gif" + "\" alt=\"QV\">&nbsp;&nbsp;&nbsp;" + home + "</a></p>" + CRLF;
    return page;
}

std::string Competition_Page_Turnpoint_Lines(const Program_State& state) {
    // Left unescaped, since it is used only in addresses, which Link encodes.
    const std::string id = Fixed(state.Comp_ID, 6);
    return Paragraph_Link(id + ".CSV", "Turnpoints in csv ") +
           Paragraph_Link(id + ".KML", "Turnpoints in kml ") +
           Paragraph_Link(id + ".KMZ", "Turnpoints in kmz ");
}

std::string Competition_Page_Results_Lines() {
    return std::string("<p>&nbsp;</p>") + CRLF + "<p>Comp Results</p>" + CRLF + Results_Lines() +
           "<p>Pilots track logs in IGC, KML / KMZ or GPX </p>" + CRLF;
}

std::string Competition_Page_Task_Line(const std::string& task) {
    return Paragraph_Link(task + "/index.html", HTML_Text(task));
}

std::string Task_Page_Head(const Program_State& state, const std::string& task) {
    const std::string title = HTML_Text(Fixed(state.Comp_ID, 6) + " " + task);
    std::string page;
    for (const std::string& line :
         {std::string("<html>"), std::string("<head>"), "<title>" + title + " </title>",
          std::string("</head>"), std::string("<body>"), "<h1>" + title + "</h1>",
          std::string("<p>&nbsp;</p>"), std::string("<p>Task Results</p>")})
        page += line + CRLF;
    page += Results_Lines();
    page += std::string("<p>  Task in  ") + CRLF;
    page += "   " + Link("TASK.KML", "TASK.KML") + CRLF;
    page += "  or as    " + Link("TASK.KMZ", "TASK.KMZ") + CRLF;
    return page;
}

std::string Task_Page_Pilot_Lines(const std::string& task, const Web_Pilot& pilot) {
    // For pilot 12 of TASK03 the base is "00012TASK03" and the first link "IGC/00012TASK03.IGC",
    // relative to the task's folder. The links work only while the export uses the same folders
    // and names.
    const std::string base = Five_Digit_Number(pilot.Number) + task;
    // The name is brought to 20 characters before it is escaped; the other way round the cut could
    // split an entity such as &amp;.
    std::string lines = "<p>" + Five_Digit_Number(pilot.Number) + " " +
                        HTML_Text(Fixed(pilot.Name, 20)) + "   " + CRLF;
    for (const char* kind : {"IGC", "KML", "KMZ", "GPX"})
        lines += "   " + Link(std::string(kind) + "/" + base + "." + kind, kind) + CRLF;
    lines += std::string("  </p>") + CRLF;
    return lines;
}

std::string Open_Web_Site(const Program_State& state, Clock& clock, Message_List& List1) {
    const std::string web = Web_Directory(state);
    std::error_code ec;
    fs::create_directories(web, ec);
    const std::string page = Comp_Page_Path(state);
    if (Is_File(page)) {
        // At 12:34:56 the name gains "45296.old". A failed backup is only listed and does not stop
        // the window from opening.
        const std::string backup = page + Format_Long(Seconds_Of_Day(clock.Now())) + ".old";
        const auto content = Read_File(page);
        if (!content || !Write_File_Atomic(backup, *content))
            List1.Add(" Could not copy " + page + " to " + backup);
    }
    List1.Add(" Creating / Overwriting " + web);
    List1.Add(" In case any index.html got modified ");
    List1.Add(" make a backup copy of them now  ");
    return " Press here to Create and Overwrite " + web;
}

// State, services, colours and the two lists are held by reference and must outlive the builder.
Web_Site_Builder::Web_Site_Builder(Program_State& state, Services& services,
                                   Track_Colour_Picker& colours, Web_Lists lists)
    : state_(state), services_(services), colours_(colours), lists_(std::move(lists)) {}

void Web_Site_Builder::Fail(const std::string& text) {
    failures_.push_back(text);
    lists_.List1.Add(text);
}

bool Web_Site_Builder::Write_Page(const std::string& path, const std::string& text) {
    if (Write_File_Atomic(path, text)) return true;
    Fail(" Could not write " + path);
    return false;
}

void Web_Site_Builder::Copy(const std::string& from, const std::string& to) {
    // The source is read whole before the target is written, so an unreadable source leaves an
    // existing target as it was.
    const auto content = Read_File(from);
    if (!content) {
        Fail(" Could not read " + from + " for " + to);
        return;
    }
    if (!Write_File_Atomic(to, *content)) Fail(" Could not write " + to);
}

std::vector<Web_Pilot> Web_Site_Builder::List_Pilots() {
    std::vector<Web_Pilot> pilots;
    const auto folder = Find_Existing(state_.Task_Directory, "pilotdata");
    if (!folder) return pilots;
    for (const std::string& name : List_Track_Files(*folder)) {
        // Five characters and the seven of "TRK.csv" make 12, so the number can be cut from the
        // first five: "00012TRK.csv" is pilot 12.
        if (name.size() != 12 || !name.ends_with("TRK.csv")) continue;
        const auto number = To_Integer(Leading_Number(name.substr(0, 5)));
        if (!number || *number <= 0) continue;
        Web_Pilot pilot;
        pilot.Number = *number;
        pilot.Name = Fixed(Lookup_Pilot_Name(state_, pilot.Number), 20);
        // The name is padded to its fixed length, so only the trimmed text shows that it is
        // missing. The pilot still goes onto the page, under a substitute name.
        if (Trim(pilot.Name).empty()) {
            lists_.List1.Add(" No name found for Pilot " + Format_Long(pilot.Number));
            pilot.Name = Fixed("nonamefound", 20);
        }
        pilot.Track_Path = Join(*folder, name);
        pilots.push_back(std::move(pilot));
    }
    return pilots;
}

void Web_Site_Builder::Convert_Pilots(const std::vector<Web_Pilot>& pilots,
                                      const std::string& web_folder) {
    // Each pilot takes its track colours from the place in the sequence it
    // would have had one after the other (two per track document).
    std::vector<Track_Colour_Picker> pickers;
    pickers.reserve(pilots.size());
    for (size_t i = 0; i < pilots.size(); ++i) {
        // The copy is taken before the two steps on, so three pilots start at places 0, 2 and 4
        // and colours_ ends 6 further, whatever order the threads work in.
        pickers.push_back(colours_);
        colours_.Next();
        colours_.Next();
    }
    // One list per pilot: no two threads write to the same one, and the messages keep the pilots'
    // order. It is sized in advance because the threads hold pointers to its elements.
    std::vector<Memory_Message_List> said(pilots.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each thread converts on its own copy, to which its writer is bound; the shared state is
        // only read while the threads run.
        Program_State state = state_;
        IGC_Writer writer(state, *services_.clock);
        // The atomic increment gives each index to exactly one thread; a thread that finishes
        // early takes the next pilot.
        for (size_t i = next++; i < pilots.size(); i = next++) {
            state.Current_Pilot.Pilot_Number = pilots[i].Number;
            state.Current_Pilot.Pilot_Name = pilots[i].Name;
            Services services = services_;
            services.lstTask = &said[i];
            // Without a prompter a conversion on a worker thread has no way to ask the operator
            // anything.
            services.prompter = nullptr;
            CSVtoWEBTaskxxIGC(state, services, writer, pickers[i], pilots[i].Track_Path,
                              web_folder);
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of one.
    unsigned threads = threads_ ? threads_ : std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores and 3 pilots this gives 3: two threads in the pool and the calling one. Without
    // pilots it gives 0 and nothing runs.
    threads = static_cast<unsigned>(std::min<size_t>(threads, pilots.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    if (threads > 0) work();
    // The lists below may be read only after every thread has ended, and a thread still joinable
    // when destroyed would end the program.
    for (std::thread& t : pool)
        t.join();
    // Every line a conversion left counts as a failure. failures_ and the shared lists are touched
    // here by the calling thread alone, so they need no lock.
    for (const Memory_Message_List& lines : said)
        for (const std::string& line : lines.Lines) {
            failures_.push_back(line);
            lists_.List1.Add(line);
            if (services_.lstTask) services_.lstTask->Add(line);
        }
}

void Web_Site_Builder::Build_Task_Page(const std::string& task) {
    const std::string task_web = Web_Directory(state_) + task;
    state_.Task_Directory = With_Separator(Resolve(state_.Comp_Directory, task));
    std::error_code ec;
    fs::create_directories(task_web, ec);
    if (lists_.Processing) lists_.Processing(" Processing " + task);
    lists_.Tlist.Clear();
    lists_.List1.Add(" Creating / Overwriting " + task_web);

    // The last two characters are the number: "TASK07" gives 7.
    state_.Task_Number = static_cast<Integer>(Leading_Number(task.substr(task.size() - 2)));
    // Cleared before Setup_Task, so that the flag left by the task before does not stand for this
    // one.
    state_.Task_Loaded = False_Flag;
    Setup_Task(state_, services_);
    // Set before Convert_Pilots, whose threads copy the state as they start and would miss a later
    // change.
    state_.Pilotdata_Directory = Resolve(state_.Task_Directory, "PILOTDATA");
    state_.IGC_Directory = Resolve(state_.Task_Directory, "IGC");
    state_.Current_Pilot.Pilot_Number = 0;

    std::string page = Task_Page_Head(state_, task);
    if (!Export_Web_Task_KML(state_, services_, task_web))
        Fail(" Could not write " + Join(task_web, "TASK.KML"));
    const std::vector<Web_Pilot> pilots = List_Pilots();
    for (const Web_Pilot& pilot : pilots)
        lists_.Tlist.Add(task + " " + Format_Long(pilot.Number) + " " + pilot.Name);
    Convert_Pilots(pilots, task_web);
    for (const Web_Pilot& pilot : pilots)
        page += Task_Page_Pilot_Lines(task, pilot);
    // The threads changed only their copies, so the last pilot is made current here, as a
    // conversion one after the other would leave it.
    if (!pilots.empty()) {
        state_.Current_Pilot.Pilot_Number = pilots.back().Number;
        state_.Current_Pilot.Pilot_Name = pilots.back().Name;
    }
    page += Page_End;
    Write_Page(Join(task_web, "index.html"), page);
}

std::string Web_Site_Builder::Build_Full_Site() {
    const std::string web = Web_Directory(state_);
    const std::string id = Fixed(state_.Comp_ID, 6);
    const std::string comp_page = Comp_Page_Path(state_);
    std::error_code ec;
    fs::create_directories(web, ec);
    std::string page = Competition_Page_Head(state_);
    // The id becomes part of the file names below, so one that cannot name a file ends the build
    // before any copy, page or task is made.
    if (!Is_Safe_File_Name(id + ".html")) {
        Fail(" The competition id " + id + " cannot name a file");
        return comp_page + "\n\r" + Links_Created_Text;
    }
    Copy(state_.Turnpoint_File, web + id + ".CSV");
    // Runs before the loop below, which copies the .KML and .KMZ files from the competition
    // folder.
    Export_Turnpoints_KML(state_, services_);
    for (const char* ending : {".KML", ".KMZ"})
        Copy(Resolve(state_.Comp_Directory, id + ending), web + id + ending);
    page += Competition_Page_Turnpoint_Lines(state_) + Competition_Page_Results_Lines();
    const std::vector<Integer> numbers = Task_Folder_Numbers(state_.Comp_Directory);
    // Cleared once before the loop, so that the messages of all tasks collect in it.
    if (services_.lstTask) services_.lstTask->Clear();
    for (const Integer number : numbers) {
        // The name is built anew from the number, so a folder "task07" gets the same spelling,
        // "TASK07", in its link and its web folder.
        const std::string task = Task_Folder_Name(number);
        page += Competition_Page_Task_Line(task);
        Build_Task_Page(task);
    }
    page += Page_End;
    Write_Page(comp_page, page);
    return comp_page + "\n\r" + Links_Created_Text;
}

} // namespace qv
