#include "garmin_simulator.h"

#include <stdexcept>

namespace qv::test {

namespace {
constexpr char D = 0x10;
constexpr char E = 0x03;
} // namespace

const std::vector<Simulated_Receiver>& Receiver_Table() {
    static const std::vector<Simulated_Receiver> table = {
        {"GPS 12", 77, 350, "GPS 12 Software Version 3.50", {}},
        {"eTrex",
         130,
         215,
         "eTrex Software Version 2.15",
         {{'P', 0},
          {'L', 1},
          {'A', 10},
          {'D', 10},
          {'A', 100},
          {'D', 108},
          {'A', 200},
          {'D', 201},
          {'D', 108},
          {'A', 301},
          {'D', 310},
          {'D', 301},
          {'A', 400},
          {'D', 108}}},
        {"GPS 12 XL v4",
         96,
         401,
         "GPS 12 XL Software Version 4.01",
         {{'P', 0}, {'L', 1}, {'A', 100}, {'D', 103}, {'A', 300}, {'D', 300}}},
        {"Mystery", 999, 120, "Mystery GPS 1.20", {{'A', 100}, {'D', 109}, {'A', 300}, {'D', 300}}},
    };
    return table;
}

const Simulated_Receiver& Receiver(const std::string& name) {
    for (const auto& r : Receiver_Table())
        if (r.Name == name) return r;
    throw std::invalid_argument("no simulated receiver " + name);
}

std::string Sim_Frame(uint8_t id, std::string_view data, bool bad_checksum) {
    std::string f{D, static_cast<char>(id)};
    int sum = id + static_cast<int>(data.size());
    auto put = [&f](char c) {
        f += c;
        if (c == D) f += c;
    };
    put(static_cast<char>(data.size()));
    for (char c : data) {
        sum += static_cast<uint8_t>(c);
        put(c);
    }
    put(static_cast<char>((-sum + (bad_checksum ? 1 : 0)) & 0xFF));
    f += D;
    f += E;
    return f;
}

std::string Hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string s;
    for (char c : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[(static_cast<uint8_t>(c) >> 4) & 0xF];
        s += digits[static_cast<uint8_t>(c) & 0xF];
    }
    return s;
}

Garmin_Simulator::Garmin_Simulator(Simulated_Receiver receiver) : receiver_(std::move(receiver)) {}

void Garmin_Simulator::Inject(Fault fault, int packet) {
    faults_.emplace_back(fault, packet);
}

void Garmin_Simulator::Receive(std::string_view bytes, int64_t now_us) {
    Host_Bytes += bytes;
    in_ += bytes;
    in_time_ = now_us;
    Parse();
}

// Frames out of the host's bytes: 00 fill between frames is allowed.
void Garmin_Simulator::Parse() {
    while (!in_.empty()) {
        if (in_[0] == '\0') {
            in_.erase(0, 1);
            continue;
        }
        if (in_[0] != D) {
            Host_Errors.push_back("byte outside a frame: " + Hex(in_.substr(0, 1)));
            in_.erase(0, 1);
            continue;
        }
        // Unstuff up to the DLE ETX that ends the frame.
        std::string body;
        size_t i = 2;
        bool complete = false, bad = false;
        if (in_.size() < 2) return;
        while (i < in_.size()) {
            if (in_[i] != D) {
                body += in_[i++];
                continue;
            }
            if (i + 1 >= in_.size()) break;
            if (in_[i + 1] == D) {
                body += D;
                i += 2;
            } else if (in_[i + 1] == E) {
                i += 2;
                complete = true;
                break;
            } else {
                bad = true;
                i += 1;
                break;
            }
        }
        if (!complete && !bad) return; // wait for the rest
        const std::string wire = in_.substr(0, i);
        in_.erase(0, i);
        Transcript.push_back("host " + Hex(wire));
        const uint8_t id = static_cast<uint8_t>(wire[1]);
        if (bad || body.size() < 2 || static_cast<uint8_t>(body[0]) != body.size() - 2) {
            Host_Errors.push_back("malformed frame: " + Hex(wire));
            continue;
        }
        int sum = id;
        for (char c : body)
            sum += static_cast<uint8_t>(c);
        if ((sum & 0xFF) != 0) {
            Host_Errors.push_back("bad checksum: " + Hex(wire));
            continue;
        }
        Host_Frame(id, body.substr(1, body.size() - 2));
    }
}

void Garmin_Simulator::Host_Frame(uint8_t id, const std::string& data) {
    const int64_t at = in_time_ + Reply_Delay_Us;
    switch (id) {
    case 254: { // product request: ACK it, then the product data
        Send(6, std::string{static_cast<char>(254), 0}, at);
        std::string pd;
        for (int16_t v : {receiver_.Product_Id, receiver_.Software_Version}) {
            pd += static_cast<char>(v & 0xFF);
            pd += static_cast<char>((v >> 8) & 0xFF);
        }
        pd += receiver_.Description;
        pd += '\0';
        Send(255, pd, at);
        break;
    }
    case 6: // the host's ACK of the product data: the protocol array follows
        if (!data.empty() && static_cast<uint8_t>(data[0]) == 255 && !receiver_.Protocols.empty()) {
            std::string pa;
            for (const auto& [tag, n] : receiver_.Protocols) {
                pa += tag;
                pa += static_cast<char>(n & 0xFF);
                pa += static_cast<char>(n >> 8);
            }
            Send(253, pa, at);
        }
        break;
    case 21: // NAK: the last data packet again
        if (last_.first != 0) Send(last_.first, last_.second, at);
        break;
    default:
        Host_Errors.push_back("unexpected packet id " + std::to_string(id));
        break;
    }
}

void Garmin_Simulator::Send(uint8_t id, const std::string& data, int64_t at_us) {
    if (Stop_After >= 0 && Packets_Sent >= Stop_After) return;
    const int n = Packets_Sent++;
    const bool repeat = id != 6 && last_.first == id && last_.second == data;
    if (id != 6) last_ = {id, data};
    bool bad_checksum = false;
    std::string wire;
    for (const auto& [fault, packet] : faults_)
        if (packet == n && !repeat && fault == Fault::Corrupt_Checksum) bad_checksum = true;
    wire = Sim_Frame(id, data, bad_checksum);
    for (const auto& [fault, packet] : faults_) {
        if (packet != n || repeat) continue;
        if (fault == Fault::Drop_Byte) wire.erase(wire.size() / 2, 1);
        if (fault == Fault::Double_DLE) wire.insert(wire.size() - 2, 1, D);
    }
    Transcript.push_back("gps " + Hex(wire));
    if (!out_.empty()) at_us = std::max(at_us, out_.back().Due);
    out_.push_back({at_us, wire});
}

std::string Garmin_Simulator::Take_Due(int64_t now_us) {
    std::string s;
    while (!out_.empty() && out_.front().Due <= now_us) {
        s += out_.front().Bytes;
        out_.pop_front();
    }
    return s;
}

std::optional<int64_t> Garmin_Simulator::Next_Due() const {
    if (out_.empty()) return std::nullopt;
    return out_.front().Due;
}

} // namespace qv::test
