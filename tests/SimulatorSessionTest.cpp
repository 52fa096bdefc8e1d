#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FaultingIowKit.h"
#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/Transceiver.h"
#include "device/VirtualClock.h"
#include "sim/GatewayStateFile.h"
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

#ifndef _WIN32  // fork, kill and file-size limits are POSIX's
// A program writing four EEPROM pieces ("A" x 32 at 0100, "B" at 0120, "C" at 0140, "D" at
// 0160) through a session, killed by SIGKILL right after its request report `killAfter` went
// out, before its answer was read; 0 never kills it.
struct PieceWriter {
    static constexpr char Letters[] = "ABCD";

    static void writeAndDie(const std::string& path, std::uint16_t productId, std::size_t killAfter) {
        VirtualClock clock;
        SimulatorSession session(clock);
        if (!session.open(path).empty()) {
            std::_Exit(2);
        }
        session.kit().simInterface(0).setProductId(productId);
        struct KillingKit : FaultingIowKit {
            using FaultingIowKit::FaultingIowKit;
            std::size_t writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                                    std::size_t length) override {
                const std::size_t written = FaultingIowKit::writeReport(handle, pipe, buffer, length);
                if (killAfter != 0 && requests() == killAfter) {
                    ::kill(::getpid(), SIGKILL);
                }
                return written;
            }
            std::size_t killAfter = 0;
        } kit(session.kit());
        I2cLink link(kit, clock);
        link.setHandle(kit.openAll());
        link.setI2cMode(1);
        kit.killAfter = killAfter == 0 ? 0 : kit.requests() + killAfter;
        Eeprom eeprom(link);
        for (int piece = 0; piece < 4; ++piece) {
            const ByteText data(32, static_cast<char16_t>(Letters[piece]));
            const auto low = static_cast<std::uint8_t>(0x20 * piece);
            const DeviceResult written = productId == 0x1503
                                             ? eeprom.writeEepromBytesWide(0x01, low, nullptr, data)
                                             : eeprom.writeEepromBytes(0x01, low, nullptr, data);
            if (written.code != I2cResult::Success) {
                std::_Exit(3);
            }
            clock.spendMs(10);  // the write cycle
        }
        std::_Exit(0);  // without the save at the end
    }
};

struct KillCase {
    std::uint16_t productId;
    std::size_t killAfter;  // request reports of the writes
    int piecesKept;
};

// A program killed at any report keeps on the simulated gateway exactly the pieces whose write
// transaction ended (the EEPROM stores a page at the stop condition), as a power cut would: an
// 8-byte interface carries a piece in six reports (the last with the stop), a 64-byte one in one.
// The next session takes the write log into the state file and starts the log afresh.
TEST_F(SimulatorSessionDeathTest, AKilledProgramLeavesThePiecesWhoseWritesEnded) {
    const KillCase cases[] = {
        {0x1501, 1, 0},  {0x1501, 5, 0},  {0x1501, 6, 1}, {0x1501, 7, 1}, {0x1501, 17, 2},
        {0x1501, 18, 3}, {0x1501, 24, 4}, {0x1503, 1, 1}, {0x1503, 3, 3},
    };
    const std::string path = (folder / "gateway.txt").string();
    for (const KillCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.productId << std::dec << " killed after request " << c.killAfter);
        fs::remove_all(folder);
        EXPECT_EXIT(PieceWriter::writeAndDie(path, c.productId, c.killAfter),
                    ::testing::KilledBySignal(SIGKILL), "");
        {
            SimulatorSession session(clock);
            ASSERT_EQ(session.open(path), "");
            const GatewayState& state = session.kit().simInterface(0).gateway()->state();
            for (int piece = 0; piece < 4; ++piece) {
                const std::uint8_t expected = piece < c.piecesKept ? PieceWriter::Letters[piece] : 0xFF;
                for (int i = 0; i < 32; ++i) {
                    ASSERT_EQ(state.eeprom[static_cast<std::size_t>(0x0100 + 0x20 * piece + i)], expected)
                        << "piece " << piece << " byte " << i;
                }
            }
            EXPECT_EQ(state.eeprom[0x00FF], 0xFF);
            EXPECT_EQ(state.eeprom[0x0180], 0xFF);
        }
        // Taken in: the state file holds the pieces itself, the log nothing more.
        SimulatorState saved;
        ASSERT_TRUE(GatewayStateFile::load(path, saved).ok);
        EXPECT_EQ(saved.gateway.eeprom[0x0100], c.piecesKept > 0 ? 'A' : 0xFF);
        EXPECT_EQ(contents(path + ".writes"), GatewayStateFile::writesHeader());
    }
    // A state file removed for a factory-new gateway takes the old gateway's log with it.
    EXPECT_EXIT(PieceWriter::writeAndDie(path, 0x1501, 12), ::testing::KilledBySignal(SIGKILL), "");
    fs::remove(path);
    SimulatorSession session(clock);
    ASSERT_EQ(session.open(path), "");
    EXPECT_EQ(session.kit().simInterface(0).gateway()->state(), GatewayState{});
}

// A write the log cannot keep (here the disk is full: a file size limit) is not acknowledged:
// killed then, the gateway would come back without it (the line cut short is left out). The
// next save keeps it after all and tells what went wrong.
TEST_F(SimulatorSessionDeathTest, AWriteTheLogCannotKeepIsNotAcknowledged) {
    const std::string path = (folder / "gateway.txt").string();
    const auto writeOnAFullDisk = [&] {
        SimulatorSession session(clock);
        if (!session.open(path).empty()) {
            std::_Exit(2);
        }
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit unlimited = limit;
        limit.rlim_cur = static_cast<rlim_t>(fs::file_size(path + ".writes") + 40);
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, SIG_IGN);
        I2cLink link(session.kit(), clock);
        link.setHandle(session.kit().openAll());
        link.setI2cMode(1);
        Eeprom eeprom(link);
        const DeviceResult written = eeprom.writeEepromBytes(0x01, 0x00, nullptr, ByteText(32, u'A'));
        ::setrlimit(RLIMIT_FSIZE, &unlimited);
        SimulatorState afterACut;
        const bool lost = GatewayStateFile::load(path, afterACut).ok &&
                          GatewayWriteLog::fold(path + ".writes", afterACut).empty() &&
                          afterACut.gateway == GatewayState{};
        std::fprintf(stderr, "%s\n", session.save().c_str());
        std::_Exit(written.code != I2cResult::Success && lost ? 0 : 1);
    };
    EXPECT_EXIT(writeOnAFullDisk(), ::testing::ExitedWithCode(0),
                "cannot write .*gateway.txt.writes: File too large \\(the write was not acknowledged\\)");
    SimulatorSession session(clock);
    ASSERT_EQ(session.open(path), "");
    EXPECT_EQ(session.kit().simInterface(0).gateway()->state().eeprom[0x0100], 'A');
}
#endif

// A transmitter learned over the radio is kept at once, as the module keeps it, and so are the
// channel's custom bytes written over the bus.
TEST_F(SimulatorSessionTest, ALearnedTransmitterIsKeptAtOnce) {
    const std::string path = (folder / "gateway.txt").string();
    SimulatorSession session(clock);
    ASSERT_EQ(session.open(path), "");
    I2cLink link(session.kit(), clock);
    link.setHandle(session.kit().openAll());
    link.setI2cMode(1);
    Transceiver transceiver(link);
    ASSERT_EQ(transceiver.startLearning(4), I2cResult::Success);
    session.kit().pressKey(0x00C0FFEE, 0);
    ASSERT_EQ(transceiver.writeKeyBytes(4, {0x53, 0xF0}), I2cResult::Success);

    SimulatorState kept;
    ASSERT_TRUE(GatewayStateFile::load(path, kept).ok);
    EXPECT_EQ(kept.gateway.channels[4], TransceiverChannel{});  // the state file waits for the save
    ASSERT_EQ(GatewayWriteLog::fold(path + ".writes", kept), "");
    EXPECT_EQ(kept.gateway.channels[4], (TransceiverChannel{true, 0x00C0FFEE, 0x53, 0xF0}));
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
