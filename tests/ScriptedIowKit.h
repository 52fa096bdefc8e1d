#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "DevicePrinters.h"
#include "device/IowKit.h"

// An interface that records every report written and answers with reports planned by the test,
// for the answers the simulated gateway would never give (both error flags, odd status bytes).
class ScriptedIowKit : public IowKit {
public:
    using Bytes = std::vector<std::uint8_t>;

    explicit ScriptedIowKit(std::uint16_t product = 0x1501) : product_(product) {}

    // An answer is padded with zeros to the report length; an answer marked short comes back
    // with its own length only.
    void answer(Bytes bytes, bool complete = true) { answers_.push_back({std::move(bytes), complete}); }
    const std::vector<Bytes>& written() const { return written_; }
    void failWrites() { failWrites_ = true; }

    IowHandle openAll() override { return IowHandle(1); }
    void close(IowHandle) override {}
    unsigned count() override { return 1; }
    IowHandle interfaceByNumber(unsigned) override { return IowHandle(1); }
    std::uint16_t productId(IowHandle handle) override { return handle ? product_ : 0; }
    std::string serialNumber(IowHandle) override { return "0000ABCD"; }
    void setReadTimeout(IowHandle, unsigned) override {}
    void setWriteTimeout(IowHandle, unsigned) override {}

    std::size_t writeReport(IowHandle, int, const std::uint8_t* buffer, std::size_t length) override {
        written_.emplace_back(buffer, buffer + length);
        return failWrites_ ? length - 1 : length;
    }
    std::size_t readReport(IowHandle, int, std::uint8_t* buffer, std::size_t length) override {
        if (answers_.empty()) {
            return 0;
        }
        Planned next = std::move(answers_.front());
        answers_.pop_front();
        next.bytes.resize(next.complete ? length : std::min(next.bytes.size(), length), 0);
        std::copy(next.bytes.begin(), next.bytes.end(), buffer);
        return next.bytes.size();
    }

private:
    struct Planned {
        Bytes bytes;
        bool complete;
    };
    std::uint16_t product_;
    std::vector<Bytes> written_;
    std::deque<Planned> answers_;
    bool failWrites_ = false;
};
