// The seams for the running program, over Qt.
#pragma once

#include "core/seams.h"

#include <QPointer>
#include <QString>

class QListWidget;
class QWidget;

namespace qv {

inline QString To_Q(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<int>(s.size())); }
inline std::string From_Q(const QString& s) { return s.toLatin1().toStdString(); }

class Qt_Prompter : public Prompter {
  public:
    explicit Qt_Prompter(QWidget* parent = nullptr) : parent_(parent) {}
    void Set_Parent(QWidget* parent) { parent_ = parent; }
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
    QPointer<QWidget> parent_; // when no window of the program is active
    QWidget* Asking_Window() const;
};

// A message list shown in a list box; lines are kept while no box is bound.
class List_Widget_Message_List : public Memory_Message_List {
  public:
    void Bind(QListWidget* list);
    void Add(const std::string& line) override;
    void Clear() override;

  private:
    QPointer<QListWidget> list_;
};

class System_Clock : public Clock {
  public:
    Date_Time Now() override;
    int64_t Monotonic_Ms() override;
    // Keeps the windows painting while it waits.
    void Pause(double seconds) override;
};

class Process_Launcher : public Launcher {
  public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments) override;
    bool Open_Document(const std::string& path) override;
};

// "Description|*.ext|..." to Qt's "Description (*.ext);;..." form.
QString Qt_Filter(const std::string& filter);

} // namespace qv
