// What an instrument window uses to run a transfer on a job of its own: the
// job with what follows it on the GUI thread, and the texts the job shows
// on the window while it runs.
#pragma once

#include "instruments/serial/serial_job.h"

#include <functional>
#include <memory>
#include <string>

class QLabel;
class QObject;
class QWidget;

namespace qv {

class Window_Job {
  public:
    Window_Job() = default;
    // What follows a transfer never runs once the window is going.
    ~Window_Job() { then_.reset(); }
    Window_Job(const Window_Job&) = delete;
    Window_Job& operator=(const Window_Job&) = delete;

    bool Running() const { return job_ && job_->Running(); }
    // Runs work on its own thread; once it has ended, then runs on the GUI
    // thread from the window's own event queue (not from inside the job's
    // signal: what follows may start the next job, which replaces this
    // one), or in Wait when that comes first. Wait for the job before
    // first.
    void Start(QObject* window, std::function<void()> work, std::function<void()> then);
    // Waits for the work to end and runs what follows it here, so a caller
    // that waits sees its results.
    void Wait();

  private:
    struct Then {
        std::function<void()> f;
        const Serial_Job* job = nullptr; // the job it follows
    };
    std::unique_ptr<Serial_Job> job_;
    std::shared_ptr<Then> then_ = std::make_shared<Then>();
};

// Texts a job shows on its window: each call is carried to the GUI thread
// and does nothing once the window or the label is gone.
std::function<void(const std::string&)> Job_Label_Text(QLabel* label);
std::function<void(const std::string&)> Job_Window_Caption(QWidget* window);

} // namespace qv
