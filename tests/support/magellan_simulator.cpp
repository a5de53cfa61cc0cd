#include "magellan_simulator.h"

#include <algorithm>

namespace qv::test {

std::string Magellan_Sum(std::string_view body) {
    unsigned x = 0;
    for (char c : body)
        x ^= static_cast<unsigned char>(c);
    static constexpr char hex[] = "0123456789ABCDEF";
    return {hex[(x >> 4) & 0xF], hex[x & 0xF]};
}

std::string Magellan_Sentence(std::string_view body) {
    return "$" + std::string(body) + "*" + Magellan_Sum(body) + "\r\n";
}

void Magellan_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    Host_Bytes += bytes;
    in_ += bytes;
    while (true) {
        const std::size_t end = in_.find("\r\n");
        if (end == std::string::npos) return;
        const std::string line = in_.substr(0, end);
        in_.erase(0, end + 2);
        Transcript.push_back("host " + line);
        Host_Sentences.push_back(line);
        const std::size_t star = line.rfind('*');
        if (line.empty() || line[0] != '$' || star == std::string::npos ||
            star + 3 != line.size()) {
            Host_Errors.push_back("malformed: " + line);
            continue;
        }
        const std::string body = line.substr(1, star - 1);
        if (line.substr(star + 1) != Magellan_Sum(body)) {
            Host_Errors.push_back("bad checksum: " + line);
            continue;
        }
        Host_Sentence(body, now_us + Reply_Delay_Us);
    }
}

void Magellan_Simulator::Host_Sentence(const std::string& body, int64_t at) {
    if (stopped_) return;
    if (!withheld_ && !Withhold_Ack_Of.empty() && body.rfind(Withhold_Ack_Of, 0) == 0) {
        withheld_ = true;
        return;
    }
    if (body.rfind("PMGNCSM,", 0) == 0) {
        if (!awaiting_) {
            // A host with the handshake on answers every sentence of the
            // receiver's, its replies to commands too (as gpsbabel does):
            // taken without a word. One that names nothing it sent is the
            // host's fault.
            if (std::find(sent_sums_.begin(), sent_sums_.end(), body.substr(8)) != sent_sums_.end())
                ++Acks_Outside_Downloads;
            else
                Host_Errors.push_back("acknowledgement of nothing: " + body);
            return;
        }
        const std::string& sent = download_[next_];
        if (body.substr(8) != Magellan_Sum(sent)) {
            // A late second answer to the sentence before is passed over;
            // anything else means it heard something else: again, now.
            if (body.substr(8) != previous_sum_) Send_Data(at, true);
            return;
        }
        previous_sum_ = Magellan_Sum(sent);
        awaiting_ = false;
        ++data_index_;
        // A receiver gone wrong sends its first sentence for ever.
        if (!Endless) ++next_;
        if (next_ < download_.size()) Send_Data(at, false);
        return;
    }
    // Everything else is acknowledged while the handshake is on.
    const std::string ack = Magellan_Sentence("PMGNCSM," + Magellan_Sum(body));
    if (body == "PMGNCMD,VERSION") {
        if (Handshake) Send(ack, at);
        Send(Magellan_Sentence(Version_Body), at);
    } else if (body == "PMGNCMD,HANDON") {
        // Switching the handshake on is itself not acknowledged (the host
        // cannot yet expect it): real receivers, and gpsbabel, work so.
        Handshake = true;
    } else if (body == "PMGNCMD,HANDOFF") {
        Handshake = false;
    } else if (body == "PMGNCMD,TON" || body == "PMGNCMD,TOFF") {
        if (Handshake) Send(ack, at);
    } else if (body == "PMGNCMD,TRACK,2") {
        if (Handshake) Send(ack, at);
        Start_Download(Track, at);
    } else if (body == "PMGNCMD,WAYPOINT") {
        if (Handshake) Send(ack, at);
        Start_Download(Waypoints, at);
    } else if (body.rfind("PMGNWPL,", 0) == 0) {
        Uploaded.push_back(body);
        if (Handshake) Send(ack, at);
    } else {
        Host_Errors.push_back("unknown sentence: " + body);
    }
}

void Magellan_Simulator::Start_Download(const std::vector<std::string>& bodies, int64_t at) {
    download_ = bodies;
    download_.push_back("PMGNCMD,END");
    next_ = 0;
    data_index_ = 0;
    Send_Data(at, false);
}

void Magellan_Simulator::Send_Data(int64_t at, bool repeat) {
    if (Stop_After_Data >= 0 && Data_Sent >= Stop_After_Data) {
        stopped_ = true;
        awaiting_ = false;
        return;
    }
    const std::string& body = download_[next_];
    std::string wire = Magellan_Sentence(body);
    if (data_index_ == Corrupt_Data && (!repeat || Keep_Corrupting))
        wire[1 + body.size() / 2] ^= 0x01; // a bit lost on the line
    ++Data_Sent;
    Send(wire, at);
    if (data_index_ == Send_Twice && !repeat) {
        ++Data_Sent;
        Send(wire, at);
    }
    awaiting_ = Handshake;
    resend_at_ = std::max(at, out_.empty() ? at : out_.back().Due) + Resend_After_Us;
    if (!Handshake) { // without the handshake it just streams
        ++next_;
        ++data_index_;
        if (next_ < download_.size()) Send_Data(at, false);
    }
}

void Magellan_Simulator::Send(const std::string& wire, int64_t at) {
    if (stopped_) return;
    Transcript.push_back("gps " + wire.substr(0, wire.size() - 2));
    if (!out_.empty()) at = std::max(at, out_.back().Due);
    out_.push_back({at, wire});
    // Its own sentences (not its acknowledgements), which a host may answer.
    if (wire.rfind("$PMGNCSM,", 0) != 0) sent_sums_.push_back(wire.substr(wire.size() - 4, 2));
}

std::string Magellan_Simulator::Take_Due(int64_t now_us) {
    if (awaiting_ && !stopped_ && out_.empty() && now_us >= resend_at_) Send_Data(resend_at_, true);
    std::string s;
    while (!out_.empty() && out_.front().Due <= now_us) {
        s += out_.front().Bytes;
        out_.pop_front();
    }
    return s;
}

std::optional<int64_t> Magellan_Simulator::Next_Due() const {
    if (!out_.empty()) return out_.front().Due;
    if (awaiting_ && !stopped_) return resend_at_;
    return std::nullopt;
}

} // namespace qv::test
