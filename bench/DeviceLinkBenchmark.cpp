// Cost of the long EEPROM transfers on the simulated gateway, for an 8-byte and a 64-byte
// interface. CPU time is what the program itself spends; the counters tell the reports that
// cross the USB and the bus time the transfer takes on the virtual clock (waits included).
#include <benchmark/benchmark.h>

#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/VirtualClock.h"
#include "sim/SimulatedIowKit.h"

namespace {

// One simulated interface with a default gateway state, opened and switched to I2C mode, ready for
// EEPROM transfers.
struct Bench {
    explicit Bench(std::uint16_t productId) {
        // Added before openAll(), which would otherwise have no interface to open.
        kit.addInterface(productId, "00000001", GatewayState{});
        handle = kit.openAll();
        kit.setReadTimeout(handle, Waits::ReportTimeoutMs);
        link.setI2cMode(1);
    }
    SimInterface& sim() { return kit.simInterface(0); }
    DeviceResult write(int address, const ByteText& piece) {
        const std::uint8_t high = EepromMap::highByte(address);
        const std::uint8_t low = EepromMap::lowByte(address);
        // The interface decides the call: the 64-byte class takes the wide write, any other the
        // plain one.
        return link.transferClassOf() == TransferClass::SixtyFourByte
                   ? eeprom.writeEepromBytesWide(high, low, nullptr, piece)
                   : eeprom.writeEepromBytes(high, low, nullptr, piece);
    }
    // Writes the text in 32-byte pieces at 32-byte steps, waiting before each piece.
    void writePieces(int address, const ByteText& text, int pauseMs) {
        constexpr int Piece = EepromMap::PieceSize;
        // The last piece may be shorter: 5380 characters make 168 full pieces and one of 4.
        for (std::size_t offset = 0; offset < text.size(); offset += Piece, address += Piece) {
            clock.sleepMs(pauseMs);
            if (!write(address, text.substr(offset, Piece)).ok()) {
                // Ends the run, so that no figures are reported for a transfer that stopped
                // halfway.
                throw std::runtime_error("write failed");
            }
        }
    }

    // The order of these members matters: the kit is built on the clock, the link on both, and the
    // EEPROM on the link.
    VirtualClock clock;
    SimulatedIowKit kit{clock};
    I2cLink link{kit, clock};
    Eeprom eeprom{link};
    IowHandle handle;
};

template <class Operation>
void measure(benchmark::State& state, std::uint16_t productId, Operation operation) {
    // Built once, outside the timed loop, so the setup does not count. The passes share this
    // gateway, and each finds what the one before it wrote.
    Bench bench(productId);
    for (auto _ : state) {
        const std::size_t sent = bench.sim().reportsSent();
        const std::size_t received = bench.sim().reportsReceived();
        const std::int64_t start = bench.clock.nowMs();
        operation(bench);
        // The counters are assigned, not added up, so they show the last pass and not a sum over
        // all of them.
        state.counters["reports_sent"] = static_cast<double>(bench.sim().reportsSent() - sent);
        state.counters["reports_received"] = static_cast<double>(bench.sim().reportsReceived() - received);
        // Virtual time: the pauses between pieces show up here, but not as time the program really
        // waited.
        state.counters["bus_ms"] = static_cast<double>(bench.clock.nowMs() - start);
        // Keeps the log from growing from pass to pass. The next pass takes its starting counts
        // afresh.
        bench.sim().clearLog();
    }
}

void readChannelNamesBlock(benchmark::State& state, std::uint16_t productId) {
    measure(state, productId, [](Bench& bench) {
        ByteText text;
        constexpr EepromMap::Block Names = EepromMap::ChannelNames;
        if (!bench.eeprom.readEepromRange(Names.startPage(), nullptr, Names.size(), text).ok()) {
            throw std::runtime_error("read failed");
        }
        // Keeps the compiler from dropping the text as unused.
        benchmark::DoNotOptimize(text);
    });
}

void writeLongestChannelNamesText(benchmark::State& state, std::uint16_t productId) {
    // Made outside the measured operation, so building the text is not part of the cost.
    const ByteText text(5380, u'x');
    measure(state, productId, [&](Bench& bench) {
        bench.writePieces(EepromMap::ChannelNames.start, text, Waits::BeforeNamesPieceMs);
    });
}

void clearWholeEeprom(benchmark::State& state, std::uint16_t productId) {
    // The fill is the character '0', not a zero byte.
    const ByteText fill(EepromMap::Size, u'0');
    measure(state, productId,
            [&](Bench& bench) { bench.writePieces(EepromMap::Whole.start, fill, Waits::ClearPiecePauseMs); });
}

}  // namespace

// The second argument becomes part of the reported name, as in
// readChannelNamesBlock/IoWarrior24_8byte; the third is passed on as the product id.
BENCHMARK_CAPTURE(readChannelNamesBlock, IoWarrior24_8byte, Wire::IoWarrior24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readChannelNamesBlock, IoWarrior56_64byte, Wire::IoWarrior56)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeLongestChannelNamesText, IoWarrior24_8byte, Wire::IoWarrior24)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(writeLongestChannelNamesText, IoWarrior56_64byte, Wire::IoWarrior56)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clearWholeEeprom, IoWarrior24_8byte, Wire::IoWarrior24)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clearWholeEeprom, IoWarrior56_64byte, Wire::IoWarrior56)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
