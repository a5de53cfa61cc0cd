#include "serial_job.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qv {

namespace {

// A count of signals one thread gives and another takes, on the standard
// library's mutex (which the thread checkers see through, unlike Qt's own).
class Signals {
  public:
    // Notified under the lock: the taker may destroy this the moment it
    // has taken, and then nothing of it is touched any more.
    void Give() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++count_;
        changed_.notify_one();
    }
    // Takes one, waiting up to timeout_ms (for ever when negative).
    void Take(int timeout_ms = -1) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto given = [this] { return count_ > 0; };
        if (timeout_ms < 0)
            changed_.wait(lock, given);
        else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeout_ms), given))
            return;
        --count_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// A job's thread, which tells a GUI thread waiting for it (Serial_Job::Wait)
// each time it hands over a call and when its work has ended, so that the
// wait runs each call at once instead of finding it at its next poll: a
// download can hand over a list line per fix.
class Job_Thread : public QThread {
  public:
    explicit Job_Thread(std::function<void()> work) : work_(std::move(work)) {}
    void Handed_Over() { news_.Give(); }
    bool Ended() const { return ended_.load(); }
    // Waits up to timeout_ms for news of the job.
    void Wait_For_News(int timeout_ms) { news_.Take(timeout_ms); }

  protected:
    void run() override {
        work_();
        ended_ = true;
        news_.Give();
    }

  private:
    std::function<void()> work_;
    Signals news_;
    std::atomic<bool> ended_{false};
};

} // namespace

void Gui_Call(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    auto* job = dynamic_cast<Job_Thread*>(QThread::currentThread());
    if (!job) {
        QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
        return;
    }
    // Posted first, then the waiting GUI thread told: it finds the call.
    Signals done;
    QMetaObject::invokeMethod(
        app,
        [&] {
            f();
            done.Give();
        },
        Qt::QueuedConnection);
    job->Handed_Over();
    done.Take();
}

Serial_Job::Serial_Job(std::function<void()> work) : work_(std::move(work)) {}

Serial_Job::~Serial_Job() {
    Wait();
}

void Serial_Job::Start(std::function<void()> on_done) {
    Wait();
    thread_ = std::make_unique<Job_Thread>(work_);
    receiver_ = std::make_unique<QObject>();
    if (on_done)
        QObject::connect(thread_.get(), &QThread::finished, receiver_.get(), std::move(on_done),
                         Qt::QueuedConnection);
    thread_->start();
}

bool Serial_Job::Running() const {
    return thread_ && thread_->isRunning();
}

void Serial_Job::Wait() {
    if (!thread_) return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        thread_->wait();
        return;
    }
    // On the GUI thread the job may be waiting for a call it handed over
    // (a question, a list line): run those while waiting, or neither ends.
    auto* job = static_cast<Job_Thread*>(thread_.get());
    while (!job->Ended()) {
        job->Wait_For_News(10);
        QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
    }
    thread_->wait();
    QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
}

Answer Gui_Thread_Prompter::Message_Box(const std::string& text, Buttons buttons,
                                        const std::string& title) {
    Answer a = Answer::Cancel;
    Gui_Call([&] { a = gui_.Message_Box(text, buttons, title); });
    return a;
}

std::optional<std::string> Gui_Thread_Prompter::Input_Box(const std::string& prompt,
                                                          const std::string& title,
                                                          const std::string& default_text) {
    std::optional<std::string> a;
    Gui_Call([&] { a = gui_.Input_Box(prompt, title, default_text); });
    return a;
}

std::optional<std::string> Gui_Thread_Prompter::Open_File(const std::string& title,
                                                          const std::string& initial_dir,
                                                          const std::string& filter) {
    std::optional<std::string> a;
    Gui_Call([&] { a = gui_.Open_File(title, initial_dir, filter); });
    return a;
}

std::optional<std::string> Gui_Thread_Prompter::Save_File(const std::string& title,
                                                          const std::string& initial_dir,
                                                          const std::string& default_name,
                                                          const std::string& filter) {
    std::optional<std::string> a;
    Gui_Call([&] { a = gui_.Save_File(title, initial_dir, default_name, filter); });
    return a;
}

std::optional<uint32_t> Gui_Thread_Prompter::Choose_Colour(uint32_t initial) {
    std::optional<uint32_t> a;
    Gui_Call([&] { a = gui_.Choose_Colour(initial); });
    return a;
}

void Gui_Thread_Message_List::Add(const std::string& line) {
    Gui_Call([&] { gui_.Add(line); });
}

void Gui_Thread_Message_List::Clear() {
    Gui_Call([&] { gui_.Clear(); });
}

} // namespace qv
