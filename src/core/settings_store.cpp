// The parts every settings reader and writer shares: the value kinds, the
// missing-file box, the competition settings copy and the program folder.
#include "date_time.h"
#include "files.h"
#include "numbers.h"
#include "paths.h"
#include "platform_paths.h"
#include "settings_keys.h"
#include "text.h"
#include "time_base.h"

#include <filesystem>
#include <unistd.h>

namespace qv {

namespace settings_detail {

std::string Value_Text(const std::string& text) {
    return text;
}
std::string Value_Text(Integer value) {
    return Format_Long(value);
}
std::string Value_Text(Long value) {
    return Format_Long(value);
}
std::string Value_Text(double value) {
    return Format_Double(value);
}

std::string Date_Text(Date_Time d) {
    return Format_Date_Time(d, "dd/MMM/yyyy");
}
std::string Clock_Text(Date_Time d) {
    return Format_Date_Time(d, "hh:nn");
}

namespace {

std::string Listed_Time(Date_Time d) {
    return Format_Date_Time(d, "dd/MMM/yyyy hh:nn:ss");
}

// The value split at its first run of blanks: a date-time text has a date
// and a time part.
std::pair<std::string, std::string> Split_At_Blank(const std::string& text) {
    // Trimmed first, so a leading blank cannot produce an empty first part. "22/Oct/2005  10:30"
    // gives "22/Oct/2005" and "10:30"; without a blank inside, the second part is empty.
    const std::string t = Trim(text);
    const std::size_t blank = t.find_first_of(" \t");
    if (blank == std::string::npos) return {t, ""};
    return {t.substr(0, blank), Trim(std::string_view(t).substr(blank))};
}

// The time part is dropped but must still be valid: "22/Oct/2005 10:30" gives the date, while
// "22/Oct/2005 abc" gives nothing and so fails the key.
std::optional<Date_Time> Date_Of(const std::string& text) {
    auto [date, time] = Split_At_Blank(text);
    auto d = Parse_Date(date);
    if (!d || (!time.empty() && !Parse_Time(time))) return std::nullopt;
    return d;
}

// A single part is tried as a time first and as a date only after that. With two parts, the first
// must be a date, although its value is not used, and the second must be a time.
std::optional<Date_Time> Time_Of_Day(const std::string& text) {
    auto [first, second] = Split_At_Blank(text);
    if (second.empty()) {
        if (auto t = Parse_Time(first)) return t;
        if (Parse_Date(first)) return Date_Time{}; // a date alone: midnight
        return std::nullopt;
    }
    if (!Parse_Date(first)) return std::nullopt;
    return Parse_Time(second);
}

} // namespace

// The result is true whether or not a prompter was there to show the box.
bool Report_Missing(Services& services, const std::string& path) {
    if (services.prompter) services.prompter->Message_Box(" Can not find " + path, Buttons::OK);
    return true;
}

void List(Services& services, const std::string& line) {
    if (services.lstTask) services.lstTask->Add(line);
}

// Frame shared by the readers: it loads the file, then hands a Key_Reader to the caller's list of
// keys. When the file cannot be loaded it returns before keys runs, so the state is untouched and
// Failed stays false; callers must look at Missing_File to tell this from a full read.
Read_Result Read_Keys(Program_State& state, Services& services, const std::string& path,
                      std::string_view heading, const std::function<void(Key_Reader&)>& keys) {
    Read_Result result;
    auto doc = Load_Ini_File(path);
    if (!doc) {
        result.Missing_File = true;
        Report_Missing(services, path);
        return result;
    }
    if (!heading.empty()) List(services, std::string(heading) + path);
    // The reader keeps a reference to result and records a failure there, which is why keys
    // returns nothing and result has to outlive the reader.
    Key_Reader reader(state, services, std::move(*doc), result);
    keys(reader);
    return result;
}

// The gate behind the rule that reading stops at the first failure: each kind of key fetches its
// text here and returns at once on nullopt, before it changes a variable or lists a line.
std::optional<std::string> Key_Reader::Value(std::string_view section, std::string_view key,
                                             const std::string& default_text) const {
    if (!Ok()) return std::nullopt;
    return doc_.Get_Value(section, key, default_text);
}

// Reached only while no key has failed, because Value stops later calls, so the key and value
// recorded are those of the first failure.
void Key_Reader::Fail(std::string_view key, const std::string& value) {
    result_.Failed = true;
    result_.Failed_Key = std::string(key);
    result_.Failed_Value = value;
}

void Key_Reader::Show(std::string_view line, const std::string& value, std::string_view suffix) {
    if (line.empty()) return;
    List(services_, std::string(line) + value + std::string(suffix));
}

// "yes" is stored as "Y". An empty value becomes one blank, so the variable is never left empty.
void Key_Reader::Flag(std::string_view section, std::string_view key, std::string& variable,
                      std::string_view line) {
    auto v = Value(section, key, variable);
    if (!v) return;
    variable = v->empty() ? " " : Upper(v->substr(0, 1));
    Show(line, variable);
}

// Same as Flag but with the case kept: "r" stays "r".
void Key_Reader::First_Character(std::string_view section, std::string_view key,
                                 std::string& variable, std::string_view line) {
    auto v = Value(section, key, variable);
    if (!v) return;
    variable = v->empty() ? " " : v->substr(0, 1);
    Show(line, variable);
}

void Key_Reader::Text(std::string_view section, std::string_view key, std::string& variable,
                      std::string_view line) {
    auto v = Value(section, key, variable);
    if (!v) return;
    variable = *v;
    Show(line, variable);
}

void Key_Reader::Program_Path(std::string_view section, std::string_view key, std::string& variable,
                              std::string_view line) {
    auto v = Value(section, key, variable);
    if (!v) return;
    variable = Cut_At_Null(Trim(*v));
    Show(line, variable);
}

// "worlds05" is cut to "WORLDS", and "abc" is padded to "ABC" and three blanks. A refused id does
// not count as a failure: Fail is not called, so the keys after it are still read.
void Key_Reader::Comp_Id(std::string_view section, std::string_view key, std::string_view line) {
    auto v = Value(section, key, state_.Comp_ID);
    if (!v) return;
    const std::string id = Fixed(Upper(v->substr(0, 6)), 6);
    // The id names the turnpoint file, the settings copy and the exports:
    // one that would reach outside their folders is never taken.
    if (Is_Safe_File_Name(id)) {
        state_.Comp_ID = id;
    } else if (services_.prompter) {
        services_.prompter->Message_Box(
            " COMP_ID " + id + " can not be used in file names; it is not used ", Buttons::OK);
    }
    // Lists the id now in force, which after a refusal is the old one and not the one in the file.
    Show(line, state_.Comp_ID);
}

// Common path of the numeric kinds; convert returns nullopt for a text it refuses. The variable's
// own text serves as the default, so a missing key goes through the same conversion as one from
// the file. The variable is assigned only after the conversion has succeeded, so a failure leaves
// it unchanged.
template <class T, class Convert>
void Key_Reader::Number(std::string_view section, std::string_view key, T& variable,
                        std::string_view line, Convert convert, std::string_view suffix) {
    auto v = Value(section, key, Value_Text(variable));
    if (!v) return;
    std::optional<T> n = convert(*v);
    if (!n) return Fail(key, *v);
    variable = *n;
    Show(line, Value_Text(variable), suffix);
}

// The conversion always yields a value, so this kind cannot stop a reader: "12 km" gives 12 and
// "abc" gives 0.
void Key_Reader::Lenient(std::string_view section, std::string_view key, double& variable,
                         std::string_view line, std::string_view suffix) {
    Number(
        section, key, variable, line,
        [](const std::string& v) { return std::optional<double>(Leading_Number(v)); }, suffix);
}

// Can fail, unlike the double version, but only by range: "2.5" gives 2, "3.5" gives 4, "abc"
// gives 0, and "40000" fails the key.
void Key_Reader::Lenient(std::string_view section, std::string_view key, Integer& variable,
                         std::string_view line) {
    Number(section, key, variable, line,
           [](const std::string& v) { return To_Integer(Leading_Number(v)); });
}

void Key_Reader::Strict(std::string_view section, std::string_view key, double& variable,
                        std::string_view line) {
    Number(section, key, variable, line, [](const std::string& v) { return Strict_Number(v); });
}

// Two ways to fail: "12x" is refused by Strict_Number, and "40000" is a number but does not fit an
// Integer. Both end in Fail with the text from the file.
void Key_Reader::Strict(std::string_view section, std::string_view key, Integer& variable,
                        std::string_view line) {
    Number(section, key, variable, line, [](const std::string& v) {
        auto d = Strict_Number(v);
        return d ? To_Integer(*d) : std::nullopt;
    });
}

void Key_Reader::Strict(std::string_view section, std::string_view key, Long& variable,
                        std::string_view line) {
    Number(section, key, variable, line, [](const std::string& v) {
        auto d = Strict_Number(v);
        return d ? To_Long(*d) : std::nullopt;
    });
}

// Has to run before Task_Time calls, which put their times on the date stored here. The default
// text holds no time of day, so a missing key keeps the day only.
void Key_Reader::Task_Date(std::string_view section, std::string_view key, std::string_view line) {
    auto v = Value(section, key, Date_Text(state_.Task_Date));
    if (!v) return;
    auto d = Date_Of(*v);
    if (!d) return Fail(key, *v);
    state_.Task_Date = *d;
    Show(line, Date_Text(state_.Task_Date));
}

// Uses Task_Date and Time_Zone as they stand at the call, so both must have been read already. A
// missing key still has an effect: the time of day is kept but moved to the current Task_Date, and
// the GPS seconds are computed anew.
void Key_Reader::Task_Time(std::string_view section, std::string_view key, Date_Time& variable,
                           Long& seconds, Date_Time* copy, std::string_view line,
                           const Date_Time* default_from) {
    const Date_Time from = default_from ? *default_from : variable;
    // The default text carries seconds, so a time such as 13:30:45 keeps them when its key is
    // missing.
    auto v = Value(section, key, Format_Date_Time(from, "hh:nn:ss"));
    if (!v) return;
    auto t = Time_Of_Day(*v);
    if (!t) return Fail(key, *v);
    const Date_Time on_day = Combine_Date_Time(*t, state_.Task_Date);
    auto gps = Local_Date_To_Seconds(on_day, state_.Time_Zone);
    // Still before the first assignment, so on failure the variable, its copy and its seconds all
    // keep their old, matching values.
    if (!gps) return Fail(key, *v);
    variable = on_day;
    if (copy) *copy = on_day;
    seconds = *gps;
    Show(line, Listed_Time(variable));
}

} // namespace settings_detail

// The padding of the id is part of the name: "ABC" padded to six gives "ABC   .ini".
std::string Comp_Settings_Copy_Path(const Program_State& state) {
    if (!Is_Safe_File_Name(state.Comp_ID)) return "";
    const std::string folder = Resolve(state.Program_Directory, "inifiles");
    return Resolve(folder, state.Comp_ID + ".ini");
}

std::string Choose_Program_Directory(const std::string& executable_dir) {
    // The directory test is needed as well, because access with W_OK also succeeds on a writable
    // plain file.
    if (Is_Directory(executable_dir) && ::access(executable_dir.c_str(), W_OK) == 0)
        return executable_dir;
    const std::string config = User_Config_Directory();
    std::error_code ec;
    // Creates missing parent folders too. With the error_code overload a failure does not throw,
    // and the path is returned either way, so a caller learns of the problem when it tries to use
    // the folder.
    std::filesystem::create_directories(config, ec);
    return config;
}

} // namespace qv
