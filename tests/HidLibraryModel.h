#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "device/VirtualClock.h"
#include "hardware/HidCalls.h"
#include "sim/SimInterface.h"

// The HID library as the HID backend sees it: two interfaces per chip, the special-mode one
// carrying the reports of a simulated interface. As hidapi's contract says, an output report goes
// with its report id first (0: the chips have no numbered reports) and its length counts the id;
// an input report comes without one. Faults: a refused open, a write that takes fewer bytes or
// fails, an answer cut short, an unplugged chip (its interfaces unlisted, its transfers -1).
class HidLibraryModel : public HidCalls {
public:
    explicit HidLibraryModel(VirtualClock& clock) : clock_(clock) {}

    struct Interface {
        std::string path;
        std::string serial;
        std::uint16_t product = 0;
        int number = 0;
        SimInterface* chip = nullptr;
        bool plugged = true;
        bool refused = false;
        bool open = false;
    };
    // What the model's writes and reads met; for the checks.
    struct Written {
        std::string path;
        std::vector<std::uint8_t> bytes;
    };

    SimInterface& addChip(const std::string& serial, std::uint16_t product) {
        chips_.push_back(std::make_unique<SimInterface>(product, serial, clock_));
        chips_.back()->attachGateway(GatewayState{});
        return *chips_.back();
    }
    // Lists one interface of the chip with the serial number; its path names the chip's place.
    void addInterface(const std::string& serial, int number) {
        for (const auto& chip : chips_) {
            if (chip->serialNumber() == serial) {
                interfaces_.push_back({"1-" + serial + ":1." + std::to_string(number), serial,
                                       chip->productId(), number, chip.get()});
            }
        }
    }
    void refuseOpen(const std::string& serial) {
        each(serial, [](Interface& i) { i.refused = true; });
    }
    void unplug(const std::string& serial) {
        each(serial, [](Interface& i) { i.plugged = false; });
    }
    std::string specialPath(const std::string& serial) const { return "1-" + serial + ":1.1"; }
    int openInterfaces() const {
        return static_cast<int>(
            std::count_if(interfaces_.begin(), interfaces_.end(), [](const Interface& i) { return i.open; }));
    }

    // The next write takes only this many bytes (report id included); -1 fails it.
    int nextWriteTakes = 0;
    bool nextWriteCut = false;
    // The next answer comes back with only this many bytes.
    std::size_t nextAnswerBytes = 0;
    bool nextAnswerCut = false;
    std::vector<Written> written;
    std::vector<int> readTimeouts;
    bool finished = false;

    std::vector<HidInterfaceInfo> enumerate(std::uint16_t vendor) override {
        std::vector<HidInterfaceInfo> listed;
        for (const Interface& i : interfaces_) {
            if (i.plugged && vendor == 0x07C0) {
                listed.push_back({i.path, 0x07C0, i.product, i.number});
            }
        }
        return listed;
    }
    Device open(const std::string& path) override {
        for (std::size_t n = 0; n < interfaces_.size(); ++n) {
            Interface& i = interfaces_[n];
            if (i.path == path && i.plugged) {
                if (i.refused) {
                    error_ = "Permission denied";
                    return 0;
                }
                i.open = true;
                return n + 1;
            }
        }
        error_ = "No such device";
        return 0;
    }
    std::string lastError() override { return error_; }
    void close(Device device) override { at(device).open = false; }
    std::string serialNumber(Device device) override { return at(device).serial; }
    int write(Device device, const std::uint8_t* data, std::size_t length) override {
        Interface& i = at(device);
        written.push_back({i.path, std::vector<std::uint8_t>(data, data + length)});
        if (!i.plugged || length < 1 || data[0] != 0) {
            return -1;  // a report id the chip does not know
        }
        if (nextWriteCut) {
            nextWriteCut = false;
            return nextWriteTakes;
        }
        if (i.number != 1) {
            return static_cast<int>(length);  // the pin interface takes it and never answers
        }
        return static_cast<int>(i.chip->writeReport(data + 1, length - 1) + 1);
    }
    int read(Device device, std::uint8_t* buffer, std::size_t length, int timeoutMs) override {
        Interface& i = at(device);
        readTimeouts.push_back(timeoutMs);
        if (!i.plugged) {
            return -1;
        }
        if (i.number != 1 || !i.chip->hasAnswer()) {
            clock_.spendMs(timeoutMs);
            return 0;
        }
        const std::size_t got = i.chip->readReport(buffer, length);
        if (nextAnswerCut) {
            nextAnswerCut = false;
            return static_cast<int>(std::min(got, nextAnswerBytes));
        }
        return static_cast<int>(got);
    }
    void finish() override { finished = true; }

private:
    template <typename Change>
    void each(const std::string& serial, Change change) {
        for (Interface& i : interfaces_) {
            if (i.serial == serial) {
                change(i);
            }
        }
    }
    Interface& at(Device device) { return interfaces_.at(device - 1); }

    VirtualClock& clock_;
    std::vector<std::unique_ptr<SimInterface>> chips_;
    std::vector<Interface> interfaces_;
    std::string error_;
};
