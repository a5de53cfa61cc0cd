/*
 * Stands in for the user, the clock and the program launcher in tests, and provides throwaway
 * folders. The prompter takes answers from queues filled beforehand, one queue each for messages,
 * inputs, files and colours, and logs each question before looking for its answer. A question that
 * finds its queue empty fails the running test but still gets a cancelling answer, so the code
 * under test carries on. Clock and launcher merely record what was asked and return at once.
 */
#include "doubles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace qv::test {

// Like the other Answer_ methods it returns the prompter itself, so a script can be written as one
// chain of calls.
Scripted_Prompter& Scripted_Prompter::Answer_Message(Answer a) {
    messages_.push_back(a);
    return *this;
}
Scripted_Prompter& Scripted_Prompter::Answer_Input(std::optional<std::string> text) {
    inputs_.push_back(std::move(text));
    return *this;
}
Scripted_Prompter& Scripted_Prompter::Answer_File(std::optional<std::string> path) {
    files_.push_back(std::move(path));
    return *this;
}
Scripted_Prompter& Scripted_Prompter::Answer_Colour(std::optional<uint32_t> colour) {
    colours_.push_back(colour);
    return *this;
}

Answer Scripted_Prompter::Message_Box(const std::string& text, Buttons buttons,
                                      const std::string& title) {
    Log.push_back({"message", text, title, buttons, ""});
    // Auto_OK counts only when the queue is empty. A queued answer goes to the next box of any
    // kind, so a plain OK box shown before a Yes/No question takes the answer meant for that
    // question, unless it has its own entry in the script.
    if (messages_.empty()) {
        if (Auto_OK && buttons == Buttons::OK) return Answer::OK;
        // ADD_FAILURE marks the test as failed without leaving the function, which is why an
        // answer must still be returned.
        ADD_FAILURE() << "unscripted message box: " << text;
        return Answer::Cancel;
    }
    Answer a = messages_.front();
    messages_.pop_front();
    return a;
}

// A queued nullopt plays a user who cancels. The caller gets the same value as from an empty
// queue, but the test doesn't fail.
std::optional<std::string> Scripted_Prompter::Input_Box(const std::string& prompt,
                                                        const std::string& title,
                                                        const std::string& default_text) {
    Log.push_back({"input", prompt, title, Buttons::OK_Cancel, default_text});
    if (inputs_.empty()) {
        ADD_FAILURE() << "unscripted input box: " << prompt;
        return std::nullopt;
    }
    auto a = inputs_.front();
    inputs_.pop_front();
    return a;
}

std::optional<std::string> Scripted_Prompter::Open_File(const std::string& title,
                                                        const std::string& initial_dir,
                                                        const std::string& filter) {
    // File dialogs have no prompt, so Text holds the title, Title the filter and Default_Text the
    // starting folder.
    Log.push_back({"open", title, filter, Buttons::OK_Cancel, initial_dir});
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted file dialog: " << title;
        return std::nullopt;
    }
    auto a = files_.front();
    files_.pop_front();
    return a;
}

std::optional<std::string> Scripted_Prompter::Save_File(const std::string& title,
                                                        const std::string& initial_dir,
                                                        const std::string& default_name,
                                                        const std::string& filter) {
    // Folder and suggested name share one field, joined by "|", as in "/tmp|a.igc". The answer
    // comes from the same queue as Open_File's, so a script must list both kinds in the order they
    // will be asked.
    Log.push_back({"save", title, filter, Buttons::OK_Cancel, initial_dir + "|" + default_name});
    if (files_.empty()) {
        ADD_FAILURE() << "unscripted save dialog: " << title;
        return std::nullopt;
    }
    auto a = files_.front();
    files_.pop_front();
    return a;
}

std::optional<uint32_t> Scripted_Prompter::Choose_Colour(uint32_t initial) {
    // The colour offered is logged as a decimal number, so 0xFF appears as "255".
    Log.push_back({"colour", std::to_string(initial), "", Buttons::OK_Cancel, ""});
    if (colours_.empty()) {
        ADD_FAILURE() << "unscripted colour dialog";
        return std::nullopt;
    }
    auto a = colours_.front();
    colours_.pop_front();
    return a;
}

std::vector<std::string> Scripted_Prompter::Texts() const {
    std::vector<std::string> t;
    for (const auto& a : Log) t.push_back(a.Text);
    return t;
}

// Checked at the end of a test, this shows whether some scripted question was never asked.
bool Scripted_Prompter::Script_Empty() const {
    return messages_.empty() && inputs_.empty() && files_.empty() && colours_.empty();
}

// Doesn't wait but moves both times on: a pause of 2.5 adds 2500 to Ms and 2 to Current.Seconds.
void Fake_Clock::Pause(double seconds) {
    Pauses.push_back(seconds);
    const auto ms = static_cast<int64_t>(seconds * 1000.0);
    Ms += ms;
    Current.Seconds += ms / 1000;
}

bool Recording_Launcher::Start(const std::string& program, const std::vector<std::string>& arguments) {
    Calls.push_back({program, arguments});
    return Result;
}
bool Recording_Launcher::Open_Document(const std::string& path) {
    // Documents go into the same list as programs, with "<open>" in the program's place to tell
    // them apart and the path as the single argument.
    Calls.push_back({"<open>", {path}});
    return Result;
}

Temp_Dir::Temp_Dir() {
    std::random_device rd;
    std::mt19937_64 gen(rd());
    for (;;) {
        path_ = std::filesystem::temp_directory_path() / ("qvtest-" + std::to_string(gen() % 100000000));
        std::error_code ec;
        // create_directory returns true only if it made the folder itself. A name already taken
        // leads to another draw, so tests running side by side don't share a folder.
        if (std::filesystem::create_directory(path_, ec)) break;
    }
}

Temp_Dir::~Temp_Dir() {
    std::error_code ec;
    // A test may have taken away rights on the folder, which would stop its removal, so the
    // owner's are put back first. Both calls use an error code because an exception leaving a
    // destructor would end the program.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string Temp_Dir::File(const std::string& relative) const { return (path_ / relative).string(); }

void Temp_Dir::Write(const std::string& relative, const std::string& content) const {
    const auto p = path_ / relative;
    std::filesystem::create_directories(p.parent_path());
    // Binary mode keeps CR LF and other bytes as given on each platform. An existing file is
    // replaced.
    std::ofstream out(p, std::ios::binary);
    out << content;
}

std::string Temp_Dir::Read(const std::string& relative) const {
    // A file that can't be opened reads as an empty string, with no error, so a test that must
    // tell missing from empty has to check for the file itself.
    std::ifstream in(path_ / relative, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Temp_Dir::Copy_Fixture(const std::string& data_relative, const std::string& target_relative) const {
    const auto target = path_ / target_relative;
    std::filesystem::create_directories(target);
    // Overwriting lets one fixture be laid over another; without that option the copy would throw
    // at the first file already there.
    std::filesystem::copy(Test_Data(data_relative), target,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

std::string Test_Data(const std::string& relative) {
    return (std::filesystem::path(QV_TEST_DATA) / relative).string();
}

} // namespace qv::test
