// What the installer waits for: the long transfers on the simulated gateway with its report
// latency, on an 8-byte and a 64-byte interface, with the fixed and the fast EEPROM timing, and
// "before": the fixed timing writing everything, as the program did before it kept an image of
// the gateway. Printed per case: reports, virtual time, the wire floor (reports times the report
// latency plus 5 ms for every EEPROM write cycle), their ratio, and the longest stretch of time
// in which a running window could not have painted (between two points where it lets events
// run, waits excepted, since the window paints while the program waits).
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "CoreFixture.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "connection/ConnectionFlow.h"
#include "device/EepromMap.h"
#include "device/VirtualClock.h"
#include "device/WireProtocol.h"
#include "sim/SimulatedIowKit.h"
#include "texts/Language.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

namespace {

// A configured gateway with every channel learned and named with 32 characters: the longest
// names block.
GatewayState fullGateway() {
    GatewayState state = configuredGateway();
    QString names;
    for (int channel = 1; channel <= 32; ++channel) {
        learnChannel(state, channel);  // every key on function 1
        const QString name =
            QStringLiteral("Sender %1 ").arg(channel, 2, 10, QChar(u'0')).leftJustified(32, u'x');
        names += QStringLiteral("%1;%2").arg(channel).arg(name);
        for (int key = 0; key < 4; ++key) {
            names += u';' + QStringLiteral("Taste %1 ").arg(QChar(u'A' + key)).leftJustified(32, u'y');
        }
        names += u'\\';
    }
    names += QStringLiteral("\\END");
    putText(state, EepromMap::ChannelNames.start, names);
    return state;
}

enum class Mode { Before, Fixed, Fast };

struct Figures {
    std::size_t reports = 0;
    std::int64_t timeMs = 0;
    std::int64_t floorMs = 0;
    std::int64_t longestStallMs = 0;
};

class Run {
public:
    Run(std::uint16_t product, Mode mode) : mode_(mode) {
        kit_.addInterface(product, "00001A2B", fullGateway());
        session_.setFixedTimingForced(mode != Mode::Fast);
        clock_.onEventsRun = [this] { point(clock_.nowMs()); };
        clock_.afterWait = [this] {
            const int wait = clock_.waits().back();
            point(clock_.nowMs() - wait);  // the window paints while the program waits
            last_ = clock_.nowMs();
        };
    }
    void connect() { ConnectionFlow(session_).connectGateway(); }
    // Connected to a gateway as this program last wrote it (the read mends the key pairs that
    // break the two-key rule; that write comes first).
    void connectWritten() {
        connect();
        ConfigurationWriter(session_).writeConfiguration();
    }
    GatewaySession& session() { return session_; }
    // Measures one operation.
    Figures measure(const std::function<void()>& operation) {
        SimInterface& device = kit_.simInterface(0);
        device.clearLog();
        const std::size_t before = device.reportsSent() + device.reportsReceived();
        const std::int64_t start = clock_.nowMs();
        last_ = start;
        longest_ = 0;
        if (mode_ == Mode::Before) {
            session_.image().clear();  // as before: nothing of the gateway was known
        }
        operation();
        point(clock_.nowMs());
        Figures figures;
        figures.reports = device.reportsSent() + device.reportsReceived() - before;
        figures.timeMs = clock_.nowMs() - start;
        int cycles = 0;  // one a write transaction with data to the EEPROM
        // A transaction of the address and the two address bytes alone sets the pointer only.
        constexpr std::uint8_t AddressOnly = Wire::StartFlag | Wire::StopFlag | 3;
        for (const ReportLogEntry& entry : device.log()) {
            const auto& b = entry.bytes;
            cycles += entry.direction == ReportLogEntry::Direction::ToInterface && b.size() > 4 &&
                      b[Wire::IdByte] == Wire::WriteReport && (b[Wire::StatusByte] & Wire::StartFlag) &&
                      b[Wire::StatusByte] != AddressOnly && b[Wire::FirstBusByte] == Wire::EepromAddress;
        }
        figures.floorMs = static_cast<std::int64_t>(figures.reports) * device.reportLatencyMs() +
                          SimEeprom::WriteCycleMs * cycles;
        figures.longestStallMs = longest_;
        return figures;
    }

private:
    void point(std::int64_t at) {
        longest_ = std::max(longest_, at - last_);
        last_ = at;
    }

    Mode mode_;
    VirtualClock clock_;
    SimulatedIowKit kit_{clock_};
    ScriptedUserPort user_;
    LogFile log_;
    TextCatalog texts_{QStringLiteral(TK570_LANGUAGE_DIR)};
    GatewaySession session_{kit_, clock_, user_, log_, texts_, Language::GermanId};
    std::int64_t last_ = 0;
    std::int64_t longest_ = 0;
};

void print(const char* name, const char* product, const char* mode, const Figures& f) {
    std::printf("%-28s %-13s %-7s %8zu %10.2f %9.2f %6.2f %9lld\n", name, product, mode, f.reports,
                static_cast<double>(f.timeMs) / 1000.0, static_cast<double>(f.floorMs) / 1000.0,
                f.floorMs > 0 ? static_cast<double>(f.timeMs) / static_cast<double>(f.floorMs) : 0.0,
                static_cast<long long>(f.longestStallMs));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("%-28s %-13s %-7s %8s %10s %9s %6s %9s\n", "case", "interface", "timing", "reports", "time s",
                "floor s", "ratio", "stall ms");
    struct Case {
        const char* name;
        std::function<void(Run&)> prepare;
        std::function<void(Run&)> operation;
    };
    // The transfer command as the installer gives it: asked, written, told.
    const auto write = [](Run& run) { ConfigurationWriter(run.session()).transferConfigurationCommand(); };
    const Case cases[] = {
        {"full write, all channels",
         [](Run& run) {
             run.connect();
             run.session().image().clear();  // a gateway written anew
         },
         write},
        {"one key name changed",
         [](Run& run) {
             run.connectWritten();
             QString& name = run.session().model().channels[7].keyNames[2];
             name = QStringLiteral("Licht ").leftJustified(static_cast<int>(name.size()), u'z');  // as long
         },
         write},
        {"one key name shortened",  // everything behind it moves
         [](Run& run) {
             run.connectWritten();
             run.session().model().channels[7].keyNames[2] = QStringLiteral("Licht");
         },
         write},
        {"nothing changed", [](Run& run) { run.connectWritten(); }, write},
        {"factory reset", [](Run& run) { run.connect(); },
         [](Run& run) { FactoryResetFlow(run.session()).factoryReset(); }},
        {"full read (connect)", [](Run&) {}, [](Run& run) { run.connect(); }},
    };
    for (const Case& c : cases) {
        for (const std::uint16_t product : {Wire::IoWarrior24, Wire::IoWarrior56}) {
            const std::string productName(Wire::productName(product));
            for (const auto& [mode, modeName] :
                 {std::pair{Mode::Before, "before"}, std::pair{Mode::Fixed, "fixed"},
                  std::pair{Mode::Fast, "fast"}}) {
                Run run(product, mode);
                c.prepare(run);
                print(c.name, productName.c_str(), modeName, run.measure([&] { c.operation(run); }));
            }
        }
    }
    return 0;
}
