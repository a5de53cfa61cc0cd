// A transfer runs as a job on a worker thread of its own that owns its
// port, so up to nine receivers download at once and every window stays
// responsive. The job reaches the operator and the program-wide state only
// through calls run on the GUI thread: Gui_Call, and the Prompter and
// Message_List below that forward to the GUI thread's own.
//
// A window's transfer, in outline:
//   settings read on the GUI thread (port number, device, buffer size);
//   job_ = std::make_unique<Serial_Job>([=] {
//       Qt_Serial_Port port;                // made and used on the job's thread
//       ... protocol code against the port, with Gui_Thread_Prompter and
//       Gui_Thread_Message_List as its seams ...
//   });
//   buttons disabled; job_->Start([this] { results filed, buttons enabled; });
#pragma once

#include "core/seams.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

namespace qv {

// Runs f on the GUI thread and returns when it has run (at once when
// called on the GUI thread, or when no application object exists).
void Gui_Call(const std::function<void()>& f);

class Serial_Job {
  public:
    explicit Serial_Job(std::function<void()> work);
    // Waits for the work, which ends by itself: each of its waits is bounded.
    ~Serial_Job();
    Serial_Job(const Serial_Job&) = delete;
    Serial_Job& operator=(const Serial_Job&) = delete;

    // Starts the work; on_done then runs on the thread that called Start
    // (through its event loop) once the work has ended.
    void Start(std::function<void()> on_done = {});
    bool Running() const;
    // Waits for the work to end, running the calls it hands to the GUI
    // thread meanwhile; for tests and for closing a window.
    void Wait();

  private:
    std::function<void()> work_;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<QObject> receiver_;
};

// The questions of a job, asked on the GUI thread.
class Gui_Thread_Prompter : public Prompter {
  public:
    explicit Gui_Thread_Prompter(Prompter& gui) : gui_(gui) {}
    Answer Message_Box(const std::string& text, Buttons buttons, const std::string& title) override;
    std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override;
    std::optional<std::string> Open_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& filter) override;
    std::optional<std::string> Save_File(const std::string& title, const std::string& initial_dir,
                                         const std::string& default_name,
                                         const std::string& filter) override;
    std::optional<uint32_t> Choose_Colour(uint32_t initial) override;

  private:
    Prompter& gui_;
};

// The lines of a job, added on the GUI thread in the order they came.
class Gui_Thread_Message_List : public Message_List {
  public:
    explicit Gui_Thread_Message_List(Message_List& gui) : gui_(gui) {}
    void Add(const std::string& line) override;
    void Clear() override;

  private:
    Message_List& gui_;
};

} // namespace qv
