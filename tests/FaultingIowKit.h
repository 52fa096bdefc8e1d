#pragma once

#include <functional>

#include "sim/SimulatedIowKit.h"

// The simulated interfaces behind a kit that can do something (unplug the interface, silence a
// bus device) just before the n-th request report from now goes out.
class FaultingIowKit : public IowKit {
public:
    explicit FaultingIowKit(SimulatedIowKit& inner) : inner_(inner) {}

    SimulatedIowKit& inner() { return inner_; }
    // The action runs once, before request report `position` (1 = the next one).
    void atRequest(int position, std::function<void()> action) {
        countdown_ = position;
        action_ = std::move(action);
    }
    void disarm() { countdown_ = 0; }
    std::size_t requests() const { return requests_; }

    IowHandle openAll() override { return inner_.openAll(); }
    void close(IowHandle handle) override { inner_.close(handle); }
    unsigned count() override { return inner_.count(); }
    IowHandle interfaceByNumber(unsigned number) override { return inner_.interfaceByNumber(number); }
    std::uint16_t productId(IowHandle handle) override { return inner_.productId(handle); }
    std::string serialNumber(IowHandle handle) override { return inner_.serialNumber(handle); }
    void setReadTimeout(IowHandle handle, unsigned ms) override { inner_.setReadTimeout(handle, ms); }
    void setWriteTimeout(IowHandle handle, unsigned ms) override { inner_.setWriteTimeout(handle, ms); }
    std::size_t writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                            std::size_t length) override {
        ++requests_;
        if (countdown_ > 0 && --countdown_ == 0 && action_) {
            action_();
        }
        return inner_.writeReport(handle, pipe, buffer, length);
    }
    std::size_t readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) override {
        return inner_.readReport(handle, pipe, buffer, length);
    }

private:
    SimulatedIowKit& inner_;
    std::function<void()> action_;
    int countdown_ = 0;
    std::size_t requests_ = 0;
};
