/*
 * Ties a follow-up to a worker job and lets either the queued call or Wait run it: whichever comes
 * first takes it out of the shared Then, so the other finds it empty.
 */
#include "window_job.h"

#include "core/ui/qt_seams.h"

#include <QLabel>
#include <QPointer>

#include <utility>

namespace qv {

void Window_Job::Start(QObject* window, std::function<void()> work, std::function<void()> then) {
    job_ = std::make_unique<Serial_Job>(std::move(work));
    // Used as a tag to compare with Then's job, never dereferenced.
    const Serial_Job* job = job_.get();
    then_->f = std::move(then);
    then_->job = job;
    // Weak, so the queued call finds nothing once the destructor has dropped then_.
    std::weak_ptr<Then> follows = then_;
    QPointer<QObject> owner = window;
    job_->Start([follows, owner, job] {
        if (!owner) return;
        QMetaObject::invokeMethod(
            owner.data(),
            [follows, job] {
                const std::shared_ptr<Then> t = follows.lock();
                if (!t || t->job != job) return;
                // Emptied before it runs, as f may call Start and store the next follow-up here.
                if (auto f = std::exchange(t->f, {})) f();
            },
            Qt::QueuedConnection);
    });
}

void Window_Job::Wait() {
    if (!job_) return;
    job_->Wait();
    if (auto f = std::exchange(then_->f, {})) f();
}

std::function<void(const std::string&)> Job_Label_Text(QLabel* label) {
    return [label = QPointer<QLabel>(label)](const std::string& text) {
        Gui_Call([&] {
            if (label) label->setText(Message_To_Q(text));
        });
    };
}

std::function<void(const std::string&)> Job_Window_Caption(QWidget* window) {
    return [window = QPointer<QWidget>(window)](const std::string& text) {
        Gui_Call([&] {
            if (window) window->setWindowTitle(Message_To_Q(text));
        });
    };
}

} // namespace qv
