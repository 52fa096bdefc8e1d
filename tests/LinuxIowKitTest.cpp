/*
 * Runs LinuxIowKit, and the links built on it, against DriverModel, which stands in for the kernel
 * driver's nodes. openAll scans the nodes, pairs them by serial number and gives out handles that
 * interfaceByNumber returns counted from 1. Reports then pass from link to kit to driver, while
 * time passes on a virtual clock that driver and link share. Failures come back as short counts,
 * an empty handle or a recorded problem. The last test checks the escaping of characters for
 * terminal output.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "DriverModel.h"
#include "device/GatewayLink.h"
#include "device/I2cLink.h"
#include "device/VirtualClock.h"
#include "hardware/LinuxIowKit.h"
#include "hardware/PrintableText.h"

namespace {

// Two chips whose nodes interleave: A's pin interface, B's pin interface, A's special mode, B's.
struct TwoChips {
    // The body runs after the members below are built, so the nodes appear on a driver the kit
    // already knows; the kit finds them at openAll. The members are built in declaration order,
    // and each takes a reference to an earlier one, so their order must stay.
    TwoChips() {
        driver.addChip("0000AAAA", 0x1501);
        driver.addChip("0000BBBB", 0x1503);
        driver.addNode("0000AAAA", 0);
        driver.addNode("0000BBBB", 0);
        driver.addNode("0000AAAA", 1);
        driver.addNode("0000BBBB", 1);
    }
    VirtualClock clock;
    DriverModel driver{clock};
    LinuxIowKit kit{driver};
    I2cLink link{kit, clock};
};

TEST(LinuxIowKit, PairsTheTwoNodesOfEachChipBySerialAndKeepsTheSpecialModeNode) {
    TwoChips t;
    const IowHandle first = t.kit.openAll();
    ASSERT_EQ(t.kit.count(), 2u);
    EXPECT_EQ(first, t.kit.interfaceByNumber(1));
    EXPECT_EQ(t.kit.serialNumber(t.kit.interfaceByNumber(1)), "0000AAAA");
    EXPECT_EQ(t.kit.productId(t.kit.interfaceByNumber(1)), 0x1501);
    EXPECT_EQ(t.kit.serialNumber(t.kit.interfaceByNumber(2)), "0000BBBB");
    t.link.setHandle(t.kit.interfaceByNumber(2));
    EXPECT_EQ(t.link.getReportSize(), 64);
    EXPECT_EQ(t.driver.openNodes(), 2) << "the pin interfaces are closed again";
    for (unsigned number : {1u, 2u}) {
        const IowHandle handle = t.kit.interfaceByNumber(number);
        t.link.setHandle(handle);
        t.kit.setReadTimeout(handle, 1000);
        // I2C is enabled per chip and has to come before the probe, because a chip without it
        // gives no answer.
        t.link.setI2cMode(1);
        EXPECT_EQ(toProbeByte(t.link.probeI2cAddress(0xA0).code), 1) << number;
    }
    // Closing with the first handle releases the second chip's node as well: the count goes from 2
    // to 0.
    t.kit.close(first);
    EXPECT_EQ(t.driver.openNodes(), 0);
}

TEST(LinuxIowKit, AMissingAnswerComesBackShortAfterTheReadTimeOut) {
    TwoChips t;
    const IowHandle handle = t.kit.openAll();
    t.link.setHandle(handle);
    t.kit.setReadTimeout(handle, 1000);
    // Measured on the virtual clock, so the 1000 ms time-out costs the test no real waiting.
    const std::int64_t before = t.clock.nowMs();
    EXPECT_EQ(toProbeByte(t.link.probeI2cAddress(0xA0).code),
              255);  // I2C not enabled: the chip never answers
    EXPECT_GE(t.clock.nowMs() - before, 1000);
}

TEST(LinuxIowKit, UnpluggingInTheMiddleOfATransferFailsItWithoutAHang) {
    TwoChips t;
    const IowHandle handle = t.kit.openAll();
    t.link.setHandle(handle);
    t.link.setI2cMode(1);
    const std::uint8_t request[8] = {0x03, 0x01, 0xA1};
    // The request must be accepted before the cable is pulled; the read below then fails with an
    // answer outstanding, not for want of a request.
    ASSERT_EQ(t.kit.writeReport(handle, 1, request, 8), 8u);
    t.driver.unplug("0000AAAA");
    std::uint8_t answer[8] = {};
    EXPECT_EQ(t.kit.readReport(handle, 1, answer, 8), 0u);
    EXPECT_EQ(t.kit.writeReport(handle, 1, request, 8), 0u);
    EXPECT_EQ(t.kit.productId(handle), 0);
    // The rescan drops the vanished chip and numbers the rest from 1 again, so 0000BBBB moves from
    // number 2 to number 1. A number is good only until the next openAll, unlike the handle of a
    // chip still held.
    const IowHandle again = t.kit.openAll();
    EXPECT_EQ(again, t.kit.interfaceByNumber(1));
    EXPECT_EQ(t.kit.count(), 1u);
    EXPECT_EQ(t.kit.serialNumber(t.kit.interfaceByNumber(1)), "0000BBBB");
}

TEST(LinuxIowKit, ARescanKeepsTheHandlesOfHeldChipsAndDropsVanishedOnes) {
    TwoChips t;
    t.kit.openAll();
    const IowHandle second = t.kit.interfaceByNumber(2);
    const IowHandle rescanned = t.kit.openAll();
    EXPECT_EQ(rescanned, t.kit.interfaceByNumber(1));
    EXPECT_EQ(t.kit.count(), 2u);
    EXPECT_EQ(t.kit.interfaceByNumber(2), second) << "a device notification finds the chip in use again";
    t.driver.unplug("0000BBBB");
    t.kit.openAll();
    EXPECT_EQ(t.kit.count(), 1u);
    EXPECT_NE(t.kit.interfaceByNumber(1), second);
}

TEST(LinuxIowKit, ASecondOpenerGetsBusyAndFindsNoInterface) {
    TwoChips t;
    t.kit.openAll();
    // Both kits share one driver, and the first still holds its nodes open, which makes the driver
    // refuse the second.
    LinuxIowKit other(t.driver);
    EXPECT_FALSE(other.openAll());
    EXPECT_EQ(other.count(), 0u);
    EXPECT_NE(other.lastProblem().find("busy"), std::string::npos) << other.lastProblem();
}

// Without the udev rule's access the kernel refuses the open: the backend says so, by name and in
// the system's words.
TEST(LinuxIowKit, ANodeWithoutAccessIsToldAsPermissionDenied) {
    TwoChips t;
    t.driver.denyAccess("0000AAAA");
    t.driver.denyAccess("0000BBBB");
    EXPECT_FALSE(t.kit.openAll());
    EXPECT_EQ(t.kit.openProblem(), FailureCause::PermissionDenied);
    // Both chips are refused, and the text kept is that of the first node, iowarrior0.
    EXPECT_EQ(t.kit.openProblemText(), "/dev/usb/iowarrior0: Permission denied");
    EXPECT_EQ(t.kit.lastProblem(), t.kit.openProblemText());
    GatewayLink link(t.kit, t.clock);
    EXPECT_FALSE(link.openAll());
    const DeviceResult failure = link.openFailure();
    EXPECT_EQ(failure.cause, FailureCause::PermissionDenied);
    EXPECT_EQ(failure.device, 0);
    EXPECT_EQ(failure.step, DeviceStep::OpenInterface);
}

TEST(LinuxIowKit, NoNodeAtAllIsToldAsNoInterface) {
    VirtualClock clock;
    DriverModel driver(clock);
    LinuxIowKit kit(driver);
    GatewayLink link(kit, clock);
    EXPECT_FALSE(link.openAll());
    // With no node there was no open to refuse, so the kit has no cause to give; the link turns
    // the empty result into NoInterface.
    EXPECT_EQ(kit.openProblem(), FailureCause::None);
    EXPECT_EQ(link.openFailure().cause, FailureCause::NoInterface);
}

TEST(LinuxIowKit, WritesTakeExactlyOneReport) {
    TwoChips t;
    const IowHandle handle = t.kit.openAll();
    t.link.setHandle(handle);
    const std::uint8_t report[64] = {0x01, 0x01};
    // This chip is product 0x1501 with 8-byte reports, so 64 bytes are refused with 0 and not cut
    // to size. Number 0 is refused even with the right length.
    EXPECT_EQ(t.kit.writeReport(handle, 1, report, 64), 0u);
    EXPECT_EQ(t.kit.writeReport(handle, 0, report, 8), 0u);
    EXPECT_EQ(t.kit.writeReport(handle, 1, report, 8), 8u);
}

}  // namespace

namespace {

// Bytes read from a gateway reach the terminal only as text that cannot steer it.
TEST(HardwareCheckOutput, NameBytesArePrintedSafely) {
    // The backslash is doubled so that a name containing the text \x1B can be told from an escaped
    // control character. 0x9B is escaped because some terminals take it as the start of a control
    // sequence.
    const std::pair<char16_t, std::string> cases[] = {
        {u'A', "A"},     {u' ', " "},     {0xE4, "\xC3\xA4"},  // ä in UTF-8
        {0x1B, "\\x1B"}, {0x07, "\\x07"}, {0x00, "\\x00"},
        {0x7F, "\\x7F"}, {0x9B, "\\x9B"}, {u'\\', "\\\\"},
    };
    for (const auto& [character, printed] : cases) {
        EXPECT_EQ(printableCharacter(character), printed) << static_cast<int>(character);
    }
}

}  // namespace
