#pragma once

#include <QByteArray>
#include <array>
#include <bitset>
#include <optional>
#include <utility>
#include <vector>

#include "device/EepromMap.h"
#include "gateway/WriteStep.h"

// What the connected gateway holds, as far as the program knows it: the EEPROM bytes, key bytes
// and bridge block it read, or wrote and read back, since the connect. A transfer sends only the
// steps whose bytes differ from it. Whatever a command changes otherwise (learning, erasing, a
// failed write) is forgotten, so that it is written again rather than trusted.
class GatewayImage {
public:
    static constexpr int EepromSize = EepromMap::Size;
    static constexpr int Channels = 32;

    void clear();
    void takeEeprom(int address, const QByteArray& bytes);
    void takeKeyBytes(int channelIndex, const QByteArray& packed);
    void takeBridgeBlock(const QByteArray& block);
    void forgetKeyBytes();
    void forgetBridgeBlock() { bridge_.reset(); }
    // A step written and read back as the same bytes; a step that failed (its target unknown).
    void take(const WriteStep& step);
    void forget(const WriteStep& step);
    // True when the gateway is known to hold exactly the step's bytes already.
    bool holds(const WriteStep& step) const;
    // What the gateway is known to hold where the step writes, as many bytes as the step has;
    // none when any of them is unknown.
    std::optional<QByteArray> held(const WriteStep& step) const;
    // The EEPROM byte at the address, when known.
    std::optional<char> eepromByte(int address) const;
    // The learned channels' key bytes known, by channel index.
    std::vector<std::pair<int, QByteArray>> knownKeyBytes() const;
    // The steps that would change something, in their order.
    std::vector<WriteStep> changedSteps(const std::vector<WriteStep>& steps) const;

private:
    QByteArray eeprom_ = QByteArray(EepromSize, '\0');
    std::bitset<EepromSize> known_;
    std::array<std::optional<QByteArray>, Channels> keys_;
    std::optional<QByteArray> bridge_;
};
