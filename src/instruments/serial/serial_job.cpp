#include "serial_job.h"

#include <QCoreApplication>

namespace qv {

void Gui_Call(const std::function<void()>& f) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        f();
        return;
    }
    QMetaObject::invokeMethod(app, f, Qt::BlockingQueuedConnection);
}

Serial_Job::Serial_Job(std::function<void()> work) : work_(std::move(work)) {}

Serial_Job::~Serial_Job() {
    Wait();
}

void Serial_Job::Start(std::function<void()> on_done) {
    Wait();
    thread_.reset(QThread::create(work_));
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
    while (!thread_->wait(10))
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
