// tk570-hardware-check: lists the attached IO-Warrior interfaces, probes each one's I2C bus for
// the DALI bridge, the EEPROM and the transceiver, and reads the function names and codes. Only
// the I2C enable report and register pointers are sent; nothing is written to the gateway.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>

#include "device/EepromMap.h"
#include "device/GatewayLink.h"
#include "device/SystemClock.h"
#include "hardware/IowKitFactory.h"
#include "hardware/PrintableText.h"
#include "model/FunctionNamesBlock.h"

namespace {

std::string printable(const QString& text) {
    std::string line;
    for (QChar character : text) {
        line += printableCharacter(character.unicode());
    }
    return line;
}

// A failed step's cause in words, after what the line says: where it failed and what happened.
std::string causeOf(const DeviceResult& result) {
    return result.ok() ? std::string() : " (" + describe(result) + ")";
}

// The function names and codes as the program reads them; false when a read failed.
bool printFunctions(GatewayLink& link) {
    ByteText block;
    constexpr EepromMap::Block Names = EepromMap::FunctionNames;
    const DeviceResult read =
        link.i2c().transferClassOf() == TransferClass::None
            ? link.i2c().notTransferred(Eeprom::Address, DeviceStep::ReadBlock, Names.start)
            : link.eeprom().readEepromRange(Names.startPage(), nullptr, Names.size(), block);
    const QString names = functionNamesBeforeEnd(QString::fromStdU16String(block));
    std::printf("  function names: %s%s\n",
                !read.ok()        ? "could not be read"
                : names.isEmpty() ? "none stored"
                                  : "",
                causeOf(read).c_str());
    if (read.ok()) {
        for (const QString& name : splitFunctionNames(names)) {
            if (!name.isEmpty()) {
                std::printf("    %s\n", printable(name).c_str());
            }
        }
    }
    BridgeBlock codes{};
    if (const DeviceResult codesRead = link.bridge().readBridgeBlock(codes); !codesRead.ok()) {
        std::printf("  function codes: could not be read%s\n", causeOf(codesRead).c_str());
        return false;
    }
    std::printf("  function codes (value/address):");
    for (std::size_t i = 0; i < BridgeFunctions; ++i) {
        std::printf(" %02X/%02X", codes[i], codes[BridgeFunctions + i]);
    }
    std::printf("\n");
    return read.ok();
}

// False when a bus device did not answer, a read failed or the interface went away.
bool checkInterface(GatewayLink& link) {
    std::printf("%s (report size %d)\n", link.i2c().serialNumberText().c_str(), link.i2c().getReportSize());
    const BusProbe probe = link.probeBus();
    const std::pair<std::uint8_t, const char*> devices[] = {{DaliBridge::Address, "DALI bridge"},
                                                            {Eeprom::Address, "EEPROM"},
                                                            {Transceiver::Address, "transceiver"}};
    const DeviceResult results[] = {probe.bridge, probe.eeprom, probe.transceiver};
    // The line names the device and its address already; a failure adds what happened.
    for (std::size_t d = 0; d < 3; ++d) {
        std::printf("  %-12s 0x%02X: %s (%d)%s%s\n", devices[d].second, devices[d].first,
                    results[d].ok() ? "answers" : "does not answer", toProbeByte(results[d].code),
                    results[d].ok() ? "" : ": ", results[d].ok() ? "" : wordsFor(results[d].cause));
    }
    const bool all = probe.complete();
    const bool readsOk = all && printFunctions(link);
    link.i2c().setI2cMode(0);
    // The backend forgets a chip whose transfers reported it gone.
    if (link.productId() == 0) {
        std::printf("  interface gone\n");
        return false;
    }
    return all && readsOk;
}

// --help, --version and usage errors: the exit status when the arguments ask for anything but the
// check, which takes no argument and one option, --hid (sets hidAsked).
std::optional<int> answerArguments(bool& hidAsked) {
    QCommandLineParser parser;
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption hid(QStringLiteral("hid"));
    parser.addOptions({help, version, hid});
    const bool parsed = parser.parse(QCoreApplication::arguments());
    if (parsed && (parser.isSet(help) || parser.isSet(version))) {
        const char* text =
            parser.isSet(help)
                ? "Usage: tk570-hardware-check [options]\n\n"
                  "Lists the attached IO-Warrior interfaces, probes each one's I2C bus for the DALI\n"
                  "bridge, the EEPROM and the transceiver, and reads the function names and codes.\n"
                  "Nothing is written to the gateway. Exit status 0 when every interface's devices\n"
                  "answered and were read, 1 when not, 2 on a usage error.\n\n"
                  "Options:\n"
                  "  -h, --help     Displays this help.\n"
                  "  -v, --version  Displays the version.\n"
                  "  --hid          Reaches the interfaces through the HID library (hidapi) instead\n"
                  "                 of the kernel's iowarrior driver.\n"
                : "tk570-hardware-check " TK570_VERSION "\n";
        return std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    }
    hidAsked = parsed && parser.isSet(hid);
    const QStringList extra = parser.positionalArguments();
    const QString problem = !parsed ? parser.errorText()
                            : extra.isEmpty()
                                ? QString()
                                : QStringLiteral("unexpected argument \"%1\"").arg(extra.first());
    if (problem.isEmpty()) {
        return std::nullopt;
    }
    std::fprintf(stderr, "tk570-hardware-check: %s\nTry 'tk570-hardware-check --help'.\n",
                 qPrintable(problem));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Each line reaches a pipe or log as soon as it is printed, so that whoever watches the check
    // sees how far it got, also when the chip goes away in the middle.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    bool hidAsked = false;
    if (const std::optional<int> status = answerArguments(hidAsked)) {
        return *status;
    }
    IowKitFactory backends;
    IowKit& kit = backends.realInterfaces(hidAsked);
    const bool hid = backends.realBackend() == IowKitFactory::RealBackend::Hid;
    std::printf("through %s\n", hid ? "the HID library (hidapi)" : "the kernel's iowarrior driver");
    SystemClock clock;
    GatewayLink link(kit, clock);
    if (!link.openAll()) {
        // The sentence says "no interface attached" itself; any other cause is named beside it.
        const FailureCause cause = link.openFailure().cause;
        const std::string words =
            cause == FailureCause::NoInterface ? std::string() : std::string(" (") + wordsFor(cause) + ")";
        const std::string problem = kit.openProblemText();
        std::printf("No IO-Warrior interface found%s.%s%s\n", words.c_str(), problem.empty() ? "" : " ",
                    problem.c_str());
#ifdef _WIN32
        std::printf("Is it plugged in, and does the Device Manager list it under Human Interface Devices?\n");
#else
        std::printf(
            hid ? "Is it plugged in, and may you use its USB device in /dev/bus/usb (see the README,\n"
                  "real hardware)?\n"
                : "Is it plugged in, is the iowarrior driver loaded (lsmod | grep iowarrior), and may "
                  "you use\n/dev/usb/iowarrior* (see the README, real hardware)?\n");
#endif
        return 1;
    }
    bool allOk = true;
    const auto count = static_cast<int>(link.listInterfaces(UINT_MAX).size());
    for (int index = 0; index < count; ++index) {
        if (!link.useListedInterface(index)) {
            std::printf("interface %d: interface gone\n", index + 1);
            allOk = false;
            continue;
        }
        allOk = checkInterface(link) && allOk;
    }
    link.close();
    return allOk ? 0 : 1;
}
