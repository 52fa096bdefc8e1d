#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/VirtualClock.h"
#include "sim/SimulatorSession.h"

namespace {

namespace fs = std::filesystem;

class SimulatorSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("tk570-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string contents(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder;
    VirtualClock clock;
};

TEST_F(SimulatorSessionTest, FirstUseCreatesAFactoryNewGatewayThatSurvivesARestart) {
    const std::string path = (folder / "deep" / "gateway.txt").string();
    {
        SimulatorSession session(clock);
        ASSERT_EQ(session.open(path), "");
        EXPECT_TRUE(fs::exists(path));
        SimGateway& gateway = *session.kit().simInterface(0).gateway();
        EXPECT_EQ(gateway.state(), GatewayState{});
        gateway.state().channels[4] = {true, 0xABCDEF, 0x53, 0xF0};
        gateway.state().eeprom[0x1C00] = 'E';
        ASSERT_EQ(session.save(), "");
    }
    SimulatorSession restarted(clock);
    ASSERT_EQ(restarted.open(path), "");
    const GatewayState& state = restarted.kit().simInterface(0).gateway()->state();
    EXPECT_EQ(state.channels[4], (TransceiverChannel{true, 0xABCDEF, 0x53, 0xF0}));
    EXPECT_EQ(state.eeprom[0x1C00], 'E');
}

TEST_F(SimulatorSessionTest, ADamagedFileIsReportedAndNeverOverwritten) {
    fs::create_directories(folder);
    const fs::path path = folder / "gateway.txt";
    const std::string damaged = "tk570-simulator 1\ninterface 1501 00001A2B\nchannel 1 - 00\n";
    std::ofstream(path, std::ios::binary) << damaged;

    SimulatorSession session(clock);
    const std::string error = session.open(path.string());
    EXPECT_NE(error.find("gateway.txt"), std::string::npos) << error;
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_EQ(session.kit().interfaceCount(), 0u);
    EXPECT_NE(session.save(), "");
    EXPECT_EQ(contents(path), damaged);
}

}  // namespace
