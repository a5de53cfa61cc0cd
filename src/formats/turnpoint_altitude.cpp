/*
 * Rewrites the turnpoint file so that each numbered id also carries the altitude.
 * Add_Altitude_To_Ids drives it: it reads the file once, stops if Ids_Carry_Altitudes finds
 * nothing to change, asks the operator, writes the backup and only then replaces the source.
 * Altitude_Id makes the new id and also serves the check for an earlier rewrite, so the two cannot
 * drift apart. The backup and the new file come from the same bytes in memory.
 */
#include "turnpoint_altitude.h"

#include "core/files.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/records.h"
#include "core/text.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>

namespace qv {

namespace {

bool Is_Digit(char c) {
    // The cast matters because isdigit is undefined for negative values, which accented characters
    // can be where char is signed.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The number of the id: the digit in the second place when the third is
// "_", otherwise the whole number that characters 2 and 3 form (blanks
// around its digits allowed).
std::optional<int> Id_Number(std::string_view id) {
    // "T1_" gives 1 here; "T01" and "T 1" give 1 by the path below. Characters after the third are
    // ignored, so "T01123" also gives 1, which lets a rewritten id be recognised.
    if (id.size() >= 3 && id[2] == '_') {
        if (!Is_Digit(id[1])) return std::nullopt;
        return id[1] - '0';
    }
    // The start is held to the id's length because substr throws when it begins past the end; an
    // empty id then gives no number.
    const std::string digits = Trim(id.substr(std::min<std::size_t>(1, id.size()), 2));
    if (digits.empty()) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        if (!Is_Digit(c)) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Pads with zeros but never cuts: 7 at three digits is "007", and 1234 stays "1234".
std::string At_Least(int value, std::size_t digits) {
    std::string text = Format_Long(value);
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return text;
}

// The file's bytes as they are (a byte-order mark included).
std::optional<std::string> Read_Bytes(const std::string& path) {
    // Binary mode keeps line ends and any byte-order mark unchanged, so the backup is an exact
    // copy.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Upper case of Latin-1 text: the ASCII letters and the accented ones
// (a turnpoint described "Küchboden" becomes "KÜCHBODEN").
std::string Latin1_Upper(std::string_view text) {
    std::string out = Upper(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // In this range upper case lies 0x20 lower: "ü" 0xFC becomes "Ü" 0xDC. 0xF7 is the
        // division sign, not a letter, and 0xDF and 0xFF fall outside because Latin-1 has no
        // capital for them.
        if (u >= 0xE0 && u <= 0xFE && u != 0xF7) c = static_cast<char>(u - 0x20);
    }
    return out;
}

} // namespace

std::string Altitude_Id(std::string_view id, Integer altitude) {
    const std::optional<int> number = Id_Number(id);
    if (altitude < 0 || !number || id.empty()) return std::string(id);
    // Integer division drops the last digit: 1234 / 10 is 123. From 10000 m up the altitude part
    // takes four digits.
    return std::string(1, id[0]) + At_Least(*number, 2) + At_Least(altitude / 10, 3);
}

std::string Altitude_Backup_Path(const Program_State& state) {
    // The first backup holds the ids as they were before any rewrite; a
    // later run backs up under the next free number instead of over it.
    std::string path = Resolve(state.Comp_Directory, "AddAltiOld.csv");
    // The answer depends on the files present, so once a backup is written the next call names a
    // different path.
    for (int n = 1; Is_File(path); ++n)
        path = Resolve(state.Comp_Directory, "AddAltiOld" + Format_Long(n) + ".csv");
    return path;
}

namespace {

// The file's text without a byte-order mark.
std::string_view Without_Bom(const std::string& bytes) {
    // The view points into bytes, which must outlive it.
    return std::string_view(bytes).substr(bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0);
}

struct Turnpoint_Line {
    std::string Id, Comment;
    double Lat = 0.0, Lon = 0.0;
    Integer Altitude = 0;
};

std::optional<Turnpoint_Line> Read_Turnpoint_Line(const std::string& line) {
    const std::vector<Record_Field> f = Read_Record(line);
    // Exactly five fields are required: id, latitude, longitude, altitude and comment. An altitude
    // that To_Integer cannot give as a 16-bit number rejects the line too.
    if (f.size() != 5) return std::nullopt;
    const std::optional<double> lat = f[1].Strict(), lon = f[2].Strict(), alt = f[3].Strict();
    const std::optional<int16_t> rounded = alt ? To_Integer(*alt) : std::nullopt;
    if (!lat || !lon || !rounded) return std::nullopt;
    return Turnpoint_Line{f[0].Text, f[4].Text, *lat, *lon, *rounded};
}

// True when no id of the file would change: every id already carries its
// altitude (the file was rewritten before).
bool Ids_Carry_Altitudes(std::string_view text) {
    // Stays false when no line has both a usable number and an altitude of 0 or more, so a file
    // with nothing to judge still leads to the question.
    bool numbered = false;
    for (const std::string& line : Split_Lines(text)) {
        if (Trim(line).empty()) continue;
        const std::optional<Turnpoint_Line> tp = Read_Turnpoint_Line(line);
        if (!tp || tp->Altitude < 0 || !Id_Number(tp->Id)) continue;
        // Compared without regard to case, because Altitude_Id keeps the case of the first letter
        // while the rewrite writes upper case.
        if (Upper(Altitude_Id(tp->Id, tp->Altitude)) != Upper(tp->Id)) return false;
        numbered = true;
    }
    return numbered;
}

} // namespace

Altitude_Rewrite_Result Add_Altitude_To_Ids(const Program_State& state, Prompter& prompter,
                                            Message_List& list) {
    Altitude_Rewrite_Result result;
    const std::string& source = state.Turnpoint_File;
    const std::optional<std::string> bytes = Read_Bytes(source);
    // An unreadable file passes this test and is reported after the operator's answer.
    if (bytes && Ids_Carry_Altitudes(Without_Bom(*bytes))) {
        const std::string said =
            " The ids in " + source + " already carry their altitudes: nothing was changed";
        list.Add(said);
        prompter.Message_Box(said, Buttons::OK, "AddAltitude");
        return result;
    }
    const std::string backup = Altitude_Backup_Path(state);
    const Answer answer = prompter.Message_Box("This will modify \r\n" + source +
                                                   "\r\n and create a backup file called " +
                                                   backup + "\r\n Carry on ?",
                                               Buttons::Yes_No, "AddAltitude");
    if (answer != Answer::Yes) return result;
    result.Asked = true;

    if (!bytes) {
        prompter.Message_Box(" Could not read " + source + ": nothing was changed", Buttons::OK,
                             "AddAltitude");
        return result;
    }
    // The backup must be on disk before the source is touched; if it fails, the source has not
    // been opened for writing.
    if (!Write_File_Atomic(backup, *bytes)) {
        prompter.Message_Box(" Could not write the backup " + backup + ": " + source +
                                 " is left as it was",
                             Buttons::OK, "AddAltitude");
        return result;
    }

    std::string out;
    Long number = 0;
    // Splitting the text without its mark keeps the mark out of the first id, and the new file is
    // written without one. Blank lines are dropped but still counted, so the line numbers listed
    // match the source.
    for (const std::string& line : Split_Lines(Without_Bom(*bytes))) {
        ++number;
        if (Trim(line).empty()) continue;
        const std::optional<Turnpoint_Line> tp = Read_Turnpoint_Line(line);
        if (!tp) {
            list.Add(" Line " + Format_Long(number) + " is not a turnpoint and is kept as it is");
            out += line;
            out += "\r\n";
            continue;
        }
        const std::string id = Altitude_Id(tp->Id, tp->Altitude);
        list.Add(id);
        Record_Writer w;
        w.Text(Latin1_Upper(id))
            .Number(tp->Lat)
            .Number(tp->Lon)
            .Whole(tp->Altitude)
            .Text(Latin1_Upper(tp->Comment));
        out += w.Line();
        // Counts records prepared, before the file is saved; Rewritten, not this count, tells
        // whether they reached the disk.
        ++result.Records;
    }
    if (!Write_File_Atomic(source, out)) {
        prompter.Message_Box(" Could not write " + source + ": it is left as it was; the copy " +
                                 backup + " holds the same",
                             Buttons::OK, "AddAltitude");
        return result;
    }
    result.Rewritten = true;
    return result;
}

} // namespace qv
