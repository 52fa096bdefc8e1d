// Whether the running program is as fast as the virtual one: each flow of the transfer benchmark
// (TransferCase), on the same gateway, once in the window program itself (its event loop, its
// clock, the simulated gateway with its report latency, in real time) and once on the virtual
// clock. Prints per flow and interface the wall time, the part of it the stand-in user took to
// answer the message boxes (the virtual run's scripted user answers at once), the virtual time, the
// ratio of the program's wall time (wall less answering) to the virtual time, and the longest stall
// of the window's thread. Then runs full writes on an IO-Warrior56, each renaming
// everything differently, each in a program of its own, and counts those after which the fast
// EEPROM timing still held.
//
//   QT_QPA_PLATFORM=offscreen build/bench/tk570_speed_probe [--cases connect-read,full-write]
//                                                            [--writes 10]
#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BenchGateway.h"
#include "bench/StallWatch.h"
#include "bench/TransferCase.h"
#include "bench/VirtualCaseRun.h"
#include "bench/WindowCaseRun.h"
#include "device/WireProtocol.h"

namespace {

constexpr std::uint16_t Products[] = {Wire::IoWarrior24, Wire::IoWarrior56};

double virtualMs(const TransferCase& c, std::uint16_t product) {
    VirtualCaseRun run(product);
    c.prepare(run);
    const std::int64_t start = run.clock().nowMs();
    c.operation(run);
    return static_cast<double>(run.clock().nowMs() - start);
}

void measureCase(const TransferCase& c, std::uint16_t product, const TextCatalog& texts) {
    const double virtualTime = virtualMs(c, product);
    WindowCaseRun run(product, texts);
    c.prepare(run);
    StallWatch watch;
    const qint64 stall = watch.measure([&] { c.operation(run); });
    const double wall = watch.totalMs();
    const double answering = watch.answeringMs();
    const std::string interface(Wire::productName(product));
    const std::string ratio =
        virtualTime > 0 ? QString::number((wall - answering) / virtualTime, 'f', 2).toStdString() : "-";
    std::printf("%-30s %-13s %9.3f %9.3f %9.3f %7s %9lld\n", c.name, interface.c_str(), wall / 1000,
                answering / 1000, virtualTime / 1000, ratio.c_str(), static_cast<long long>(stall));
    std::fflush(stdout);
}

// A full write in a program of its own, every name renamed with fills of its round: whether the
// fast timing held to its end.
bool fastTimingHolds(int round, const TextCatalog& texts) {
    WindowCaseRun run(Wire::IoWarrior56, texts);
    run.connectWritten();
    BenchGateway::renameAll(run.session(), static_cast<char16_t>(u'b' + round % 20),
                            static_cast<char16_t>(u'B' + round % 20));
    StallWatch watch;
    watch.measure([&] { run.transfer(); });
    const bool held = run.session().usesFastTiming();
    std::printf("full write %2d (IO-Warrior56): %6.2f s, fast timing %s\n", round + 1, watch.totalMs() / 1000,
                held ? "held" : "fell back");
    std::fflush(stdout);
    return held;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList chosen;
    int writes = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cases") == 0) {
            chosen = QString::fromLocal8Bit(argv[i + 1]).split(u',', Qt::SkipEmptyParts);
        } else if (std::strcmp(argv[i], "--writes") == 0) {
            writes = std::atoi(argv[i + 1]);
        }
    }
    const TextCatalog texts(QStringLiteral(TK570_LANGUAGE_DIR));
    std::printf("%-30s %-13s %9s %9s %9s %7s %9s\n", "case", "interface", "wall s", "answer s", "virtual s",
                "ratio", "stall ms");
    for (const TransferCase& c : TransferCase::all()) {
        if (!chosen.isEmpty() && !chosen.contains(QString::fromLatin1(c.name))) {
            continue;
        }
        for (const std::uint16_t product : Products) {
            measureCase(c, product, texts);
        }
    }
    int held = 0;
    for (int round = 0; round < writes; ++round) {
        held += fastTimingHolds(round, texts) ? 1 : 0;
    }
    if (writes > 0) {
        std::printf("fast timing held in %d of %d full writes (IO-Warrior56)\n", held, writes);
    }
    return 0;
}
