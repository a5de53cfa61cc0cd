// Inside the settings store: reading and writing one key by its kind.
// The readers and writers of settings_*.cpp are lists of these calls.
#pragma once

#include "ini_file.h"
#include "settings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::settings_detail {

// The text a value is written as, passed as a read's default and shown in
// a list line.
std::string Value_Text(const std::string& text);
std::string Value_Text(Integer value);
std::string Value_Text(Long value);
std::string Value_Text(double value);

// Shows " Can not find " + path; true when the file is missing.
bool Report_Missing(Services& services, const std::string& path);
void List(Services& services, const std::string& line);

// Reads the keys of one file in order. Once a key has failed, every later
// call does nothing, so a reader is a straight list of calls. A list line
// of "" means the key lists nothing; otherwise the line is the text, the
// new value and the suffix.
class Key_Reader {
  public:
    Key_Reader(Program_State& state, Services& services, Ini_Document document, Read_Result& result)
        : state_(state), services_(services), doc_(std::move(document)), result_(result) {}

    bool Ok() const { return !result_.Failed; }

    void Flag(std::string_view section, std::string_view key, std::string& variable,
              std::string_view line);
    // The first character as it stands (not upper-cased).
    void First_Character(std::string_view section, std::string_view key, std::string& variable,
                         std::string_view line);
    void Text(std::string_view section, std::string_view key, std::string& variable,
              std::string_view line);
    // Blanks at both ends removed and cut at the first NUL.
    void Program_Path(std::string_view section, std::string_view key, std::string& variable,
                      std::string_view line);
    void Comp_Id(std::string_view section, std::string_view key, std::string_view line);
    void Lenient(std::string_view section, std::string_view key, double& variable,
                 std::string_view line, std::string_view suffix = "");
    void Lenient(std::string_view section, std::string_view key, Integer& variable,
                 std::string_view line);
    void Strict(std::string_view section, std::string_view key, double& variable,
                std::string_view line);
    void Strict(std::string_view section, std::string_view key, Integer& variable,
                std::string_view line);
    void Strict(std::string_view section, std::string_view key, Long& variable,
                std::string_view line);
    // Task_Date.
    void Task_Date(std::string_view section, std::string_view key, std::string_view line);
    // A task time: put on Task_Date, its GPS seconds with Time_Zone; copy,
    // when given, gets the same date-time. default_from: the date-time whose
    // time of day is the default when it is not the variable's own.
    void Task_Time(std::string_view section, std::string_view key, Date_Time& variable,
                   Long& seconds, Date_Time* copy, std::string_view line,
                   const Date_Time* default_from = nullptr);

  private:
    template <class T, class Convert>
    void Number(std::string_view section, std::string_view key, T& variable, std::string_view line,
                Convert convert, std::string_view suffix = "");
    // The key's value, or nothing once a key has failed.
    std::optional<std::string> Value(std::string_view section, std::string_view key,
                                     const std::string& default_text) const;
    void Fail(std::string_view key, const std::string& value);
    void Show(std::string_view line, const std::string& value, std::string_view suffix = "");

    Program_State& state_;
    Services& services_;
    Ini_Document doc_;
    Read_Result& result_;
};

// Collects the keys of one writer in order and writes them in one go.
class Key_Writer {
  public:
    void Add(std::string_view section, std::string_view key, std::string value) {
        entries_.push_back({std::string(section), std::string(key), std::move(value)});
    }
    bool Write(const std::string& path) const { return Write_Ini_Values(path, entries_); }

  private:
    std::vector<Ini_Entry> entries_;
};

// Reads a file's keys with `keys`: the " Can not find " box and
// Missing_File when the file is not there (or cannot be read); else the
// heading followed by the path is listed (nothing for an empty heading)
// before the keys are read.
Read_Result Read_Keys(Program_State& state, Services& services, const std::string& path,
                      std::string_view heading, const std::function<void(Key_Reader&)>& keys);

// The written forms of dates and times.
std::string Date_Text(Date_Time d);  // "dd/MMM/yyyy"
std::string Clock_Text(Date_Time d); // "hh:nn"

} // namespace qv::settings_detail
