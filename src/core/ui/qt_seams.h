// The seams for the running program, over Qt.
#pragma once

#include "core/seams.h"

#include <QPointer>
#include <QString>

#include <optional>
#include <string>

class QListWidget;
class QWidget;

namespace qv {

// Every text crosses into the windows by what it is, here and nowhere else:
// - a file's text (a pilot name, a turnpoint description, a record's field)
//   is the format's 8-bit text, Latin-1;
// - a path is the file system's bytes (UTF-8 on Linux, the ANSI code page on
//   Windows), shown and typed as the file system spells it;
// - a message of the program (a list line, a caption, a box's text) is 8-bit
//   text that may name paths: the paths in it are shown readably.
inline QString To_Q(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}
// A letter outside Latin-1 becomes "?": where that text goes into a file, use
// Latin1_From_Q and say so instead.
inline std::string From_Q(const QString& s) { return s.toLatin1().toStdString(); }
// nullopt when the text has letters that Latin-1 cannot hold.
std::optional<std::string> Latin1_From_Q(const QString& s);
// The letters of the text that Latin-1 cannot hold, each once.
QString Letters_Outside_Latin1(const QString& s);
// What the operator is told when a text typed for a file has such letters.
std::string Outside_Latin1_Message(const QString& s);
// A text typed for a file, as the file's Latin-1; nullopt, once the operator
// has been told which letters the file cannot hold, when it has such letters.
std::optional<std::string> Text_For_File(const QString& typed, Prompter& prompter,
                                         const std::string& title);

QString Path_To_Q(const std::string& path);
std::string Q_To_Path(const QString& path);

QString Message_To_Q(const std::string& message);

// A box that holds a path shows and takes it in the file system's encoding;
// any other box holds a file's text. The window marks its path boxes once.
void Mark_Path_Box(QWidget* box);
bool Is_Path_Box(const QWidget* box);
QString Box_To_Q(const QWidget* box, const std::string& value);
std::string Box_From_Q(const QWidget* box, const QString& text);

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
// A score or a download writes tens of thousands of lines, so a line costs
// the same however long the list is: the lines added since the last turn of
// the event loop go into the box in one batch, with one scroll to the
// newest. Every line stays, in order. While the box holds thousands of
// lines the batches come less often (each lays the whole box out), so the
// window stays responsive when lines come one at a time.
class List_Widget_Message_List : public Memory_Message_List {
  public:
    List_Widget_Message_List() = default;
    ~List_Widget_Message_List() override;
    List_Widget_Message_List(const List_Widget_Message_List&) = delete;
    List_Widget_Message_List& operator=(const List_Widget_Message_List&) = delete;

    void Bind(QListWidget* list);
    void Add(const std::string& line) override;
    void Clear() override;
    // The lines not yet in the box go in now, and the newest is scrolled to.
    void Flush();

  private:
    class Batch;
    friend void Flush_Message_List(const QListWidget* list);
    QPointer<QListWidget> list_;
    QPointer<Batch> batch_; // belongs to the box
    size_t shown_ = 0;      // Lines[0, shown_) are in the box
    void Unbind();
};

// Puts what the box's message list still holds back into the box now (a
// box without a message list is left as it is).
void Flush_Message_List(const QListWidget* list);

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
