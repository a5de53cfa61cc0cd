// The simulated receiver is as strict as a real one: the other Garmin tests
// are only as good as the receiver they talk to.
#include "support/garmin_simulator.h"

#include <gtest/gtest.h>

namespace qv::test {
namespace {

std::string Reply(Garmin_Simulator& sim, uint8_t id, std::string_view data, bool bad = false) {
    static int64_t now = 0;
    now += 1000;
    sim.Receive(Sim_Frame(id, data, bad), now);
    return Hex(sim.Take_Due(now + 1000000));
}

std::string Ack(uint8_t id) {
    return Hex(Sim_Frame(6, std::string{static_cast<char>(id), 0}));
}

TEST(GarminSimulator, TakesAnAckOnlyForThePacketOfItsId) {
    Garmin_Simulator sim(Receiver("eTrex"));
    sim.Track_Log = {{99, Sim_D310("LOG")}, {34, Sim_D301({})}};
    const std::string command{6, 0};
    EXPECT_EQ(Reply(sim, 10, command), Ack(10) + " " + Hex(Sim_Frame(27, std::string{2, 0})));
    EXPECT_EQ(Reply(sim, 6, std::string{27, 0}), Hex(Sim_Frame(99, Sim_D310("LOG"))));
    // A track header acknowledged as a track point is not acknowledged.
    EXPECT_EQ(Reply(sim, 6, std::string{34, 0}), "");
    EXPECT_EQ(sim.Host_Errors, std::vector<std::string>{"ACK 22 00 while packet 99 awaits one"});
    EXPECT_EQ(Reply(sim, 6, std::string{99, 0}), Hex(Sim_Frame(34, Sim_D301({}))));
    EXPECT_EQ(sim.Records_Acked, 1);
}

TEST(GarminSimulator, AcknowledgesWhatItDoesNotHandleAndRefusesBrokenFrames) {
    Garmin_Simulator sim(Receiver("GPS 12"));
    EXPECT_EQ(Reply(sim, 10, std::string{99, 0}), Ack(10)); // a command it lacks
    EXPECT_EQ(Reply(sim, 50, "x"), Ack(50));                // a packet it lacks
    EXPECT_EQ(Reply(sim, 10, std::string{6, 0}, true),      // a bad checksum
              Hex(Sim_Frame(21, std::string{10, 0})));
    EXPECT_EQ(sim.Host_Errors.size(), 3u);
    sim.Set_To_Nmea = true;
    EXPECT_EQ(Reply(sim, 254, std::string{0x20}).substr(0, 2), "24"); // "$"
}

TEST(GarminSimulator, SendsEachExtendedProductDataPacketAfterTheAckOfTheOneBefore) {
    Garmin_Simulator sim(Receiver("GPSMAP 60"));
    const Simulated_Receiver& r = Receiver("GPSMAP 60");
    ASSERT_EQ(r.Extended_Product_Data.size(), 2u);
    EXPECT_NE(Reply(sim, 254, std::string{0x20}).find(" 10 FF "), std::string::npos);
    EXPECT_EQ(Reply(sim, 6, std::string{static_cast<char>(255), 0}),
              Hex(Sim_Frame(248, r.Extended_Product_Data[0])));
    EXPECT_EQ(Reply(sim, 6, std::string{static_cast<char>(248), 0}),
              Hex(Sim_Frame(248, r.Extended_Product_Data[1])));
    const std::string array = Reply(sim, 6, std::string{static_cast<char>(248), 0});
    EXPECT_EQ(array.substr(0, 5), "10 FD");
    EXPECT_TRUE(sim.Host_Errors.empty());
}

} // namespace
} // namespace qv::test
