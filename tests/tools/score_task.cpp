// score_task <competition folder> <task number>: scores every pilot track
// file of the task with the operator's answers fixed and prints one line per
// pilot (see score_task.h). A test utility, not a feature of the program.
#include "score_task.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    return qv::tools::Run_Score_Task(args, std::cout, std::cerr, threads);
}
