#include "igc_text_download.h"

namespace qv {

IGC_Text_Line Read_IGC_Text_Line(pmlr::Link& link, int silent_waits) {
    IGC_Text_Line line;
    std::string& text = line.Text;
    int count = 0;
    while (true) {
        std::optional<uint8_t> b = link.Read_Serial_Byte();
        for (int wait = 1; !b && count == 0 && wait < silent_waits; ++wait)
            b = link.Read_Serial_Byte();
        if (!b) {
            line.Status = count == 0 ? IGC_Line_Status::Silent : IGC_Line_Status::Cut;
            return line;
        }
        ++count;
        if (*b == '\r') {
            const std::optional<uint8_t> next = link.Read_Serial_Byte();
            if (!next) {
                line.Status = IGC_Line_Status::Cut;
                return line;
            }
            ++count;
            if (*next == '\n') {
                line.Status = IGC_Line_Status::Line;
                return line;
            }
            text += '\r';
            text += static_cast<char>(*next);
        } else {
            text += static_cast<char>(*b);
        }
        if (count >= IGC_Line_Limit) {
            line.Status = IGC_Line_Status::Too_Long;
            return line;
        }
    }
}

IGC_Track_Builder::Kind IGC_Track_Builder::Add_Line(std::string_view line, std::string& track) {
    if (line.empty()) return Kind::Other;
    switch (line[0]) {
    case 'A':
        if (segments_ == Segments::At_A_Record) {
            // A new flight: its fixes start a segment and keep the last
            // date, but not the last flight's passage of midnight.
            new_segment_ = 1;
            clock_.Set_Date(date_offset_);
        }
        return Kind::Other;
    case 'H': {
        Long offset = 0;
        const IGC_Date_Line date = Parse_IGC_HFDTE(line, offset);
        if (date == IGC_Date_Line::Not_A_Date) return Kind::Other;
        if (segments_ == Segments::At_Date) new_segment_ = 1;
        if (date == IGC_Date_Line::Bad_Date) return Kind::Bad_Date;
        date_offset_ = offset;
        clock_.Set_Date(offset);
        return Kind::Date;
    }
    case 'B':
        if (!Parse_IGC_B_Record(line, b_)) return Kind::Broken_Fix;
        last_.Lat = b_.Latitude;
        last_.Lon = b_.Longitude;
        last_.Fix_Time = clock_.Fix_Time(b_.Seconds_Of_Day);
        last_.New_Segment = new_segment_;
        // Fix by fix, as every reader of IGC text takes it: a recorder
        // without a pressure sensor, or one whose sensor gave up, writes 0
        // there and its GNSS altitude is the height.
        last_.Altitude = IGC_Fix_Altitude(b_);
        new_segment_ = 0;
        Append_Track_Line(track, last_);
        ++fixes_;
        return Kind::Fix;
    default:
        return Kind::Other;
    }
}

} // namespace qv
