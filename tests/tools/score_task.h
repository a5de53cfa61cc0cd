// The whole-task driver behind the score_task tool: loads a task folder of a
// competition and scores every pilot track file of its PILOTDATA folder
// with the operator's answers fixed, one comma-separated line per pilot.
// The tool, its golden tests and the task benchmark share this code.
//
//   score_task <competition folder> <task number>
//
// Output: a header line, then per pilot: pilot number, took off (Y/N),
// take-off time, start time, end-of-speed-section time, goal time (GPS
// seconds, 0 when none), in goal (Y/N), turnpoints accepted in order, and
// the distance in km. Lines end in LF.
//
// The competition folder is only read: the task load records the task as
// the competition's default task (COMP.INI), so the tool gives the load a
// scratch folder of its own as the competition's folder, removed at the end.
#pragma once

#include "core/date_time.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/program_state.h"
#include "core/seams.h"
#include "core/task_loader.h"
#include "scoring/score_file.h"

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace qv::tools {

// A folder of its own under the system's temporary folder, removed on exit.
class Scratch_Folder {
  public:
    Scratch_Folder() {
        std::random_device rd;
        std::mt19937_64 gen(rd());
        std::error_code ec;
        for (int i = 0; i < 100; ++i) {
            path_ = (std::filesystem::temp_directory_path(ec) /
                     ("qv-score-task-" + std::to_string(gen() % 1000000000)))
                        .string();
            if (std::filesystem::create_directory(path_, ec)) return;
        }
        path_.clear();
    }
    ~Scratch_Folder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    Scratch_Folder(const Scratch_Folder&) = delete;
    Scratch_Folder& operator=(const Scratch_Folder&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// Loads task `task` of the competition folder into state. scratch stands in
// for the program's and the competition's own folders. False with the
// reason in error when the task does not load.
inline bool Load_Task(Program_State& state, const std::string& competition, int task,
                      const std::string& scratch, std::string& error) {
    Init_QV(state, scratch, scratch, Make_Date(2000, 1, 1));
    const std::string name = "TASK" + Format_Pattern(task, "00");
    const auto folder = Find_Existing(competition, name);
    if (!folder || !std::filesystem::is_directory(*folder)) {
        error = "no folder " + name + " in " + competition;
        return false;
    }
    state.Task_Directory = *folder;
    Fixed_Answers answers;
    No_List list;
    Services services;
    services.prompter = &answers;
    services.lstTask = &list;
    if (!Setup_Task(state, services)) {
        error = "the task in " + *folder + " does not load";
        for (const auto& text : answers.Asked)
            error += "\n  " + text;
        return false;
    }
    return true;
}

inline std::string Result_Header() {
    return "pilot,took_off,takeoff_time,start_time,es_time,goal_time,in_goal,turnpoints,"
           "distance_km\n";
}

// One pilot's line from the state and display a score left.
inline std::string Result_Line(const Program_State& state, const File_Score& score) {
    const Pilot_State& p = state.Current_Pilot;
    auto yn = [](Flag f) { return f ? "Y" : "N"; };
    int turnpoints = 0;
    for (const auto& box : score.Display.Boxes)
        if (box.Kind == Verdict_Kind::Turnpoint && box.Ticked) ++turnpoints;
    const Long takeoff = p.Takeoff_Ok ? p.Takeoff_Time : 0;
    const Long start = p.SS_State >= 0 ? p.SS_Crossing_Time : 0;
    const Long es = p.ES_State >= 0 ? p.ES_Reach_Time : 0;
    const Long goal = p.In_Goal ? p.Goal_Time : 0;
    return std::to_string(p.Pilot_Number) + "," + yn(p.Takeoff_Ok) + "," + std::to_string(takeoff) +
           "," + std::to_string(start) + "," + std::to_string(es) + "," + std::to_string(goal) +
           "," + yn(p.In_Goal) + "," + std::to_string(turnpoints) + "," +
           Format_Pattern(p.Distance, "0.000") + "\n";
}

// Scores every track file of the loaded task, in file-name order, on up to
// `threads` threads (each with its own copy of the state). One line per file.
inline std::vector<std::string> Score_Task_Folder(const Program_State& loaded, unsigned threads) {
    const std::vector<std::string> files = List_Track_Files(loaded.Pilotdata_Directory);
    std::vector<std::string> lines(files.size());
    threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(files.size())));
    auto work = [&](unsigned first) {
        Program_State state = loaded;
        for (size_t i = first; i < files.size(); i += threads) {
            state.Current_Pilot.Pilot_Number = Pilot_Number_From_File(files[i]);
            state.Current_Pilot.Pilot_Name = std::string(20, ' ');
            const File_Score score =
                Score_Track_File_Fixed(state, loaded.Pilotdata_Directory, files[i]);
            lines[i] = Result_Line(state, score);
        }
    };
    if (threads == 1) {
        work(0);
    } else {
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(work, t);
        for (auto& t : pool)
            t.join();
    }
    return lines;
}

// The tool: args are the command line's arguments after the program name.
// Returns the exit status.
inline int Run_Score_Task(const std::vector<std::string>& args, std::ostream& out,
                          std::ostream& err, unsigned threads = 1) {
    if (args.size() != 2) {
        err << "usage: score_task <competition folder> <task number>\n";
        return 2;
    }
    const auto task = Strict_Number(args[1]);
    if (!task || *task < 0 || *task > 99 || *task != static_cast<int>(*task)) {
        err << "score_task: the task number must be a whole number from 0 to 99\n";
        return 2;
    }
    Scratch_Folder scratch;
    if (scratch.Path().empty()) {
        err << "score_task: no temporary folder\n";
        return 1;
    }
    Program_State state;
    std::string error;
    if (!Load_Task(state, args[0], static_cast<int>(*task), scratch.Path(), error)) {
        err << "score_task: " << error << "\n";
        return 1;
    }
    out << Result_Header();
    for (const auto& line : Score_Task_Folder(state, threads))
        out << line;
    return 0;
}

} // namespace qv::tools
