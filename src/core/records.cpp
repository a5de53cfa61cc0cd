/*
 * Writes and reads one comma-separated record at a time. The writer's calls chain, each adding one
 * field to a growing line, and the order of calls is the order of fields. Reading splits a line
 * into text fields that remember whether they were quoted, and conversion to numbers, truth values
 * or dates happens only when a caller asks for it. Malformed truth values and dates come back as
 * nullopt rather than as a guess.
 */
#include "records.h"

#include "date_time.h"
#include "numbers.h"
#include "text.h"

namespace qv {

namespace {

bool Is_Blank_Or_Tab(char c) {
    return c == ' ' || c == '\t';
}

// Reads a fixed-width run of digits; false when any is not a digit.
bool Read_Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
    // A run reaching past the end fails before any character is read, leaving value untouched; a
    // later failure may leave it partly built.
    if (at + count > text.size()) return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

} // namespace

void Record_Writer::Separate() {
    // The comma goes before every field but the first, so a record never ends in one. Each field
    // must pass through here exactly once, which is why methods built on Raw don't call it
    // themselves.
    if (!first_) line_ += ',';
    first_ = false;
}

Record_Writer& Record_Writer::Text(std::string_view s) {
    Separate();
    line_ += '"';
    for (char c : s) {
        // A quote inside is doubled so the string cannot end early and
        // split the record; the reader turns "" back into one quote.
        if (c == '"') line_ += '"';
        line_ += c;
    }
    line_ += '"';
    return *this;
}

Record_Writer& Record_Writer::Number(double v) {
    return Raw(Format_Double(v));
}

Record_Writer& Record_Writer::Single_Number(float v) {
    return Raw(Format_Single(v));
}

Record_Writer& Record_Writer::Whole(int64_t v) {
    return Raw(Format_Long(v));
}

Record_Writer& Record_Writer::Truth(bool v) {
    return Raw(v ? "#TRUE#" : "#FALSE#");
}

Record_Writer& Record_Writer::Date(Date_Time d) {
    Separate();
    line_ += '#';
    line_ += Format_Date_Time(d, "yyyy-mm-dd hh:mm:ss");
    line_ += '#';
    return *this;
}

Record_Writer& Record_Writer::Date_Or_Day(Date_Time d) {
    // Any time other than midnight needs the long form; dropping it would lose the time on reading
    // back.
    if (Seconds_Of_Day(d) != 0) return Date(d);
    Separate();
    line_ += '#';
    line_ += Format_Date_Time(d, "yyyy-mm-dd");
    line_ += '#';
    return *this;
}

Record_Writer& Record_Writer::Raw(std::string_view field) {
    Separate();
    line_ += field;
    return *this;
}

std::string Record_Writer::Line() const {
    // The line end is added to a copy, so the writer can take more fields afterwards. It is never
    // reset: each record needs a new writer.
    return line_ + "\r\n";
}

double Record_Field::Number() const {
    return Leading_Number(Text);
}

std::optional<double> Record_Field::Strict() const {
    return Strict_Number(Text);
}

std::optional<bool> Record_Field::Truth() const {
    // A quoted "#TRUE#" is a string that merely looks like a truth value.
    if (Quoted) return std::nullopt;
    if (Equals_Ignore_Case(Text, "#TRUE#")) return true;
    if (Equals_Ignore_Case(Text, "#FALSE#")) return false;
    return std::nullopt;
}

std::optional<Date_Time> Record_Field::Date() const {
    // #yyyy-mm-dd# or #yyyy-mm-dd hh:mm:ss#
    const std::string_view t = Text;
    // The ten characters of a date plus two # make 12; with a blank and an eight-character time it
    // is 21. The size test comes first, so front() and the fixed positions below are always within
    // the text.
    if (Quoted || (t.size() != 12 && t.size() != 21) || t.front() != '#' || t.back() != '#')
        return std::nullopt;
    Date_Parts parts;
    if (!Read_Digits(t, 1, 4, parts.Year) || t[5] != '-' || !Read_Digits(t, 6, 2, parts.Month) ||
        t[8] != '-' || !Read_Digits(t, 9, 2, parts.Day))
        return std::nullopt;
    if (t.size() == 21 && (t[11] != ' ' || !Read_Digits(t, 12, 2, parts.Hour) || t[14] != ':' ||
                           !Read_Digits(t, 15, 2, parts.Minute) || t[17] != ':' ||
                           !Read_Digits(t, 18, 2, parts.Second)))
        return std::nullopt;
    if (parts.Month < 1 || parts.Month > 12 || parts.Day < 1 || parts.Day > 31 || parts.Hour > 23 ||
        parts.Minute > 59 || parts.Second > 59)
        return std::nullopt;
    Date_Time d =
        Make_Date(parts.Year, parts.Month, parts.Day, parts.Hour, parts.Minute, parts.Second);
    // A day the month does not have (2005-02-30) would come back as another date.
    if (!(Split_Date(d) == parts)) return std::nullopt;
    return d;
}

std::vector<Record_Field> Read_Record(std::string_view line) {
    // Strips any run of CR and LF, so a line holding nothing else counts as empty and gives no
    // fields. A line of blanks still gives one empty field.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    std::vector<Record_Field> fields;
    if (line.empty()) return fields;
    const std::size_t n = line.size();
    std::size_t i = 0;
    for (;;) {
        Record_Field field;
        std::size_t start = i;
        while (i < n && Is_Blank_Or_Tab(line[i]))
            ++i;
        // Blanks before an opening quote are skipped; without a quote the field is read again from
        // start.
        if (i < n && line[i] == '"') {
            field.Quoted = true;
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    // A doubled quote is one character of the string; a single one ends it. So
                    // "a""b",1 gives a"b and then 1. If the closing quote is absent, the string
                    // runs to the end of the line, commas included.
                    if (i + 1 < n && line[i + 1] == '"') {
                        field.Text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.Text += line[i++];
            }
            // Anything between the closing quote and the comma is not part
            // of the string.
            while (i < n && line[i] != ',')
                ++i;
        } else {
            i = start;
            while (i < n && line[i] != ',')
                ++i;
            // Quotes inside a bare field are ordinary characters and don't protect a comma.
            field.Text = Trim(line.substr(start, i - start));
        }
        fields.push_back(std::move(field));
        // A comma always promises another field, even at the end of the line: a, gives "a" and an
        // empty field.
        if (i < n && line[i] == ',') {
            ++i;
            continue;
        }
        break;
    }
    return fields;
}

} // namespace qv
