// How long the window's thread goes without handling events while the running program talks to
// the simulated gateway with its report latency on: a full read (the connect), a full write and
// a factory reset, on both interface classes. A 1 ms timer notes the longest gap between its
// turns; the windows stay alive while every gap stays short. Prints one line per flow.
//
//   QT_QPA_PLATFORM=offscreen build/bench/tk570_stall_probe
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <string>

#include "CoreFixture.h"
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

// The longest time between two turns of the event loop while it runs.
class StallProbe : public QObject {
public:
    // The probe's own tick, as short as a timer goes: each gap beyond it is a stall.
    static constexpr int TickMs = 1;

    StallProbe() {
        timer_.setInterval(TickMs);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            if (last_.isValid()) {
                longest_ = std::max(longest_, last_.elapsed());
            }
            last_.start();
            // Questions and notices are answered at once, as a user in a hurry would.
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QAbstractButton* ok = box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)
                                                                   : box->button(QMessageBox::Yes);
                if (ok) {
                    ok->click();
                }
            }
        });
    }
    qint64 measure(const std::function<void()>& flow) {
        longest_ = 0;
        last_.invalidate();
        timer_.start();
        QElapsedTimer total;
        total.start();
        flow();
        timer_.stop();
        total_ = total.elapsed();
        return longest_;
    }
    qint64 total() const { return total_; }

private:
    QTimer timer_;
    QElapsedTimer last_;
    qint64 longest_ = 0;
    qint64 total_ = 0;
};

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
        StallProbe probe;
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
