// How logic reaches the operator and the world. Each seam has a Qt
// implementation for the running program and a scripted one for tests.
#pragma once

#include "types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv {

enum class Buttons { OK, OK_Cancel, Yes_No, Yes_No_Cancel, Retry_Cancel, Abort_Retry_Ignore };
enum class Answer { OK, Cancel, Yes, No, Retry, Abort, Ignore };

// Every question to the operator. Texts are the program's messages: 8-bit
// (Latin-1) text that may name paths in the file system's bytes. An input
// box's answer is a file's text (Latin-1); the file dialogs' folders, names
// and answers are paths.
class Prompter {
  public:
    virtual ~Prompter() = default;
    virtual Answer Message_Box(const std::string& text, Buttons buttons = Buttons::OK,
                               const std::string& title = "QV") = 0;
    // std::nullopt when the operator cancels.
    virtual std::optional<std::string> Input_Box(const std::string& prompt,
                                                 const std::string& title,
                                                 const std::string& default_text) = 0;
    // filter in the original's "Description|*.ext" form.
    virtual std::optional<std::string> Open_File(const std::string& title,
                                                 const std::string& initial_dir,
                                                 const std::string& filter) = 0;
    virtual std::optional<std::string> Save_File(const std::string& title,
                                                 const std::string& initial_dir,
                                                 const std::string& default_name,
                                                 const std::string& filter) = 0;
    // Colours are 0x00BBGGRR.
    virtual std::optional<uint32_t> Choose_Colour(uint32_t initial) = 0;
};

// A running narrative (lstTask and the other windows' lists).
class Message_List {
  public:
    virtual ~Message_List() = default;
    virtual void Add(const std::string& line) = 0;
    virtual void Clear() = 0;
};

// A list kept in memory; windows mirror it, tests read it.
class Memory_Message_List : public Message_List {
  public:
    void Add(const std::string& line) override { Lines.push_back(line); }
    void Clear() override { Lines.clear(); }
    std::vector<std::string> Lines;
};

// Now, and every pause. Tests never wait real time.
class Clock {
  public:
    virtual ~Clock() = default;
    // The computer's local date and time.
    virtual Date_Time Now() = 0;
    // Milliseconds from an arbitrary origin that never goes back.
    virtual int64_t Monotonic_Ms() = 0;
    virtual void Pause(double seconds) = 0;
};

// Starts another program with an argument list (never a shell string).
class Launcher {
  public:
    virtual ~Launcher() = default;
    virtual bool Start(const std::string& program, const std::vector<std::string>& arguments) = 0;
    // Opens a document with the desktop's viewer.
    virtual bool Open_Document(const std::string& path) = 0;
};

// Shows a window by its given name ("Cylinder", "GARMIN", ...). The argument
// is what the window needs on opening (the Garmin port index), -1 for none.
class Window_Host {
  public:
    virtual ~Window_Host() = default;
    virtual void Show_Window(const std::string& name, int argument = -1) = 0;
    // Gives the window its back colour (0x00BBGGRR), loading it first when
    // it is not open, as the scoring window is before the pilot-file store
    // shows it.
    virtual void Set_Back_Colour(const std::string& name, Long colour) = 0;
    // Closes the named window when it is open.
    virtual void Unload_Window(const std::string& name) { (void)name; }
};

// What other windows change on the main window: its caption, and whether a
// menu entry is enabled ("mnuRACE"; "mnuGarmin08" with the entry's index).
class Main_Window_Link {
  public:
    virtual ~Main_Window_Link() = default;
    virtual void Set_Caption(const std::string& caption) = 0;
    virtual void Enable_Menu(const std::string& name, bool enabled, int index = -1) = 0;
};

// What every instrument download runs once its track is filed under the
// pilot: the export fan-out of the loaded task (the IGC file and its
// copies, and the KML, KMZ and GPX files the settings ask for). The file
// exports implement it; one object serves the whole program, so the IGC
// writer's sums and the track colours run on from pilot to pilot.
class Download_Exports {
  public:
    virtual ~Download_Exports() = default;
    virtual void After_Download(const std::string& track_path) = 0;
};

// The seams a routine may need, handed down together.
struct Services {
    Prompter* prompter = nullptr;
    Message_List* lstTask = nullptr; // the main window's message list
    Clock* clock = nullptr;
    Launcher* launcher = nullptr;
    Window_Host* host = nullptr;
    Main_Window_Link* main_window = nullptr; // may be null: nothing to change
    Download_Exports* exports = nullptr;     // may be null: no exports
};

} // namespace qv
