// Cost of the long EEPROM transfers on the simulated gateway, for an 8-byte and a 64-byte
// interface. CPU time is what the program itself spends; the counters tell the reports that
// cross the USB and the bus time the transfer takes on the virtual clock (waits included).
#include <benchmark/benchmark.h>

#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/VirtualClock.h"
#include "sim/SimulatedIowKit.h"

namespace {

struct Bench {
    explicit Bench(std::uint16_t productId) {
        kit.addInterface(productId, "00000001", GatewayState{});
        handle = kit.openAll();
        kit.setReadTimeout(handle, 1000);
        link.setI2cMode(1);
    }
    SimInterface& sim() { return kit.simInterface(0); }
    int write(int address, const ByteText& piece) {
        const auto high = static_cast<std::uint8_t>(address >> 8);
        const auto low = static_cast<std::uint8_t>(address);
        return link.transferClassOf() == TransferClass::SixtyFourByte
                   ? eeprom.writeEepromBytesWide(high, low, nullptr, piece)
                   : eeprom.writeEepromBytes(high, low, nullptr, piece);
    }
    // Writes the text in 32-byte pieces at 32-byte steps, waiting before each piece.
    void writePieces(int address, const ByteText& text, int pauseMs) {
        for (std::size_t offset = 0; offset < text.size(); offset += 32, address += 32) {
            clock.sleepMs(pauseMs);
            if (write(address, text.substr(offset, 32)) != 1) {
                throw std::runtime_error("write failed");
            }
        }
    }

    VirtualClock clock;
    SimulatedIowKit kit{clock};
    I2cLink link{kit, clock};
    Eeprom eeprom{link};
    IowHandle handle;
};

template <class Operation>
void measure(benchmark::State& state, std::uint16_t productId, Operation operation) {
    Bench bench(productId);
    for (auto _ : state) {
        const std::size_t sent = bench.sim().reportsSent();
        const std::size_t received = bench.sim().reportsReceived();
        const std::int64_t start = bench.clock.nowMs();
        operation(bench);
        state.counters["reports_sent"] = static_cast<double>(bench.sim().reportsSent() - sent);
        state.counters["reports_received"] = static_cast<double>(bench.sim().reportsReceived() - received);
        state.counters["bus_ms"] = static_cast<double>(bench.clock.nowMs() - start);
        bench.sim().clearLog();
    }
}

void readChannelNamesBlock(benchmark::State& state, std::uint16_t productId) {
    measure(state, productId, [](Bench& bench) {
        ByteText text;
        if (bench.eeprom.readEepromRange(0x00, nullptr, 6144, text) != 1) {
            throw std::runtime_error("read failed");
        }
        benchmark::DoNotOptimize(text);
    });
}

void writeLongestChannelNamesText(benchmark::State& state, std::uint16_t productId) {
    const ByteText text(5380, u'x');
    measure(state, productId, [&](Bench& bench) { bench.writePieces(0x0000, text, 50); });
}

void clearWholeEeprom(benchmark::State& state, std::uint16_t productId) {
    const ByteText fill(8192, u'0');
    measure(state, productId, [&](Bench& bench) { bench.writePieces(0x0000, fill, 1); });
}

}  // namespace

BENCHMARK_CAPTURE(readChannelNamesBlock, IoWarrior24_8byte, 0x1501)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readChannelNamesBlock, IoWarrior56_64byte, 0x1503)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeLongestChannelNamesText, IoWarrior24_8byte, 0x1501)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeLongestChannelNamesText, IoWarrior56_64byte, 0x1503)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clearWholeEeprom, IoWarrior24_8byte, 0x1501)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clearWholeEeprom, IoWarrior56_64byte, 0x1503)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
