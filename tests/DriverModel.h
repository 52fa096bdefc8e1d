/*
 * Answers the backend's system calls from memory, so that device code runs without hardware and
 * waits in virtual time. A test first adds a chip, then its nodes, and may later deny access or
 * unplug it; the backend lists the nodes, opens one and uses the returned descriptor for its
 * further calls. A descriptor is the node's index plus 100, and nodes are never removed, so it
 * stays valid after an unplug. Failures come back as negative errno values.
 */
#pragma once

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "device/VirtualClock.h"
#include "hardware/SystemCalls.h"
#include "sim/SimInterface.h"

// The kernel's iowarrior driver as the backend sees it: two nodes per chip, exclusive opens,
// the special-mode node carrying the reports of a simulated interface, ENODEV once unplugged.
class DriverModel : public SystemCalls {
public:
    // The clock is shared with the simulated chips and held by reference, so it must outlive the
    // model.
    explicit DriverModel(VirtualClock& clock) : clock_(clock) {}

    struct Node {
        std::string path;
        std::string serial;
        std::uint32_t product = 0;
        std::uint32_t interfaceNumber = 0;
        std::uint32_t reportSize = 0;
        // Points into chips_, which owns the interface; null unless interfaceNumber is 1.
        SimInterface* special = nullptr;
        bool open = false;
        bool plugged = true;
        bool denied = false;  // the user may not open it, as without the udev rule
    };

    // The returned reference stays valid when more chips are added, because each is allocated on
    // its own. The chip is not listed until addNode gives it a node.
    SimInterface& addChip(const std::string& serial, std::uint16_t product) {
        chips_.push_back(std::make_unique<SimInterface>(product, serial, clock_));
        chips_.back()->attachGateway(GatewayState{});
        return *chips_.back();
    }
    // Needs an earlier addChip with the same serial number; an unknown one adds nothing. Paths
    // count over all chips, so the third node ends in "iowarrior2".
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
    // The chip's nodes refuse this user, as the kernel does without the udev rule's access.
    void denyAccess(const std::string& serial) {
        for (Node& node : nodes_) {
            // A node denied earlier stays denied when another chip is named.
            node.denied = node.denied || node.serial == serial;
        }
    }
    // Open descriptors remain and can still be closed, but their other calls now fail with ENODEV.
    void unplug(const std::string& serial) {
        for (Node& node : nodes_) {
            if (node.serial == serial) {
                node.plugged = false;
            }
        }
    }
    // Lets a test check that the backend has closed what it opened.
    int openNodes() const {
        int open = 0;
        for (const Node& node : nodes_) {
            open += node.open ? 1 : 0;
        }
        return open;
    }

    // Denied and already open nodes are listed too; only opening them fails.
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
                // Denial is tested before EBUSY, so a denied node reports EACCES even while it is
                // open.
                if (nodes_[i].denied) {
                    return -EACCES;
                }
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
    // For nodes with a simulated interface. A waiting answer returns 1 and costs no time;
    // otherwise the whole timeout passes on the virtual clock and the result is 0.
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
        // A report must have exactly the node's size; a shorter or longer one never reaches the
        // simulation.
        if (length != n.reportSize) {
            return -EINVAL;
        }
        return static_cast<long>(n.special->writeReport(buffer, length));
    }

private:
    // at() throws for a number that belongs to no node: 99 becomes a huge index after the cast.
    Node& node(int descriptor) { return nodes_.at(static_cast<std::size_t>(descriptor - 100)); }

    VirtualClock& clock_;
    std::vector<std::unique_ptr<SimInterface>> chips_;
    std::vector<Node> nodes_;
};
