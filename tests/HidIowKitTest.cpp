/*
 * Drives HidIowKit, both directly and through the GatewayLink above it, against a modelled HID
 * library on a virtual clock. Chips and their interfaces are listed in the model first, openAll
 * then turns the listing into handles, and the link's I2C and EEPROM calls travel through the kit
 * as reports that the model records or answers. Faults are armed in the model shortly before the
 * call that is to meet them, and the checks compare what the kit tells its caller with what the
 * model saw. Waiting costs no real time, because a read without an answer only moves the shared
 * clock forward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HidLibraryModel.h"
#include "device/GatewayLink.h"
#include "device/I2cLink.h"
#include "device/VirtualClock.h"
#include "hardware/HidIowKit.h"

namespace {

// Two chips whose interfaces interleave in the library's list: A's pin interface, B's, A's
// special mode, B's.
struct TwoChips {
    // The chips have to be added before their interfaces, because addInterface looks the chip up
    // by serial number and lists nothing when it finds none. The kit already exists when this body
    // runs, so the chips are found by the later openAll.
    TwoChips(std::uint16_t productA = 0x1501, std::uint16_t productB = 0x1503) {
        hid.addChip("0000AAAA", productA);
        hid.addChip("0000BBBB", productB);
        hid.addInterface("0000AAAA", 0);
        hid.addInterface("0000BBBB", 0);
        hid.addInterface("0000AAAA", 1);
        hid.addInterface("0000BBBB", 1);
    }
    // The order of these members matters: hid keeps a reference to clock, kit is built on hid, and
    // link on both. They are destroyed in reverse, so the library and the clock outlive the kit.
    VirtualClock clock;
    HidLibraryModel hid{clock};
    HidIowKit kit{hid};
    GatewayLink link{kit, clock};
};

TEST(HidIowKit, OpensTheSpecialModeInterfaceOfEachChipInTheLibrarysOrder) {
    TwoChips t;
    const IowHandle first = t.kit.openAll();
    ASSERT_EQ(t.kit.count(), 2u);
    EXPECT_EQ(first, t.kit.interfaceByNumber(1));
    EXPECT_EQ(t.kit.serialNumber(t.kit.interfaceByNumber(1)), "0000AAAA");
    EXPECT_EQ(t.kit.productId(t.kit.interfaceByNumber(1)), 0x1501);
    EXPECT_EQ(t.kit.serialNumber(t.kit.interfaceByNumber(2)), "0000BBBB");
    EXPECT_EQ(t.kit.productId(t.kit.interfaceByNumber(2)), 0x1503);
    // Numbers start at 1, and one past the count gives the empty handle.
    EXPECT_EQ(t.kit.interfaceByNumber(3), IowHandle());
    EXPECT_EQ(t.hid.openInterfaces(), 2) << "the pin interfaces stay closed";
    // Closing with one chip's handle ends them all: the other chip's interface is closed too and
    // the count falls to 0.
    t.kit.close(first);
    EXPECT_EQ(t.hid.openInterfaces(), 0);
    EXPECT_EQ(t.kit.count(), 0u);
}

// The probe of the EEPROM (read request 03 01 A1, the rest zero) as the library is handed it:
// report id 0 first, then exactly one report of the chip's size; the answer comes back whole.
TEST(HidIowKit, EachChipSpeaksReportsOfItsSizeBehindReportIdZero) {
    const struct {
        std::uint16_t product;
        std::size_t reportSize;
    } chips[] = {{0x1501, 8}, {0x1500, 8}, {0x1503, 64}};
    for (const auto& chip : chips) {
        SCOPED_TRACE(chip.product);
        TwoChips t(chip.product, 0x1501);
        const IowHandle handle = t.kit.openAll();
        t.link.i2c().setHandle(handle);
        t.kit.setReadTimeout(handle, 1000);
        t.link.i2c().setI2cMode(1);
        // Setting the I2C mode has sent a report of its own; dropping it leaves the probe's as the
        // single one counted below.
        t.hid.written.clear();
        EXPECT_EQ(toProbeByte(t.link.i2c().probeI2cAddress(0xA0).code), 1);
        ASSERT_EQ(t.hid.written.size(), 1u);
        // One byte more than the report, for the id in front: 9 bytes for an 8-byte chip, 65 for a
        // 64-byte one.
        std::vector<std::uint8_t> expected(chip.reportSize + 1, 0);
        expected[1] = 0x03;
        expected[2] = 0x01;
        // The address 0xA0 with its lowest bit set, which marks a read on the I2C bus.
        expected[3] = 0xA1;
        EXPECT_EQ(t.hid.written[0].bytes, expected);
        EXPECT_EQ(t.hid.written[0].path, t.hid.specialPath("0000AAAA"));
        const std::uint8_t report[64] = {0x01, 0x01};
        // The sum gives the other size: 72 - 8 = 64 and 72 - 64 = 8. The array holds 64 bytes, so
        // both lengths stay inside it.
        EXPECT_EQ(t.kit.writeReport(handle, 1, report, 64 + 8 - chip.reportSize), 0u)
            << "a report of the other size is not taken";
        EXPECT_EQ(t.kit.writeReport(handle, 0, report, chip.reportSize), 0u) << "only pipe 1 carries reports";
    }
}

// What the library gives back reaches the transaction as it came: a short or failed write, a
// short answer, a missing one after the read time-out the program set, a pulled chip.
TEST(HidIowKit, TheLibrarysShortfallsReachTheTransaction) {
    enum class Fault { None, WriteTakesPart, WriteTakesOnlyTheId, WriteFails, AnswerShort, NoAnswer, Pulled };
    const struct {
        const char* what;
        Fault fault;
        // 1 is an answered probe, 254 a request that did not go out whole, and 255 an answer that
        // was missing or short.
        int expectedProbe;
    } cases[] = {
        {"whole", Fault::None, 1},
        {"the write took part of the report", Fault::WriteTakesPart, 254},
        {"the write took the report id alone", Fault::WriteTakesOnlyTheId, 254},
        {"the write failed", Fault::WriteFails, 254},
        {"the answer came back short", Fault::AnswerShort, 255},
        {"no answer within the time-out", Fault::NoAnswer, 255},
        {"the chip was pulled", Fault::Pulled, 254},
    };
    for (const std::uint16_t product : {0x1501, 0x1503}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", product " + std::to_string(product));
            TwoChips t(product, 0x1501);
            const IowHandle handle = t.kit.openAll();
            t.link.i2c().setHandle(handle);
            t.kit.setReadTimeout(handle, 250);
            if (c.fault != Fault::NoAnswer) {
                t.link.i2c().setI2cMode(1);  // without it the chip never answers
            }
            const std::size_t reportSize = product == 0x1503 ? 64 : 8;
            // Armed only after the mode is set: the model cuts just the next write, and the mode's
            // report would otherwise use up the fault meant for the probe.
            t.hid.nextWriteCut = c.fault == Fault::WriteTakesPart || c.fault == Fault::WriteTakesOnlyTheId ||
                                 c.fault == Fault::WriteFails;
            // The count includes the report id. An 8-byte chip's whole write is 9 bytes, so 6
            // means the id and five bytes of the report; for a 64-byte chip it is 62 of 65. The -1
            // matters only for the failing write, as the other cases leave the cut unarmed.
            t.hid.nextWriteTakes = c.fault == Fault::WriteTakesPart        ? static_cast<int>(reportSize) - 2
                                   : c.fault == Fault::WriteTakesOnlyTheId ? 1
                                                                           : -1;
            t.hid.nextAnswerCut = c.fault == Fault::AnswerShort;
            t.hid.nextAnswerBytes = reportSize - 1;
            // Pulled before the probe, so already its write fails with -1 and the result is 254,
            // not the 255 of a missing answer.
            if (c.fault == Fault::Pulled) {
                t.hid.unplug("0000AAAA");
            }
            const std::int64_t before = t.clock.nowMs();
            EXPECT_EQ(toProbeByte(t.link.i2c().probeI2cAddress(0xA0).code), c.expectedProbe);
            if (c.fault == Fault::NoAnswer) {
                const std::int64_t waited = t.clock.nowMs() - before;  // the request's way included
                EXPECT_TRUE(waited >= 250 && waited < 300) << waited << " ms: the program's read time-out";
                EXPECT_EQ(t.hid.readTimeouts.back(), 250);
            }
        }
    }
}

// No request was sent, so the chip has no answer and the model notes the time-out it was handed.
// Comparing the whole list shows one read, made with 1000 and not with the 0 that was set.
TEST(HidIowKit, AReadTimeOutOfZeroWaitsTheReportTimeOut) {
    TwoChips t;
    const IowHandle handle = t.kit.openAll();
    t.kit.setReadTimeout(handle, 0);
    std::uint8_t answer[8] = {};
    EXPECT_EQ(t.kit.readReport(handle, 1, answer, 8), 0u);
    EXPECT_EQ(t.hid.readTimeouts, std::vector<int>{1000});
}

// A pulled chip's read fails: from then on the chip is gone (product id 0, transfers fail), and
// the next open finds only the chip left, without closing the one still held.
TEST(HidIowKit, APulledChipFailsItsTransfersAndIsDroppedAtTheNextOpen) {
    TwoChips t;
    const IowHandle handle = t.kit.openAll();
    const IowHandle second = t.kit.interfaceByNumber(2);
    t.link.i2c().setHandle(handle);
    t.link.i2c().setI2cMode(1);
    const std::uint8_t request[8] = {0x03, 0x01, 0xA1};
    // The request goes out while the chip is still plugged in, so the failure of the read below
    // comes from the pull and not from a missing request.
    ASSERT_EQ(t.kit.writeReport(handle, 1, request, 8), 8u);
    t.hid.unplug("0000AAAA");
    std::uint8_t answer[8] = {};
    EXPECT_EQ(t.kit.readReport(handle, 1, answer, 8), 0u);
    EXPECT_EQ(t.kit.productId(handle), 0);
    EXPECT_EQ(t.kit.writeReport(handle, 1, request, 8), 0u);
    EXPECT_EQ(t.kit.openAll(), second) << "a device notification finds the chip in use again";
    EXPECT_EQ(t.kit.count(), 1u);
    EXPECT_EQ(t.kit.serialNumber(t.kit.interfaceByNumber(1)), "0000BBBB");
    EXPECT_EQ(t.hid.openInterfaces(), 1);
}

// Callers hold on to handles across a rescan, so a chip that is still listed must keep its handle
// and its number. Once the second chip has vanished, its handle must not turn up under number 1.
TEST(HidIowKit, ARescanKeepsTheHandlesOfHeldChipsAndDropsVanishedOnes) {
    TwoChips t;
    t.kit.openAll();
    const IowHandle second = t.kit.interfaceByNumber(2);
    EXPECT_EQ(t.kit.openAll(), t.kit.interfaceByNumber(1));
    EXPECT_EQ(t.kit.count(), 2u);
    EXPECT_EQ(t.kit.interfaceByNumber(2), second);
    EXPECT_EQ(t.hid.openInterfaces(), 2) << "a held chip is not opened twice";
    t.hid.unplug("0000BBBB");
    t.kit.openAll();
    EXPECT_EQ(t.kit.count(), 1u);
    EXPECT_NE(t.kit.interfaceByNumber(1), second);
    EXPECT_EQ(t.hid.openInterfaces(), 1);
}

// A refused open is told with the interface's name and the library's words; the other chip is
// still opened.
TEST(HidIowKit, ARefusedOpenIsToldAndTheOtherChipStillOpens) {
    TwoChips t;
    t.hid.refuseOpen("0000AAAA");
    ASSERT_TRUE(t.kit.openAll());
    EXPECT_EQ(t.kit.count(), 1u);
    EXPECT_EQ(t.kit.serialNumber(t.kit.interfaceByNumber(1)), "0000BBBB");
    EXPECT_EQ(t.kit.openProblem(), FailureCause::SystemError);
    // The text is the interface's path, a colon and the library's last error.
    EXPECT_EQ(t.kit.openProblemText(), "1-0000AAAA:1.1: Permission denied");

    t.hid.refuseOpen("0000BBBB");
    // The empty handle must release the second chip too: if it were still held, the next openAll
    // would keep it without a new open and never meet the refusal.
    t.kit.close({});
    EXPECT_FALSE(t.link.openAll());
    EXPECT_EQ(t.link.openFailure().cause, FailureCause::SystemError);
    EXPECT_EQ(t.link.openFailure().step, DeviceStep::OpenInterface);
}

TEST(HidIowKit, NothingListedIsNoInterfaceAndOtherProductsAreLeftAlone) {
    VirtualClock clock;
    HidLibraryModel hid(clock);
    hid.addChip("00000001", 0x1502);  // a chip of the vendor this program does not drive
    hid.addInterface("00000001", 1);
    {
        // The kit lives in an inner scope so that it is gone before the check that the library was
        // finished, while the model still exists to be asked.
        HidIowKit kit(hid);
        GatewayLink link(kit, clock);
        EXPECT_FALSE(link.openAll());
        // Nothing was refused, so the kit has no problem to report; it is the link that tells the
        // empty result as NoInterface.
        EXPECT_EQ(kit.openProblem(), FailureCause::None);
        EXPECT_EQ(link.openFailure().cause, FailureCause::NoInterface);
        EXPECT_EQ(hid.openInterfaces(), 0);
    }
    EXPECT_TRUE(hid.finished) << "the library is left tidy";
}

TEST(HidIowKit, TheSerialNumberIsCutToNineCharacters) {
    // Shorter than the limit, exactly nine, twelve cut to the first nine, and an empty one that
    // stays empty.
    const std::pair<std::string, std::string> cases[] = {
        {"0000AAAA", "0000AAAA"}, {"123456789", "123456789"}, {"123456789ABC", "123456789"}, {"", ""}};
    for (const auto& [given, kept] : cases) {
        VirtualClock clock;
        HidLibraryModel hid(clock);
        hid.addChip(given, 0x1501);
        hid.addInterface(given, 1);
        HidIowKit kit(hid);
        EXPECT_EQ(kit.serialNumber(kit.openAll()), kept) << given;
    }
}

// A whole EEPROM write and read back through the HID backend, split into reports of each chip's
// size: the bytes arrive in the simulated EEPROM and come back equal.
TEST(HidIowKit, AnEepromWriteAndReadBackPassThroughWhole) {
    for (const std::uint16_t product : {0x1501, 0x1500, 0x1503}) {
        SCOPED_TRACE(product);
        TwoChips t(product, 0x1501);
        ASSERT_TRUE(t.link.openAll());
        t.link.useFirstInterface();
        t.link.setReportTimeouts();
        t.link.i2c().setI2cMode(1);
        // These are 24 characters, more than one 8-byte report can hold. The ü is 0xFC, so it also
        // checks that a value above 0x7F survives both ways.
        const ByteText text = u"Treppenhaus Süd, Taste 1";
        Eeprom& eeprom = t.link.eeprom();
        const DeviceResult written = product == 0x1503
                                         ? eeprom.writeEepromBytesWide(0x01, 0x00, nullptr, text)
                                         : eeprom.writeEepromBytes(0x01, 0x00, nullptr, text);
        ASSERT_TRUE(written.ok()) << describe(written);
        // An EEPROM does not respond while it stores a page, and the virtual clock advances only
        // when told to, so the wait has to be spent here before reading.
        t.clock.spendMs(10);  // the write cycle
        ByteText read;
        // 0x0100 is the place written above, its high byte 0x01 and low byte 0x00 joined into one
        // address.
        const DeviceResult readBack = eeprom.readFrom(0x0100, static_cast<int>(text.size()), read);
        ASSERT_TRUE(readBack.ok()) << describe(readBack);
        EXPECT_EQ(read, text);
    }
}

}  // namespace
