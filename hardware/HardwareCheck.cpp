// tk570-hardware-check: lists the attached IO-Warrior interfaces, probes each one's I2C bus for
// the DALI bridge, the EEPROM and the transceiver, and reads the function names and codes. Only
// the I2C enable report and register pointers are sent; nothing is written to the gateway.
#include <cstdio>
#include <string>

#include "device/DaliBridge.h"
#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/I2cResult.h"
#include "device/SystemClock.h"
#include "device/Transceiver.h"
#include "hardware/LinuxIowKit.h"
#include "hardware/LinuxSystemCalls.h"
#include "hardware/PrintableText.h"

namespace {

// False when a bus device did not answer, a read failed or the interface went away.
bool checkInterface(I2cLink& link, IowKit& kit, IowHandle handle) {
    std::printf("%s (report size %d)\n", link.serialNumberText().c_str(), link.getReportSize());
    kit.setReadTimeout(handle, 1000);
    kit.setWriteTimeout(handle, 1000);
    link.setI2cMode(1);
    const std::pair<std::uint8_t, const char*> devices[] = {{DaliBridge::Address, "DALI bridge"},
                                                            {Eeprom::Address, "EEPROM"},
                                                            {Transceiver::Address, "transceiver"}};
    bool all = true;
    for (const auto& [address, name] : devices) {
        link.clock().sleepMs(50);
        const int result = link.probeI2cAddress(address);
        std::printf("  %-12s 0x%02X: %s (%d)\n", name, address, result == 1 ? "answers" : "does not answer",
                    result);
        all = all && result == 1;
    }
    bool readsOk = true;
    if (all) {
        Eeprom eeprom(link);
        ByteText block;
        const int read = link.transferClassOf() == TransferClass::None
                             ? 0
                             : eeprom.readEepromRange(0x1C, nullptr, 1024, block);
        const std::size_t end = block.find(u";END");
        readsOk = read == 1;
        std::printf("  function names: %s\n", read != 1               ? "could not be read"
                                              : end == ByteText::npos ? "none stored"
                                                                      : "");
        if (read == 1 && end != ByteText::npos) {
            std::string line;
            for (std::size_t i = 0; i < end; ++i) {
                const char16_t c = block[i];
                if (c == u';') {
                    std::printf("    %s\n", line.c_str());
                    line.clear();
                } else {
                    line += printableCharacter(c);
                }
            }
            std::printf("    %s\n", line.c_str());
        }
        DaliBridge bridge(link);
        BridgeBlock codes{};
        if (bridge.readBridgeBlock(codes) == I2cResult::Success) {
            std::printf("  function codes (value/address):");
            for (int i = 0; i < 8; ++i) {
                std::printf(" %02X/%02X", codes[static_cast<std::size_t>(i)],
                            codes[static_cast<std::size_t>(8 + i)]);
            }
            std::printf("\n");
        } else {
            readsOk = false;
            std::printf("  function codes: could not be read\n");
        }
    }
    link.setI2cMode(0);
    // The driver forgets a chip whose node reported it gone.
    if (kit.productId(handle) == 0) {
        std::printf("  interface gone\n");
        return false;
    }
    return all && readsOk;
}

}  // namespace

int main() {
    LinuxSystemCalls calls;
    LinuxIowKit kit(calls);
    SystemClock clock;
    I2cLink link(kit, clock);
    const IowHandle first = kit.openAll();
    if (!first) {
        std::printf("No IO-Warrior interface found.%s%s\n", kit.lastProblem().empty() ? "" : " ",
                    kit.lastProblem().c_str());
        std::printf(
            "Is it plugged in, is the iowarrior driver loaded (lsmod | grep iowarrior), and may you use\n"
            "/dev/usb/iowarrior* (see the README, real hardware)?\n");
        return 1;
    }
    bool allOk = true;
    const unsigned count = kit.count();
    for (unsigned number = 1; number <= count; ++number) {
        const IowHandle handle = kit.interfaceByNumber(number);
        if (!handle) {
            std::printf("interface %u: interface gone\n", number);
            allOk = false;
            continue;
        }
        allOk = checkInterface(link, kit, handle) && allOk;
    }
    kit.close(first);
    return allOk ? 0 : 1;
}
