// The comma-separated record convention of the system's own files:
// fields separated by commas, strings in double quotes (fixed-length
// strings keep their trailing blanks, a quote inside is doubled), numbers
// with a point, truth values #TRUE# / #FALSE#, dates #yyyy-mm-dd hh:mm:ss#,
// one record per line ending in CR LF.
#pragma once

#include "types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Record_Writer {
  public:
    Record_Writer& Text(std::string_view s);    // quoted
    Record_Writer& Number(double v);            // Format_Double
    Record_Writer& Single_Number(float v);      // Format_Single
    Record_Writer& Whole(int64_t v);            // Format_Long
    Record_Writer& Truth(bool v);               // #TRUE# / #FALSE#
    Record_Writer& Date(Date_Time d);           // #yyyy-mm-dd hh:mm:ss#
    // #yyyy-mm-dd hh:mm:ss#, or #yyyy-mm-dd# when the time is midnight, as
    // the result files and the problem log write their dates.
    Record_Writer& Date_Or_Day(Date_Time d);
    Record_Writer& Raw(std::string_view field); // as given, unquoted
    // The record with its CR LF.
    std::string Line() const;

  private:
    std::string line_;
    bool first_ = true;
    void Separate();
};

// One field as read back. Quoted tells a string from a bare field.
struct Record_Field {
    std::string Text; // the string without quotes, or the bare field trimmed
    bool Quoted = false;

    double Number() const;                 // leading number, 0 when none
    std::optional<double> Strict() const;  // the whole field a number
    std::optional<bool> Truth() const;     // #TRUE# / #FALSE#
    std::optional<Date_Time> Date() const; // #yyyy-mm-dd hh:mm:ss# or #yyyy-mm-dd#
};

// Splits one line (CR LF or LF already removed or not) into its fields.
// Commas inside quotes belong to the string; "" inside quotes is one quote;
// blanks outside the quotes are dropped. An empty line has no fields.
// Truth values and dates are only read from bare (unquoted) fields.
std::vector<Record_Field> Read_Record(std::string_view line);

} // namespace qv
