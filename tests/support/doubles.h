// Scripted and recording doubles of the seams, and temporary folders.
#pragma once

#include "core/seams.h"

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace qv::test {

// Answers questions from a script and records every question asked.
// A question with no scripted answer fails the test (and answers Cancel).
class Scripted_Prompter : public Prompter {
  public:
    struct Asked {
        std::string Kind; // "message", "input", "open", "save", "colour"
        std::string Text; // message text or prompt
        std::string Title;
        Buttons Buttons_Shown = Buttons::OK;
        std::string Default_Text;
    };

    // Queue answers in the order the questions will come.
    Scripted_Prompter& Answer_Message(Answer a);
    Scripted_Prompter& Answer_Input(std::optional<std::string> text);
    Scripted_Prompter& Answer_File(std::optional<std::string> path);
    Scripted_Prompter& Answer_Colour(std::optional<uint32_t> colour);
    // Plain OK boxes are answered OK without a script entry when true.
    bool Auto_OK = true;

    Answer Message_Box(const std::string& text, Buttons buttons, const std::string& title) override;
    std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override;
    std::optional<std::string> Open_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& filter) override;
    std::optional<std::string> Save_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& default_name,
                                         const std::string& filter) override;
    std::optional<uint32_t> Choose_Colour(uint32_t initial) override;

    std::vector<Asked> Log;
    // Just the texts, in order.
    std::vector<std::string> Texts() const;
    bool Script_Empty() const;

  private:
    std::deque<Answer> messages_;
    std::deque<std::optional<std::string>> inputs_;
    std::deque<std::optional<std::string>> files_;
    std::deque<std::optional<uint32_t>> colours_;
};

class Fake_Clock : public Clock {
  public:
    Date_Time Current{};
    int64_t Ms = 0;
    std::vector<double> Pauses;
    Date_Time Now() override { return Current; }
    int64_t Monotonic_Ms() override { return Ms; }
    void Pause(double seconds) override;
};

class Recording_Launcher : public Launcher {
  public:
    struct Call {
        std::string Program;
        std::vector<std::string> Arguments;
    };
    std::vector<Call> Calls;
    bool Result = true;
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
    bool Open_Document(const std::string& path) override;
};

class Recording_Window_Host : public Window_Host {
  public:
    struct Shown {
        std::string Name;
        int Argument = -1;
    };
    std::vector<Shown> Windows;
    void Show_Window(const std::string& name, int argument) override {
        Windows.push_back({name, argument});
    }
    // Each back colour given, with the window's name.
    std::vector<std::pair<std::string, Long>> Colours;
    void Set_Back_Colour(const std::string& name, Long colour) override {
        Colours.emplace_back(name, colour);
    }
    std::vector<std::string> Unloaded;
    void Unload_Window(const std::string& name) override { Unloaded.push_back(name); }
};

// Records what was done to the main window; Menu holds each entry's last state.
class Recording_Main_Window : public Main_Window_Link {
  public:
    std::vector<std::string> Captions;
    std::map<std::string, bool> Menu; // "mnuRACE", "mnuGarmin08(0)", ...
    void Set_Caption(const std::string& caption) override { Captions.push_back(caption); }
    void Enable_Menu(const std::string& name, bool enabled, int index) override {
        Menu[index < 0 ? name : name + "(" + std::to_string(index) + ")"] = enabled;
    }
};

// Records each track handed to the exports after a download.
class Recording_Exports : public Download_Exports {
  public:
    std::vector<std::string> Tracks;
    void After_Download(const std::string& track_path) override { Tracks.push_back(track_path); }
};

// All doubles together, wired into a Services.
struct Test_Services {
    Scripted_Prompter prompter;
    Memory_Message_List list;
    Fake_Clock clock;
    Recording_Launcher launcher;
    Recording_Window_Host host;
    Recording_Main_Window main_window;
    Recording_Exports exports;
    Services services{&prompter, &list, &clock, &launcher, &host, &main_window, &exports};
};

// A fresh folder under the system's temporary folder, removed afterwards.
class Temp_Dir {
  public:
    Temp_Dir();
    ~Temp_Dir();
    Temp_Dir(const Temp_Dir&) = delete;
    Temp_Dir& operator=(const Temp_Dir&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string Str() const { return path_.string(); }
    std::string File(const std::string& relative) const;
    // Writes a file (parents created) with exactly these bytes.
    void Write(const std::string& relative, const std::string& content) const;
    std::string Read(const std::string& relative) const;
    // Copies a folder of tests/data into this one.
    void Copy_Fixture(const std::string& data_relative,
                      const std::string& target_relative = "") const;

  private:
    std::filesystem::path path_;
};

std::string Test_Data(const std::string& relative);

} // namespace qv::test
