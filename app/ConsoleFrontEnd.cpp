/*
 * Runs one command-line session on the simulated gateway: run() reads the options, opens the state
 * file, drives a Session through connecting, optional learning, listing and disconnecting, and
 * then saves the state. The Session keeps one interface handle, which connect() opens and the
 * later calls pass to the device classes, so connect() has to come first. The transceiver, the
 * EEPROM and the DALI bridge share one link, and that link works on the simulator's kit. A bad
 * argument or a state file that cannot be opened or saved gives status 2, a gateway that does not
 * answer gives 1.
 */
#include "app/ConsoleFrontEnd.h"

#include <array>
#include <iomanip>
#include <ostream>

#include "device/DaliBridge.h"
#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/I2cResult.h"
#include "device/SystemClock.h"
#include "device/Transceiver.h"
#include "sim/SimulatorSession.h"

namespace {

constexpr const char* Usage =
    "usage: tk570-konfigurator --simulate[=FILE] [--learn]\n"
    "  --simulate[=FILE]  work on the simulated gateway kept in FILE\n"
    "                     (default: ~/.local/share/tk570-konfigurator/simulated-gateway.txt)\n"
    "  --learn            teach a new simulated hand transmitter to the first free channel\n";

// One byte a character: the EEPROM's texts are ISO 8859-1.
std::string Utf8Of(const ByteText& text) {
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            // Two bytes are enough for this character set: 0xFC becomes 0xC3 0xBC, the upper two
            // bits in the first byte and the lower six in the second.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The eight names before ";END", or none when the block holds no function table.
std::vector<ByteText> FunctionNamesOf(const ByteText& block) {
    const std::size_t end = block.find(u";END");
    std::vector<ByteText> names;
    // A block that starts with ";END" counts as holding no table, the same as one without the
    // marker.
    if (end == ByteText::npos || end == 0) {
        return names;
    }
    // The semicolon of the end marker is kept, so the last name is closed like the others and the
    // search in the loop finds one each time: "A;B;END" is cut to "A;B;" and gives "A" and "B".
    const ByteText text = block.substr(0, end + 1);
    // The limit of eight also keeps printFunctions() inside its array of eight codes, which it
    // indexes by the position of the name.
    for (std::size_t start = 0; start < text.size() && names.size() < 8;) {
        const std::size_t semicolon = text.find(u';', start);
        names.push_back(text.substr(start, semicolon - start));
        start = semicolon + 1;
    }
    return names;
}

// What the bridge block says about one function. A keyKind of 1 is printed as two-key, and any
// other value as one-key.
struct FunctionCodes {
    std::uint8_t valueByte = 0;
    std::uint8_t addressByte = 0;
    int keyKind = 0;
};

class Session {
public:
    Session(SimulatedIowKit& kit, Clock& clock, std::ostream& out)
        : kit_(kit), link_(kit, clock), transceiver_(link_), eeprom_(link_), bridge_(link_), out_(out) {}

    // True if all three devices answered. A missing one does not end the loop, so the user sees
    // the state of each.
    bool connect() {
        handle_ = kit_.openAll();
        if (!handle_) {
            out_ << "No interface found.\n";
            return false;
        }
        out_ << "Interface: " << link_.SerialNumberText(handle_) << "\n";
        kit_.setReadTimeout(handle_, 1000);
        kit_.setWriteTimeout(handle_, 1000);
        // The probes below go over I2C, so the mode is switched on first; disconnect() switches it
        // off again.
        link_.SetI2cMode(handle_, 1);
        const std::pair<std::uint8_t, const char*> devices[] = {{DaliBridge::Address, "DALI bridge"},
                                                                {Eeprom::Address, "EEPROM"},
                                                                {Transceiver::Address, "transceiver"}};
        bool all = true;
        for (const auto& [address, name] : devices) {
            // The bridge is first in the list and is probed at once; the other two each get a
            // pause of 50 ms before their probe.
            if (address != DaliBridge::Address) {
                link_.clock().sleepMs(50);
            }
            const std::uint8_t result = link_.ProbeI2cAddress(handle_, address);
            // The address is converted to int because a std::uint8_t would be printed as a
            // character.
            out_ << "  " << std::left << std::setw(12) << name << " at 0x" << std::hex << std::uppercase
                 << int(address) << std::dec << ": "
                 << (result == 1 ? "present" : "not found (" + std::to_string(result) + ")") << "\n";
            all = all && result == 1;
        }
        return all;
    }

    void printChannels() {
        std::array<int, 32> channels{};
        int count = 0;
        if (transceiver_.ReadChannelBitmap(handle_, channels, count) != I2cResult::Success) {
            out_ << "The occupied channels could not be read.\n";
            return;
        }
        out_ << "Occupied channels: " << count << "\n";
        for (int channel : channels) {
            if (channel != 0) {
                // An occupied entry holds its channel number counted from 1, a free one holds 0.
                // The transceiver counts from 0, so channel 5 is read with index 4.
                const auto read = transceiver_.ReadKeyBytes(handle_, channel - 1);
                const KeyCodes codes = UnpackKeyBytes(read.packed);
                // The left alignment set in connect() stays on the stream, so it is turned back
                // here, and the fill character is reset to a space for later output.
                out_ << "  " << std::right << std::setw(2) << std::setfill('0') << channel
                     << std::setfill(' ') << "  key codes A " << int(codes[0]) << ", B " << int(codes[1])
                     << ", C " << int(codes[2]) << ", D " << int(codes[3]) << "\n";
            }
        }
    }

    void printFunctions() {
        ByteText block;
        const TransferClass transferClass = link_.TransferClassOf(handle_);
        if (transferClass == TransferClass::None ||
            eeprom_.ReadEepromRange(handle_, 0x1C, nullptr, 1024, block) != I2cResult::Success) {
            out_ << "The function names could not be read.\n";
            return;
        }
        std::array<FunctionCodes, 8> codes{};
        BridgeBlock bridgeBlock{};
        // A failed read of the bridge does not stop the listing: the names are still printed, and
        // haveCodes leaves out the bracketed codes.
        const bool haveCodes = bridge_.ReadBridgeBlock(handle_, bridgeBlock) == I2cResult::Success;
        ParseBridgeBlock(bridgeBlock, codes);
        const std::vector<ByteText> names = FunctionNamesOf(block);
        if (names.empty()) {
            out_ << "Functions: none stored yet (a factory-new gateway).\n";
            return;
        }
        out_ << "Functions:\n";
        for (std::size_t i = 0; i < names.size(); ++i) {
            // An empty name, a single space and the text "-1" all stand for a function without a
            // name.
            const bool assigned = !(names[i].empty() || names[i] == u" " || names[i] == u"-1");
            out_ << "  " << i + 1 << ": " << (assigned ? Utf8Of(names[i]) : "(not assigned)");
            if (haveCodes) {
                out_ << "  [value 0x" << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
                     << int(codes[i].valueByte) << ", address 0x" << std::setw(2) << int(codes[i].addressByte)
                     << std::dec << std::setfill(' ')
                     << (codes[i].keyKind == 1 ? ", two-key]" : ", one-key]");
            }
            out_ << "\n";
        }
    }

    // Teaches a new hand transmitter to the first free channel, pressing its key A.
    void learnNewTransmitter() {
        std::array<int, 32> channels{};
        int count = 0;
        // Turning away a full transceiver here is what lets the search below run without a bound:
        // below 32 occupied channels there is a zero entry to stop at.
        if (transceiver_.ReadChannelBitmap(handle_, channels, count) != I2cResult::Success || count == 32) {
            out_ << "No free channel.\n";
            return;
        }
        int index = 0;
        while (channels[static_cast<std::size_t>(index)] != 0) {
            ++index;
        }
        auto& transmitters = kit_.transmitters();
        // Id and name number both come from the list size before the new entry is added: with two
        // transmitters present, the id is 0x00A10003 and the name ends in 3.
        const std::uint32_t id = 0x00A10000u + static_cast<std::uint32_t>(transmitters.size()) + 1;
        transmitters.push_back({id, "Hand transmitter " + std::to_string(transmitters.size() + 1)});
        transceiver_.WriteKeyBytes(handle_, index, {0, 0});
        if (transceiver_.StartLearning(handle_, index) != I2cResult::Success) {
            out_ << "The transceiver did not take the learn command.\n";
            return;
        }
        // The key is pressed after the learn command was accepted, so that the press falls into
        // the learning phase.
        kit_.pressKey(id, 0);
        // Polls the status up to 100 times, 100 ms apart, so the waits add up to 10 seconds at
        // most. A failed register read leaves the loop early and ends in the same message as a
        // timeout.
        for (int tick = 0; tick < 100; ++tick) {
            link_.clock().sleepMs(100);
            std::uint8_t status = 0;
            if (transceiver_.ReadTransceiverRegister(handle_, Transceiver::StatusRegister, status) != 1) {
                break;
            }
            const TransceiverOutcome outcome = OutcomeOfStatus(status);
            // Any outcome but Waiting ends the poll; one that is not Success is reported as
            // already known.
            if (outcome != TransceiverOutcome::Waiting) {
                out_ << (outcome == TransceiverOutcome::Success ? "Learned into channel "
                                                                : "Already known; channel ")
                     << index + 1 << ".\n";
                return;
            }
        }
        out_ << "No answer from the transceiver.\n";
    }

    void disconnect() {
        // The order matters: the mode change travels over I2C and needs that mode still on, and
        // closing comes last because both steps use the handle. run() calls this whether or not
        // connect() succeeded.
        transceiver_.WriteModeAndWait(handle_, Transceiver::Resting);
        link_.SetI2cMode(handle_, 0);
        kit_.close(handle_);
    }

    void enterReceiveMode() { transceiver_.WriteModeAndWait(handle_, Transceiver::Receive); }

private:
    SimulatedIowKit& kit_;
    // Declared ahead of the three devices because members are built in this order and each device
    // is handed the link.
    I2cLink link_;
    Transceiver transceiver_;
    Eeprom eeprom_;
    DaliBridge bridge_;
    std::ostream& out_;
    IowHandle handle_;
};

}  // namespace

int ConsoleFrontEnd::run(const std::vector<std::string>& arguments) {
    std::string statePath;
    bool simulate = false;
    bool learn = false;
    for (const std::string& argument : arguments) {
        if (argument == "--simulate") {
            simulate = true;
        } else if (argument.rfind("--simulate=", 0) == 0) {
            simulate = true;
            // Eleven is the length of "--simulate=". An empty rest, as in "--simulate=", falls
            // back to the default path below, like the bare option.
            statePath = argument.substr(11);
        } else if (argument == "--learn") {
            learn = true;
        } else {
            err_ << Usage;
            return 2;
        }
    }
    if (!simulate) {
        err_ << "No real interface backend in this build yet; start with --simulate.\n" << Usage;
        return 2;
    }
    if (statePath.empty()) {
        statePath = DefaultSimulatorStatePath();
    }

    SystemClock clock;
    SimulatorSession simulator(clock);
    // Returns before a Session exists and before save() is reached, which keeps the promise in the
    // message that the file is untouched.
    if (const std::string error = simulator.open(statePath); !error.empty()) {
        err_ << "Simulated gateway: " << error << "\nThe file was left as it is.\n";
        return 2;
    }
    out_ << "Simulated gateway: " << statePath << "\n";
    Session session(simulator.kit(), clock, out_);
    const bool connected = session.connect();
    if (connected) {
        session.enterReceiveMode();
        if (learn) {
            session.learnNewTransmitter();
        }
        session.printChannels();
        session.printFunctions();
    } else {
        out_ << "The gateway does not answer.\n";
    }
    // Disconnecting comes before the save, so that what it changes in the simulated gateway is
    // part of the saved state. Both happen even if the gateway did not answer.
    session.disconnect();
    if (const std::string error = simulator.save(); !error.empty()) {
        err_ << "Simulated gateway: " << error << "\n";
        return 2;
    }
    return connected ? 0 : 1;
}
