#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device/I2cLink.h"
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

struct SecondOpener {
    const char* what;
    std::string path;  // how the second program names the file, below the folder
};

// A second program on the same file is refused before it reads or writes anything, whatever
// name it uses for the file; the first one goes on saving, and after it ends the file is free.
TEST_F(SimulatorSessionTest, ASecondSessionOnTheSameFileIsRefused) {
    const SecondOpener openers[] = {
        {"the same path", "gateway.txt"},
        {"another spelling", "./sub/../gateway.txt"},
#ifndef _WIN32  // Windows makes symbolic links only with a privilege
        {"a symbolic link", "link.txt"},
#endif
    };
    for (const SecondOpener& opener : openers) {
        SCOPED_TRACE(opener.what);
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
#ifndef _WIN32
        fs::create_symlink("gateway.txt", folder / "link.txt");
#endif
        const fs::path path = folder / "gateway.txt";
        const std::string secondPath = (folder / opener.path).string();
        {
            SimulatorSession first(clock);
            ASSERT_EQ(first.open(path.string()), "");
            first.kit().simInterface(0).gateway()->state().eeprom[0x40] = 'A';
            ASSERT_EQ(first.save(), "");
            const std::string saved = contents(path);

            SimulatorSession second(clock);
            EXPECT_EQ(second.open(secondPath),
                      "the simulated gateway " + secondPath + " is in use by another program");
            EXPECT_EQ(second.kit().interfaceCount(), 0u);
            EXPECT_NE(second.save(), "");
            EXPECT_EQ(contents(path), saved);
#ifndef _WIN32
            EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
#endif

            first.kit().simInterface(0).gateway()->state().eeprom[0x40] = 'B';
            EXPECT_EQ(first.save(), "");
        }
        SimulatorSession later(clock);
        ASSERT_EQ(later.open(secondPath), "");
        EXPECT_EQ(later.kit().simInterface(0).gateway()->state().eeprom[0x40], 'B');
    }
}

using SimulatorSessionDeathTest = SimulatorSessionTest;

// A program that dies holding the file leaves its lock file behind but no lock.
TEST_F(SimulatorSessionDeathTest, AProgramThatDiedLeavesTheFileFree) {
    const std::string path = (folder / "gateway.txt").string();
    EXPECT_EXIT(
        {
            SimulatorSession session(clock);
            std::_Exit(session.open(path).empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ASSERT_TRUE(fs::exists(path));

    SimulatorSession session(clock);
    EXPECT_EQ(session.open(path), "");
}

// The user hears of a failed save once, not after every command, and again after a save worked.
TEST_F(SimulatorSessionTest, SaveAfterCommandReportsAFailureOnceUntilASaveWorks) {
    const fs::path path = folder / "gateway.txt";
    SimulatorSession session(clock);
    ASSERT_EQ(session.open(path.string()), "");
    // A folder with content in the file's place: the new file cannot be renamed over it.
    const auto breakFile = [&] {
        fs::remove(path);
        fs::create_directories(path / "inside");
    };
    const auto repairFile = [&] { fs::remove_all(path); };

    breakFile();
    const std::string error = session.saveAfterCommand();
    EXPECT_EQ(error.rfind("cannot save " + path.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(session.saveAfterCommand(), "");
    EXPECT_EQ(session.saveAfterCommand(), "");
    EXPECT_NE(session.save(), "");  // the save at the end reports every failure

    repairFile();
    session.kit().simInterface(0).gateway()->state().eeprom[7] = 'S';
    EXPECT_EQ(session.saveAfterCommand(), "");
    EXPECT_NE(contents(path).find("eeprom 0000 FF FF FF FF FF FF FF 53"), std::string::npos);

    breakFile();
    EXPECT_EQ(session.saveAfterCommand(), error);
}

}  // namespace

// A running session's report log keeps the newest entries only; a bare interface keeps them all.
TEST_F(SimulatorSessionTest, TheReportLogOfASessionStaysBounded) {
    SimulatorSession session(clock);
    ASSERT_EQ(session.open((folder / "gateway.txt").string()), "");
    SimulatedIowKit& kit = session.kit();
    I2cLink link(kit, clock);
    link.setHandle(kit.openAll());
    link.setI2cMode(1);
    const std::size_t probes = SimulatorSession::LogLimit * 2;
    for (std::size_t i = 0; i < probes; ++i) {
        EXPECT_EQ(link.probeI2cAddress(0xA0), I2cResult::Success);
    }
    const std::vector<ReportLogEntry>& log = kit.simInterface(0).log();
    EXPECT_GE(log.size(), SimulatorSession::LogLimit);
    EXPECT_LT(log.size(), 2 * SimulatorSession::LogLimit);
    EXPECT_EQ(log.back().timeMs, clock.nowMs());  // the newest entry is kept

    SimulatedIowKit bare(clock);
    bare.addInterface(0x1501, "00000001", GatewayState{});
    I2cLink bareLink(bare, clock);
    bareLink.setHandle(bare.openAll());
    for (std::size_t i = 0; i < probes; ++i) {
        ignoreResult(bareLink.probeI2cAddress(0xA0), "no I2C mode set: only the log's length is judged");
    }
    EXPECT_EQ(bare.simInterface(0).log().size(), 2 * probes);  // request and answer each
}
