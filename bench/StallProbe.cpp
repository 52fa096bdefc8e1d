// How long the window's thread goes without handling events while the running program talks to
// the simulated gateway with its report latency on: a full read (the connect), a full write and
// a factory reset, on both interface classes. A 1 ms timer notes the longest gap between its
// turns; the windows stay alive while every gap stays short. Prints one line per flow.
//
//   QT_QPA_PLATFORM=offscreen build/bench/tk570_stall_probe
#include <QApplication>
#include <cstdio>
#include <string>

#include "CoreFixture.h"
#include "bench/StallWatch.h"
#include "device/EepromMap.h"
#include "device/WireProtocol.h"
#include "ui/EventPumpingClock.h"
#include "ui/MainWindow.h"

namespace {

// 32 learned channels, every name 32 characters long: the most a read or a write moves.
GatewayState fullGateway() {
    GatewayState state = configuredGateway();
    QString names;
    for (int channel = 1; channel <= 32; ++channel) {
        learnChannel(state, channel, 0x00, 0x00);
        names += QStringLiteral("%1;%2;%3;%4;%5;%6\\")
                     .arg(channel)
                     .arg(QString(32, u'T'), QString(32, u'A'), QString(32, u'B'), QString(32, u'C'),
                          QString(32, u'D'));
    }
    putText(state, EepromMap::ChannelNames.start, names + QStringLiteral("\\END"));
    return state;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const TextCatalog texts(QStringLiteral(TK570_LANGUAGE_DIR));
    std::printf("%-14s %-12s %10s %14s\n", "interface", "flow", "took (s)", "longest stall (ms)");
    for (const std::uint16_t productId : {Wire::IoWarrior24, Wire::IoWarrior56}) {
        const std::string name(Wire::productName(productId));
        EventPumpingClock clock;
        SimulatedIowKit kit(clock);
        kit.addInterface(productId, "00001A2B", fullGateway());
        LogFile log;
        MainWindow window(kit, clock, texts, log, Language::GermanId);
        window.show();
        StallWatch probe;
        const auto row = [&](const char* flow, const std::function<void()>& run) {
            const qint64 stall = probe.measure(run);
            std::printf("%-14s %-12s %10.1f %14lld\n", name.c_str(), flow, probe.total() / 1000.0, stall);
            std::fflush(stdout);
        };
        row("full read", [&] { window.run(CommandSet::Connect); });
        for (ChannelRecord& record : window.session().model().channels) {
            record.transmitterName = QString(32, u'S');
        }
        row("full write", [&] { window.run(CommandSet::WriteConfiguration); });
        row("factory reset", [&] { window.run(CommandSet::FactorySettings); });
    }
    return 0;
}
