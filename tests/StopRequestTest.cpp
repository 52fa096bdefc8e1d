#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CoreFixture.h"
#include "FaultingIowKit.h"
#include "config/ConfigurationWriter.h"
#include "device/StopRequest.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelNamesBlock.h"

namespace {

GatewayState namedGateway() {
    GatewayState state = configuredGateway();
    learnChannel(state, 1, 0x10, 0x00);
    learnChannel(state, 3, 0x44, 0x66);
    putText(state, 0x0000, QStringLiteral("1;Flur;Auf;Ab;;\\2;;;;;\\3;Bad;;;;\\END"));
    return state;
}

// One run of the command line's program on the simulated gateway, with the stop request its
// signal handlers set.
struct Program {
    Program(SimulatedIowKit& kit, VirtualClock& clock, const QString& folder)
        : faulting(kit), session(faulting, clock, user, log, texts, Language::GermanId) {
        session.setSettingsFolder(folder);
        session.link().i2c().setStopRequest(&stop);
    }
    StopRequest stop;
    FaultingIowKit faulting;
    ScriptedUserPort user;
    LogFile log;
    TextCatalog texts{QStringLiteral(TK570_LANGUAGE_DIR)};
    GatewaySession session;
};

// Ctrl+C at any report of a transfer: the transaction under way ends, nothing more is written
// but the radio module's resting mode, and the gateway holds what it held, what was meant, or
// a mix that the kept journal completes at the next connect.
class StopDuringTransfer : public ::testing::TestWithParam<std::uint16_t> {
protected:
    StopDuringTransfer() { kit.addInterface(GetParam(), "00001A2B", namedGateway()); }
    GatewayState& gateway() { return kit.simInterface(0).gateway()->state(); }

    // Renames channel 1 and gives channel 3 new key codes; the stop comes before request
    // report `position` of the transfer (0: never). Gives the reports the transfer sent.
    std::size_t transfer(int position) {
        Program program(kit, clock, folder.path());
        ConnectionFlow(program.session).connectGateway();
        program.session.model().channels[0].transmitterName = QStringLiteral("Flur im Erdgeschoss");
        program.session.model().channels[2].keyCodes = {2, 3, 0, 0};
        intended = buildChannelNamesText(program.session.model().channels);
        const std::size_t before = program.faulting.requests();
        std::size_t stoppedAt = 0;
        if (position > 0) {
            program.faulting.atRequest(position, [&] {
                program.stop.request(2);
                stoppedAt = program.faulting.requests();
            });
        }
        ConfigurationWriter(program.session).transferConfigurationCommand();
        if (stoppedAt > 0) {
            // The step under way (at most a 32-byte piece in six reports, or a channel's
            // select and two key bytes) and the resting mode go out; nothing else.
            EXPECT_LE(program.faulting.requests() - stoppedAt, 7U) << "stopped before report " << position;
        }
        EXPECT_EQ(kit.simInterface(0).gateway()->transceiver().mode(), 2)
            << "stopped before report " << position;
        ConnectionFlow(program.session).leave();
        return program.faulting.requests() - before;
    }

    bool holdsIntended() {
        return textAt(gateway(), 0, static_cast<int>(intended.size())) == intended &&
               gateway().channels[2].customByte1 == 0x32;
    }

    VirtualClock clock;
    SimulatedIowKit kit{clock};
    QTemporaryDir folder;
    QString intended;
};

TEST_P(StopDuringTransfer, EndsAtTheNextSafePointAndTheNextConnectCompletesWhatWasCut) {
    const std::size_t whole = transfer(0);
    EXPECT_TRUE(holdsIntended());
    ASSERT_GT(whole, 20U);
    for (int position = 1; position <= static_cast<int>(whole); ++position) {
        kit.simInterface(0).gateway()->state() = namedGateway();
        const GatewayState original = gateway();
        transfer(position);
        const std::optional<JournaledTransfer> kept = WriteJournal(folder.path()).unfinished("00001A2B");
        if (!kept) {
            EXPECT_TRUE(gateway() == original || holdsIntended()) << "stopped before report " << position;
            continue;
        }
        Program next(kit, clock, folder.path());
        next.user.answers = {UserAnswer::Yes};
        ConnectionFlow(next.session).connectGateway();
        EXPECT_TRUE(holdsIntended()) << "stopped before report " << position;
        EXPECT_FALSE(WriteJournal(folder.path()).unfinished("00001A2B"))
            << "stopped before report " << position;
        ConnectionFlow(next.session).leave();
    }
}

INSTANTIATE_TEST_SUITE_P(BothInterfaceClasses, StopDuringTransfer,
                         ::testing::Values(std::uint16_t{0x1501}, std::uint16_t{0x1503}));

}  // namespace
