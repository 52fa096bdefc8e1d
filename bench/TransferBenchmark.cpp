// What the installer waits for: the flows an installer runs, on the simulated gateway with its
// report latency, on an 8-byte and a 64-byte interface, with the program's own (fast) timing.
// Printed per case: reports, virtual time and where it went (reports, the transceiver's mandated
// mode waits, other waits), the wire floor and the verified floor worked out from the data alone
// (WireFloor), both ratios, and the longest stretch of time in which a running window could not
// have painted (between two points where it lets events run, waits excepted, since the window
// paints while the program waits). With --json the same as one JSON array.
#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/TransferCase.h"
#include "bench/VirtualCaseRun.h"
#include "bench/WireFloor.h"
#include "device/Transceiver.h"
#include "device/Waits.h"
#include "device/WireProtocol.h"
namespace {

// A report's way each direction, and the bus bytes it carries (the interface's data sheet and
// the report format): the 24 is a low-speed device, the 56 a full-speed one.
constexpr WireFloor::ReportClass EightByteClass{6, 8};
constexpr WireFloor::ReportClass WideClass{62, 1};

// Where a text of the memory map ends: after its end marker, or the whole block.
int textLength(const GatewayState& state, const EepromMap::Block& block, const char* marker) {
    const std::string bytes(state.eeprom.begin() + block.start,
                            state.eeprom.begin() + block.start + block.size());
    const std::size_t at = bytes.find(marker);
    return at == std::string::npos ? block.size() : static_cast<int>(at + std::strlen(marker));
}

struct Figures {
    std::size_t reports = 0;
    std::int64_t timeMs = 0;
    std::int64_t reportsMs = 0;
    std::int64_t modeWaitsMs = 0;
    std::int64_t otherWaitsMs = 0;
    double wireFloorMs = 0;
    double verifiedFloorMs = 0;
    std::int64_t longestStallMs = 0;
};

class Run : public VirtualCaseRun {
public:
    explicit Run(std::uint16_t product) : VirtualCaseRun(product), product_(product) {
        clock().onEventsRun = [this] { point(clock().nowMs()); };
        clock().afterWait = [this] {
            const int wait = clock().waits().back();
            point(clock().nowMs() - wait);  // the window paints while the program waits
            last_ = clock().nowMs();
        };
    }

    // Measures one operation.
    Figures measure(const std::function<void()>& operation) {
        SimInterface& device = this->device();
        device.clearLog();
        clock().clearWaits();
        const GatewayState before = gateway();
        const std::size_t reportsBefore = device.reportsSent() + device.reportsReceived();
        const std::int64_t start = clock().nowMs();
        last_ = start;
        longest_ = 0;
        operation();
        point(clock().nowMs());
        Figures figures;
        figures.reports = device.reportsSent() + device.reportsReceived() - reportsBefore;
        figures.timeMs = clock().nowMs() - start;
        figures.reportsMs = static_cast<std::int64_t>(figures.reports) * device.reportLatencyMs();
        // Each mode change (resting, listening, off) is followed by its mandated wait; the mode
        // register's steps of a learn or an erase are not.
        constexpr std::uint8_t RegisterWrite = Wire::StartFlag | Wire::StopFlag | 3;
        for (const ReportLogEntry& entry : device.log()) {
            const auto& b = entry.bytes;
            if (entry.direction != ReportLogEntry::Direction::ToInterface || b.size() < 6 ||
                b[Wire::IdByte] != Wire::WriteReport || b[Wire::StatusByte] != RegisterWrite ||
                b[Wire::FirstBusByte] != Wire::TransceiverAddress ||
                b[Wire::FirstBusByte + 1] != Transceiver::ModeRegister) {
                continue;
            }
            const std::uint8_t mode = b[Wire::FirstBusByte + 2];
            if (mode == Transceiver::Receive || mode == Transceiver::Resting) {
                figures.modeWaitsMs += Waits::AfterModeChangeMs;
            } else if (mode == Transceiver::Off) {
                figures.modeWaitsMs += Waits::AfterModeZeroMs;
            }
        }
        figures.otherWaitsMs = clock().totalWaitMs() - figures.modeWaitsMs;
        figures.longestStallMs = longest_;

        WireFloor floor(product_ == Wire::IoWarrior56 ? WideClass : EightByteClass);
        const GatewayState& after = gateway();
        floor.addChanges(before, after);
        const bool written = !(before == after);
        if (connects) {
            floor.addConnectReads(before, textLength(before, EepromMap::ChannelNames, "\\END"),
                                  textLength(before, EepromMap::FunctionNames, "END"));
        }
        if (connects || (written && changesModes)) {
            floor.addModeChange();  // the module listens while the gateway is read or changed
            floor.addModeChange();  // and rests again
        }
        figures.wireFloorMs = floor.wireFloorMs();
        figures.verifiedFloorMs = floor.verifiedFloorMs();
        return figures;
    }

private:
    void point(std::int64_t at) {
        longest_ = std::max(longest_, at - last_);
        last_ = at;
    }

    std::uint16_t product_;
    std::int64_t last_ = 0;
    std::int64_t longest_ = 0;
};

double seconds(double milliseconds) {
    return milliseconds / 1000.0;
}

double ratio(std::int64_t timeMs, double floorMs) {
    return floorMs > 0 ? static_cast<double>(timeMs) / floorMs : 0.0;
}

void printRow(const char* name, const char* interface, const Figures& f) {
    std::printf("%-30s %-6s %8zu %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f %6.2f %6.2f %8lld\n", name, interface,
                f.reports, seconds(static_cast<double>(f.timeMs)), seconds(static_cast<double>(f.reportsMs)),
                seconds(static_cast<double>(f.modeWaitsMs)), seconds(static_cast<double>(f.otherWaitsMs)),
                seconds(f.wireFloorMs), seconds(f.verifiedFloorMs), ratio(f.timeMs, f.wireFloorMs),
                ratio(f.timeMs, f.verifiedFloorMs), static_cast<long long>(f.longestStallMs));
}

void printJson(const char* name, const char* interface, const Figures& f, bool first) {
    std::printf(
        "%s\n  {\"case\": \"%s\", \"interface\": \"%s\", \"virtual_s\": %.3f, \"wire_floor_s\": %.3f, "
        "\"verified_floor_s\": %.3f, \"reports\": %zu, \"reports_s\": %.3f, \"mode_waits_s\": %.3f, "
        "\"other_waits_s\": %.3f}",
        first ? "" : ",", name, interface, seconds(static_cast<double>(f.timeMs)), seconds(f.wireFloorMs),
        seconds(f.verifiedFloorMs), f.reports, seconds(static_cast<double>(f.reportsMs)),
        seconds(static_cast<double>(f.modeWaitsMs)), seconds(static_cast<double>(f.otherWaitsMs)));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool json = argc > 1 && std::strcmp(argv[1], "--json") == 0;
    if (!json) {
        std::printf("%-30s %-6s %8s %9s %9s %9s %9s %9s %9s %6s %6s %8s\n", "case", "iface", "reports",
                    "time s", "reports s", "modes s", "waits s", "wire s", "verif s", "x wire", "x verif",
                    "stall ms");
    }
    bool first = true;
    if (json) {
        std::printf("[");
    }
    for (const TransferCase& c : TransferCase::all()) {
        for (const auto& [product, interface] :
             {std::pair{Wire::IoWarrior24, "IOW24"}, std::pair{Wire::IoWarrior56, "IOW56"}}) {
            Run run(product);
            c.prepare(run);
            const Figures figures = run.measure([&] { c.operation(run); });
            if (json) {
                printJson(c.name, interface, figures, first);
            } else {
                printRow(c.name, interface, figures);
            }
            first = false;
        }
    }
    if (json) {
        std::printf("\n]\n");
    }
    return 0;
}
