#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "device/I2cLink.h"
#include "device/VirtualClock.h"
#include "hardware/LinuxIowKit.h"
#include "hardware/PrintableText.h"
#include "sim/SimInterface.h"

namespace {

// The kernel's iowarrior driver as the backend sees it: two nodes per chip, exclusive opens,
// the special-mode node carrying the reports of a simulated interface, ENODEV once unplugged.
class DriverModel : public SystemCalls {
public:
    explicit DriverModel(VirtualClock& clock) : clock_(clock) {}

    struct Node {
        std::string path;
        std::string serial;
        std::uint32_t product = 0;
        std::uint32_t interfaceNumber = 0;
        std::uint32_t reportSize = 0;
        SimInterface* special = nullptr;
        bool open = false;
        bool plugged = true;
    };

    SimInterface& addChip(const std::string& serial, std::uint16_t product) {
        chips_.push_back(std::make_unique<SimInterface>(product, serial, clock_));
        chips_.back()->attachGateway(GatewayState{});
        return *chips_.back();
    }
    void addNode(const std::string& serial, std::uint32_t interfaceNumber) {
        for (const auto& chip : chips_) {
            if (chip->serialNumber() == serial) {
                Node node;
                node.path = "/dev/usb/iowarrior" + std::to_string(nodes_.size());
                node.serial = serial;
                node.product = chip->productId();
                node.interfaceNumber = interfaceNumber;
                node.reportSize = interfaceNumber == 1 ? static_cast<std::uint32_t>(chip->reportSize()) : 4;
                node.special = interfaceNumber == 1 ? chip.get() : nullptr;
                nodes_.push_back(node);
            }
        }
    }
    void unplug(const std::string& serial) {
        for (Node& node : nodes_) {
            if (node.serial == serial) {
                node.plugged = false;
            }
        }
    }
    int openNodes() const {
        int open = 0;
        for (const Node& node : nodes_) {
            open += node.open ? 1 : 0;
        }
        return open;
    }

    std::vector<std::string> deviceNodes() override {
        std::vector<std::string> paths;
        for (const Node& node : nodes_) {
            if (node.plugged) {
                paths.push_back(node.path);
            }
        }
        return paths;
    }
    int openNode(const std::string& path) override {
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            if (nodes_[i].path == path && nodes_[i].plugged) {
                if (nodes_[i].open) {
                    return -EBUSY;
                }
                nodes_[i].open = true;
                return static_cast<int>(100 + i);
            }
        }
        return -ENOENT;
    }
    void closeNode(int descriptor) override { node(descriptor).open = false; }
    int info(int descriptor, IowarriorNodeInfo& info) override {
        const Node& n = node(descriptor);
        if (!n.plugged) {
            return -ENODEV;
        }
        info = {0x07C0, n.product, n.serial, 0x1010, 1, 100, n.interfaceNumber, n.reportSize};
        return 0;
    }
    int waitReadable(int descriptor, int timeoutMs) override {
        const Node& n = node(descriptor);
        if (!n.plugged) {
            return -ENODEV;
        }
        if (n.special->hasAnswer()) {
            return 1;
        }
        clock_.spendMs(timeoutMs);
        return 0;
    }
    long readNode(int descriptor, std::uint8_t* buffer, std::size_t length) override {
        const Node& n = node(descriptor);
        return n.plugged ? static_cast<long>(n.special->readReport(buffer, length)) : -ENODEV;
    }
    long writeNode(int descriptor, const std::uint8_t* buffer, std::size_t length) override {
        const Node& n = node(descriptor);
        if (!n.plugged) {
            return -ENODEV;
        }
        if (length != n.reportSize) {
            return -EINVAL;
        }
        return static_cast<long>(n.special->writeReport(buffer, length));
    }

private:
    Node& node(int descriptor) { return nodes_.at(static_cast<std::size_t>(descriptor - 100)); }

    VirtualClock& clock_;
    std::vector<std::unique_ptr<SimInterface>> chips_;
    std::vector<Node> nodes_;
};

// Two chips whose nodes interleave: A's pin interface, B's pin interface, A's special mode, B's.
struct TwoChips {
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
        t.link.setI2cMode(1);
        EXPECT_EQ(toProbeByte(t.link.probeI2cAddress(0xA0).code), 1) << number;
    }
    t.kit.close(first);
    EXPECT_EQ(t.driver.openNodes(), 0);
}

TEST(LinuxIowKit, AMissingAnswerComesBackShortAfterTheReadTimeOut) {
    TwoChips t;
    const IowHandle handle = t.kit.openAll();
    t.link.setHandle(handle);
    t.kit.setReadTimeout(handle, 1000);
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
    ASSERT_EQ(t.kit.writeReport(handle, 1, request, 8), 8u);
    t.driver.unplug("0000AAAA");
    std::uint8_t answer[8] = {};
    EXPECT_EQ(t.kit.readReport(handle, 1, answer, 8), 0u);
    EXPECT_EQ(t.kit.writeReport(handle, 1, request, 8), 0u);
    EXPECT_EQ(t.kit.productId(handle), 0);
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
    LinuxIowKit other(t.driver);
    EXPECT_FALSE(other.openAll());
    EXPECT_EQ(other.count(), 0u);
    EXPECT_NE(other.lastProblem().find("busy"), std::string::npos) << other.lastProblem();
}

TEST(LinuxIowKit, WritesTakeExactlyOneReport) {
    TwoChips t;
    const IowHandle handle = t.kit.openAll();
    t.link.setHandle(handle);
    const std::uint8_t report[64] = {0x01, 0x01};
    EXPECT_EQ(t.kit.writeReport(handle, 1, report, 64), 0u);
    EXPECT_EQ(t.kit.writeReport(handle, 0, report, 8), 0u);
    EXPECT_EQ(t.kit.writeReport(handle, 1, report, 8), 8u);
}

}  // namespace

namespace {

// Bytes read from a gateway reach the terminal only as text that cannot steer it.
TEST(HardwareCheckOutput, NameBytesArePrintedSafely) {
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
