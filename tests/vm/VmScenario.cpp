// tk570-vm-scenario: the program's own flows (connect, read, transfer, functions window, factory
// reset) through the real backend, against the kernel's iowarrior driver and an emulated chip,
// with a scripted user. Runs inside the test machine; prints a line per check and closes with
// "SCENARIO <name> PASS" or "SCENARIO <name> FAIL".
//
// Usage: tk570-vm-scenario <scenario> <language-folder>
//   main-job        connect, full read, transfer changed names and key functions, read back and
//                   compare, a transfer with nothing changed (no EEPROM write reaches the gadget),
//                   functions-window write, factory reset; the fast EEPROM timing holds throughout
//   hid-main-job    the main job through the HID backend (hidapi over libusb), the kernel's
//                   driver unbound from the chip: the programs choose that backend by themselves
//   slow-eeprom     an EEPROM slower than its rated write cycle: the transfer falls back to the
//                   fixed waits (logged), completes and reads back
//   choose-second   two chips: both offered by serial number, the second one chosen and used
//   device-missing  a bus device does not answer: no connection, told and logged
//   lost-answer     an answer is lost: told, nothing wrong shown; the next connect reads it all
//   no-interface    no usable node (held by another program, or no access): told and logged
//   unplug          the chip goes during a long transfer: the transfer ends with a message
//   full-read       a connect that reads everything
//   interrupt       a restore and a factory reset cut by Ctrl+C (the program's stop request) and
//                   by SIGKILL in the middle: the next program's connect reads the gateway through
//                   the answers the cut one left in the driver and completes the journal
//   hot-plug        with udevd running and no chip at the start: the program's own device watch
//                   and device-change handling while the scenario plugs and pulls the emulated
//                   chips (their gadgets wait unbound in configfs)
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "VmGateway.h"
#include "config/ConfigurationWriter.h"
#include "config/FactoryResetFlow.h"
#include "connection/ConnectionFlow.h"
#include "dali/FunctionsWindowModel.h"
#include "device/StopRequest.h"
#include "device/SystemClock.h"
#include "gateway/GatewaySession.h"
#include "gateway/WriteJournal.h"
#include "hardware/DeviceWatch.h"
#include "hardware/IowKitFactory.h"
#include "model/ChannelTable.h"
#include "tests/ScriptedUserPort.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

namespace {

int failures = 0;

void check(bool ok, const std::string& what) {
    std::printf("  %s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    failures += ok ? 0 : 1;
}

std::string texts(const ScriptedUserPort& user) {
    std::string line;
    for (const UserMessage& message : user.messages) {
        for (TextId id : message.textIds) {
            line += std::to_string(static_cast<int>(id)) + " ";
        }
    }
    return line.empty() ? "none" : line;
}

bool logHas(const QString& path, const QString& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.readAll();
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
        .contains(text);
}

// The EEPROM writes that carried data, as the first emulated chip counted them: it prints its
// counters to its log on SIGUSR1. -1 when no count came.
int gadgetEepromWrites() {
    if (std::system("killall -USR1 tk570-vm-gadget") != 0) {
        return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QFile log(QStringLiteral("/tmp/gadget0.log"));
    if (!log.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray marker("eeprom writes ");
    int count = -1;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (const qsizetype at = line.indexOf(marker); at >= 0) {
            count = line.mid(at + marker.size()).trimmed().toInt();
        }
    }
    return count;
}

// A user who picks the interface by its serial number when one is wanted.
class VmUser : public ScriptedUserPort {
public:
    QString wantedSerial;

    std::optional<int> chooseInterface(const QStringList& texts) override {
        const std::optional<int> choice = ScriptedUserPort::chooseInterface(texts);
        for (int index = 0; index < texts.size() && !wantedSerial.isEmpty(); ++index) {
            if (texts[index].endsWith(u' ' + wantedSerial)) {
                return index;
            }
        }
        return choice;
    }
};

const QString FixedTimingNote = QStringLiteral("EEPROM: feste Wartezeiten ab jetzt");

// The real interface library with a hand on the signal: before the n-th request report from the
// arming on, the program sends itself a signal, as a user's Ctrl+C or a kill would reach it then.
class CuttingKit : public IowKit {
public:
    explicit CuttingKit(IowKit& inner) : inner_(inner) {}
    void cutAt(int report, int signalNumber) {
        countdown_ = report;
        signal_ = signalNumber;
    }
    long requests() const { return requests_; }

    IowHandle openAll() override { return inner_.openAll(); }
    FailureCause openProblem() const override { return inner_.openProblem(); }
    std::string openProblemText() const override { return inner_.openProblemText(); }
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
        if (countdown_ > 0 && --countdown_ == 0) {
            raise(signal_);
        }
        return inner_.writeReport(handle, pipe, buffer, length);
    }
    std::size_t readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) override {
        return inner_.readReport(handle, pipe, buffer, length);
    }

private:
    IowKit& inner_;
    int countdown_ = 0;
    int signal_ = 0;
    long requests_ = 0;
};

// The program: the real interface library, on real time.
struct Program {
    explicit Program(const QString& languages)
        : texts(languages), session(cutting, clock, user, log, texts, Language::GermanId) {
        log.open(logPath);
        session.setSettingsFolder(QStringLiteral("/tmp"));
    }
    void connect() {
        user.messages.clear();
        ConnectionFlow(session).connectGateway();
    }
    bool online() { return session.link().hasInterface(); }

    const QString logPath = QStringLiteral("/tmp/tk570-log.txt");
    // The backend as the programs choose it: the driver's nodes when it shows any, the HID
    // library when it does not and finds a chip.
    IowKitFactory backends;
    IowKit& kit = backends.realInterfaces();
    CuttingKit cutting{kit};
    SystemClock clock;
    VmUser user;
    LogFile log;
    TextCatalog texts;
    GatewaySession session;
};

// The model shows what the emulated gateway holds.
void checkStartConfiguration(Program& p) {
    const ChannelTable& t = p.session.model().channels;
    check(t[0].transmitterName == QStringLiteral("Flur") && t[2].transmitterName == QStringLiteral("Küche"),
          "transmitter names read: " + t[0].transmitterName.toStdString() + ", " +
              t[2].transmitterName.toStdString());
    check(t[0].keyNames[1] == QStringLiteral("Aus") && t[2].keyNames[2] == QStringLiteral("Dimmen"),
          "key names read");
    check(t[0].keyCodes == KeyCodes{2, 3, 0, 4} && t[2].keyCodes == KeyCodes{4, 0, 0, 8}, "key codes read");
    check(p.session.model().rows().size() == 2, "channels 01 and 03 listed");
    check(p.session.model().functions[1].keyKind == 1 &&
              p.session.model().functions[7].name == QStringLiteral("8: SZENEN 0-15 Alle"),
          "function list read");
}

// Transfers the model's changes, which must be saved; gives what the gateway should now hold.
ChannelTable transferChanges(Program& p) {
    const ChannelTable intended = p.session.model().channels;
    p.user.messages.clear();
    ConfigurationWriter(p.session).transferConfigurationCommand();
    check(p.user.messageTextIds() ==
              std::vector<std::vector<TextId>>{{TextId::TransferQuestion}, {TextId::DataSaved}},
          "transfer, messages: " + texts(p.user));
    return intended;
}

void mainJob(Program& p) {
    p.connect();
    check(p.online() && p.user.messages.empty(), "connect, messages: " + texts(p.user));
    checkStartConfiguration(p);

    p.session.model().channels[0].transmitterName = QStringLiteral("Flur Erdgeschoß");
    p.session.model().channels[2].keyNames[1] = QStringLiteral("Decke");
    p.session.model().channels[2].keyCodes = {8, 2, 3, 8};
    const ChannelTable intended = transferChanges(p);

    ConnectionFlow(p.session).disconnectGateway();
    p.connect();
    check(p.online(), "connect again");
    const ChannelTable& t = p.session.model().channels;
    check(t[0].transmitterName == intended[0].transmitterName && t[2].keyNames == intended[2].keyNames &&
              t[2].keyCodes == intended[2].keyCodes,
          "read back equals what was written");

    const int writesBefore = gadgetEepromWrites();
    p.user.messages.clear();
    ConfigurationWriter(p.session).transferConfigurationCommand();
    const int writesAfter = gadgetEepromWrites();
    check(writesBefore >= 0 && writesAfter == writesBefore,
          "a transfer with nothing changed wrote nothing to the EEPROM (gadget: " +
              std::to_string(writesBefore) + " before, " + std::to_string(writesAfter) +
              " after), messages: " + texts(p.user));

    {
        FunctionsWindowModel window(p.session, QStringLiteral("/tmp"), {});
        window.open();
        DaliFunction edited = window.table()[5];
        edited.name = QStringLiteral("Hälfte");
        edited.valueByte = 0x80;
        window.applyEdit(5, edited);
        p.user.messages.clear();
        p.user.answers = {UserAnswer::Yes};
        window.writeCommand();
        check(p.user.messageTextIds() ==
                  std::vector<std::vector<TextId>>{{TextId::TransferQuestion}, {TextId::DataSaved}},
              "functions-window write, messages: " + texts(p.user));
        FunctionsWindowModel again(p.session, QStringLiteral("/tmp"), {});
        again.open();
        check(again.table()[5].name == QStringLiteral("Hälfte") && again.table()[5].valueByte == 0x80,
              "functions read back");
    }

    p.user.messages.clear();
    FactoryResetFlow(p.session).factoryReset();
    check(p.user.messageTextIds() == std::vector<std::vector<TextId>>{{TextId::FactoryResetQuestion},
                                                                      {TextId::FactorySettingsRestored}},
          "factory reset, messages: " + texts(p.user));
    ConnectionFlow(p.session).disconnectGateway();
    p.connect();
    check(p.online() &&
              p.user.messageTextIds() == std::vector<std::vector<TextId>>{{TextId::NoTransmittersFound}},
          "after the reset no transmitter is learned");
    check(p.session.model().functions[5].name == QStringLiteral("6: DIMMEN 25% Alle"),
          "the default functions are back");
    check(!logHas(p.logPath, FixedTimingNote), "the fast EEPROM timing held");
}

void kernelMainJob(Program& p) {
    check(p.backends.realBackend() == IowKitFactory::RealBackend::KernelDriver,
          "the driver's nodes: the kernel-driver backend was chosen");
    mainJob(p);
}

// The main job through the HID library, the driver unbound from the chip.
void hidMainJob(Program& p) {
    check(p.backends.realBackend() == IowKitFactory::RealBackend::Hid,
          "no driver node: the HID backend was chosen");
    mainJob(p);
    check(p.session.interfaceSerial() == QStringLiteral("00001A2B"),
          "the serial number through the HID library: " + p.session.interfaceSerial().toStdString());
}

void slowEeprom(Program& p) {
    p.connect();
    check(p.online() && p.user.messages.empty(), "connect, messages: " + texts(p.user));
    p.session.model().channels[0].transmitterName = QStringLiteral("Flur Erdgeschoß");
    p.session.model().channels[2].keyNames[1] = QStringLiteral("Decke");
    const ChannelTable intended = transferChanges(p);
    check(logHas(p.logPath, FixedTimingNote),
          "the slow EEPROM made the program fall back to the fixed waits (logged)");
    ConnectionFlow(p.session).disconnectGateway();
    p.connect();
    const ChannelTable& t = p.session.model().channels;
    check(p.online() && t[0].transmitterName == intended[0].transmitterName &&
              t[2].keyNames == intended[2].keyNames,
          "read back equals what was written");
}

void chooseSecond(Program& p) {
    p.user.interfaceChoice = 1;
    p.connect();
    check(p.user.offeredInterfaces.size() == 2, "two interfaces offered");
    const QString offered = p.user.offeredInterfaces.join(QStringLiteral(" | "));
    std::printf("  offered: %s\n", offered.toStdString().c_str());
    check(p.online() && p.session.interfaceSerial() == p.user.offeredInterfaces.value(1).section(u' ', -1),
          "the second interface is the one in use: " + p.session.interfaceSerial().toStdString());
    checkStartConfiguration(p);
}

void deviceMissing(Program& p) {
    p.connect();
    check(!p.online(), "stays offline");
    check(p.user.messageTextIds() ==
              std::vector<std::vector<TextId>>{{TextId::NoConnection, TextId::CheckDeviceAndRetry}},
          "told: " + texts(p.user));
    check(logHas(p.logPath, QStringLiteral("Speicher nicht gefunden")), "the EEPROM is named in the log");
}

void lostAnswer(Program& p) {
    p.connect();
    if (p.online()) {
        checkStartConfiguration(p);  // the lost answer was spent on something repeated
    } else {
        check(!p.user.messages.empty(), "a failed connect is told: " + texts(p.user));
        check(p.session.model().rows().empty(), "nothing half-read is shown");
        p.connect();
        check(p.online(), "the next connect works");
        checkStartConfiguration(p);
    }
}

void noInterface(Program& p) {
    p.connect();
    check(!p.online(), "no connection");
    check(p.user.messageTextIds() == std::vector<std::vector<TextId>>{{TextId::NoConnection}},
          "told: " + texts(p.user));
    check(logHas(p.logPath, QStringLiteral("Kein USB-Interface gefunden")), "logged");
    std::printf("  problem: %s\n", p.kit.openProblemText().c_str());
}

// A connect reads everything in long reads: every block must arrive whole, however busy the
// machine is.
void fullRead(Program& p) {
    p.connect();
    check(p.online() && p.user.messages.empty(), "connect, messages: " + texts(p.user));
    checkStartConfiguration(p);
}

void unplug(Program& p) {
    p.connect();
    check(p.online(), "connect");
    std::printf("SCENARIO-READY-FOR-UNPLUG\n");
    std::fflush(stdout);
    p.user.messages.clear();
    FactoryResetFlow(p.session).factoryReset();  // long enough for the chip to go
    check(p.user.messages.size() >= 2 &&
              p.user.messages.back().textIds != std::vector<TextId>{TextId::FactorySettingsRestored},
          "the transfer ended with a message: " + texts(p.user));
    ConnectionFlow(p.session).onDeviceChange();
    check(p.user.endedWith == 1, "the lost interface ends the program");
}

// The names a restore of round `round` brings: both learned channels and their keys named at
// full length, so that the transfer takes a while.
void nameAtLength(ChannelTable& channels, int round) {
    for (const int index : {0, 2}) {
        ChannelRecord& record = channels[static_cast<std::size_t>(index)];
        record.transmitterName =
            QStringLiteral("Runde %1 Kanal %2 mit langem Namen").arg(round).arg(index + 1).left(32);
        for (int key = 0; key < 4; ++key) {
            record.keyNames[static_cast<std::size_t>(key)] =
                QStringLiteral("Runde %1 Taste %2 mit langem Na").arg(round).arg(key).left(32);
        }
    }
}

StopRequest childStop;
extern "C" void askChildToStop(int signalNumber) {
    childStop.request(signalNumber);
}

// The program in a child process: connects, then restores round `round`'s names or resets the
// gateway, and sends itself `signalNumber` before the command's request report `cutAt` (0:
// never). Gives its exit (128 + the signal when it stopped on its own, the negative signal when
// the signal ended it) and the request reports its command sent (when it lived to tell).
std::pair<int, long> runInChild(Program& p, bool reset, int round, int signalNumber, int cutAt) {
    int told[2];
    if (pipe(told) != 0) {
        return {-1000, 0};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(told[0]);
        struct sigaction action {};
        action.sa_handler = askChildToStop;
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, nullptr);
        p.session.link().i2c().setStopRequest(&childStop);
        p.connect();
        if (!p.online()) {
            _exit(90);
        }
        nameAtLength(p.session.model().channels, round);
        const long before = p.cutting.requests();
        p.cutting.cutAt(cutAt, signalNumber);
        if (reset) {
            FactoryResetFlow(p.session).factoryReset();
        } else {
            ConfigurationWriter(p.session).transferConfigurationCommand();
        }
        const long sent = p.cutting.requests() - before;
        std::printf("  child: %s, %ld request reports, messages: %s\n", reset ? "reset" : "restore", sent,
                    texts(p.user).c_str());
        std::fflush(stdout);
        if (write(told[1], &sent, sizeof sent) != sizeof sent) {
            _exit(91);
        }
        ConnectionFlow(p.session).leave();
        _exit(childStop.requested() ? 128 + childStop.signalNumber() : 0);
    }
    close(told[1]);
    long sent = -1;
    if (read(told[0], &sent, sizeof sent) != sizeof sent) {
        sent = -1;
    }
    close(told[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), sent};
}

// Writes a function table of the installer's own through the functions window, so that a reset
// has something to change also on a gateway reset before.
void ownFunctionTable(Program& p) {
    p.connect();
    FunctionsWindowModel window(p.session, QStringLiteral("/tmp"), {});
    window.open();
    DaliFunction edited = window.table()[0];
    edited.name = QStringLiteral("Eigene Funktion");
    edited.valueByte = 0x24;
    window.applyEdit(0, edited);
    p.user.answers = {UserAnswer::Yes};
    window.writeCommand();
    ConnectionFlow(p.session).disconnectGateway();
}

void interrupt(Program& p) {
    const QString journal = WriteJournal(QStringLiteral("/tmp")).pathFor(QStringLiteral("00001A2B"));
    int round = 1;
    for (const bool reset : {false, true}) {
        if (reset) {
            ownFunctionTable(p);
        }
        // An uncut run in a child tells how many request reports the command sends here.
        const auto [whole, reports] = runInChild(p, reset, round++, 0, 0);
        check(whole == 0 && reports > 10, std::string(reset ? "an uncut factory reset" : "an uncut restore") +
                                              ": " + std::to_string(reports) + " request reports");
        for (const int signalNumber : {SIGINT, SIGKILL}) {
            if (reset) {
                ownFunctionTable(p);
            }
            const std::string what = std::string(reset ? "factory reset" : "restore") + " cut by " +
                                     (signalNumber == SIGINT ? "Ctrl+C" : "SIGKILL") + " at request report " +
                                     std::to_string(reports / 3);
            const auto [status, sent] =
                runInChild(p, reset, round, signalNumber, static_cast<int>(reports / 3));
            check(status == (signalNumber == SIGINT ? 130 : -SIGKILL),
                  what + ": the child ended with " + std::to_string(status) + " after " +
                      std::to_string(sent) + " request reports");
            check(QFile::exists(journal), what + ": the journal was kept");

            ChannelTable intended{};
            nameAtLength(intended, round);
            p.user.messages.clear();
            p.user.answers = {UserAnswer::Yes};  // complete the unfinished one
            p.connect();
            const TextId question = reset ? TextId::UnfinishedReset : TextId::UnfinishedTransfer;
            check(
                p.online() && !p.user.messages.empty() && p.user.messages.front().textIds.front() == question,
                what + ": the next connect reads the gateway and offers to complete it, messages: " +
                    texts(p.user));
            check(!QFile::exists(journal), what + ": completed, the journal is gone");
            const ChannelTable& t = p.session.model().channels;
            if (reset) {
                check(p.session.model().rows().empty() &&
                          p.session.model().functions[0].name ==
                              QStringLiteral("1: EIN/AUS 1-Tast-Bedienung Alle"),
                      what + ": the gateway is in its factory state (" +
                          std::to_string(p.session.model().rows().size()) + " channels, function 1 '" +
                          p.session.model().functions[0].name.toStdString() + "')");
            } else {
                check(t[0].transmitterName == intended[0].transmitterName &&
                          t[2].keyNames == intended[2].keyNames,
                      what + ": the gateway holds the restored names: " + t[0].transmitterName.toStdString());
            }
            ConnectionFlow(p.session).disconnectGateway();
            ++round;
        }
    }
}

// The USB cable of the emulated chip <index>: its gadget bound to its dummy controller or not.
bool setPlugged(int index, bool plugged) {
    QFile udc(QStringLiteral("/sys/kernel/config/usb_gadget/iow%1/UDC").arg(index));
    const QByteArray controller =
        plugged ? QByteArray("dummy_udc.") + QByteArray::number(index) : QByteArray();
    const bool done = udc.open(QIODevice::WriteOnly) && udc.write(controller + '\n') > 0;
    udc.close();
    std::printf("VM-%s %d\n", plugged ? "PLUGGED" : "PULLED", index);
    std::fflush(stdout);
    return done;
}

// Lets the event loop run until `done` holds or `limitMs` have passed.
bool runEventsUntil(const std::function<bool()>& done, int limitMs) {
    QTimer tick;  // wakes the loop to look at `done` and the clock
    tick.start(10);
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > limitMs) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The device watch's news, handled as the main window handles them while no command runs.
struct WatchedDevices {
    explicit WatchedDevices(Program& p) : watch(DeviceWatch::forThisSystem()) {
        QObject::connect(watch.get(), &DeviceWatch::devicesChanged, [this, &p] {
            ++news;
            sinceNews.start();
            if (p.user.endedWith < 0) {
                ConnectionFlow(p.session).onDeviceChange();
            }
        });
    }
    // Waits until the watch told something and then kept quiet for half a second: a chip's
    // device, interfaces and nodes come as several messages.
    bool settle() {
        news = 0;
        return runEventsUntil([this] { return news > 0 && sinceNews.elapsed() > 500; }, 15000);
    }

    std::unique_ptr<DeviceWatch> watch;
    int news = 0;
    QElapsedTimer sinceNews;
};

void hotPlug(Program& p) {
    WatchedDevices devices(p);
    check(devices.watch->isWatching(), "the device watch runs");
    p.connect();
    check(!p.online() && p.user.messageTextIds() == std::vector<std::vector<TextId>>{{TextId::NoConnection}},
          "no chip yet: connect told, messages: " + texts(p.user));

    check(setPlugged(0, true) && devices.settle(), "the watch told of the plugged IO-Warrior24");
    check(setPlugged(1, true) && devices.settle(), "the watch told of the plugged IO-Warrior56");
    p.user.wantedSerial = QStringLiteral("0000BEEF");
    p.connect();
    std::printf("  offered: %s\n",
                p.user.offeredInterfaces.join(QStringLiteral(" | ")).toStdString().c_str());
    check(p.online() && p.user.messages.empty() && p.session.interfaceSerial() == p.user.wantedSerial,
          "connected by serial number to " + p.session.interfaceSerial().toStdString() +
              ", messages: " + texts(p.user));
    checkStartConfiguration(p);

    p.user.messages.clear();
    check(setPlugged(0, false) && devices.settle(), "the watch told of the pulled IO-Warrior24");
    check(p.online() && p.user.messages.empty() && p.user.endedWith < 0 &&
              p.session.interfaceSerial() == p.user.wantedSerial && p.kit.count() == 1,
          "the unused chip went: nothing changed, one interface left (" + std::to_string(p.kit.count()) +
              "), messages: " + texts(p.user));

    QElapsedTimer sincePull;
    sincePull.start();
    check(setPlugged(1, false), "the chip in use pulled while idle");
    runEventsUntil([&p] { return p.user.endedWith >= 0; }, 5000);
    const qint64 took = sincePull.elapsed();
    check(p.user.messageTextIds() == std::vector<std::vector<TextId>>{{TextId::ConnectionInterrupted}},
          "told: " + texts(p.user));
    check(p.user.endedWith == 1 && took <= 1000,
          "the program ends " + std::to_string(took) + " ms after the pull (at most 1000)");
    check(logHas(p.logPath, QStringLiteral("USB wurde getrennt")), "logged");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <scenario> <language-folder>\n", argv[0]);
        return 2;
    }
    const std::map<std::string, std::function<void(Program&)>> scenarios = {
        {"main-job", kernelMainJob}, {"choose-second", chooseSecond}, {"device-missing", deviceMissing},
        {"lost-answer", lostAnswer}, {"no-interface", noInterface},   {"unplug", unplug},
        {"full-read", fullRead},     {"slow-eeprom", slowEeprom},     {"hot-plug", hotPlug},
        {"interrupt", interrupt},    {"hid-main-job", hidMainJob},
    };
    const auto scenario = scenarios.find(argv[1]);
    if (scenario == scenarios.end()) {
        std::fprintf(stderr, "no scenario %s\n", argv[1]);
        return 2;
    }
    QCoreApplication application(argc, argv);  // the device watch's events
    Program program(QString::fromLocal8Bit(argv[2]));
    scenario->second(program);
    std::printf("SCENARIO %s %s\n", argv[1], failures == 0 ? "PASS" : "FAIL");
    return failures == 0 ? 0 : 1;
}
