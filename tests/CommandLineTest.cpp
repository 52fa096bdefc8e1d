#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>

#include "QtPrinters.h"
#include "model/ConfigurationFile.h"
#include "sim/GatewayStateFile.h"

// The command line as a user runs it: the real `tk570` process on a simulated gateway's state
// file, with its own home folder, standard input not a terminal.
class CommandLine : public ::testing::Test {
protected:
    struct Result {
        int status = -1;
        QString out;
        QString err;
    };

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        writeState(buildingState());
    }

    static void putText(GatewayState& state, int address, const std::string& text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            state.eeprom[static_cast<std::size_t>(address) + i] = static_cast<std::uint8_t>(text[i]);
        }
    }

    // Two transmitters with names and keys, and a function table of its own.
    static SimulatorState buildingState() {
        SimulatorState s;
        putText(s.gateway, 0x1C00, "Flur an;Flur aus;Dimmen;Szene;a;b;c;d;END");
        s.gateway.bridgeBlock = {0x01, 0x03, 0x02, 0x05, 0x06, 0x3E, 0xBE, 0xF5,
                                 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF};
        s.gateway.channels[0] = {true, 0xA001, 0x10, 0x00};
        s.gateway.channels[2] = {true, 0xA003, 0x44, 0x66};
        putText(s.gateway, 0x0000, "1;Flur EG;Auf;Ab;;\\2;;;;;\\3;Bad;;;;Licht\\END");
        return s;
    }

    QString statePath() const { return home.filePath(QStringLiteral("gateway.txt")); }
    QString file(const char* name) const { return home.filePath(QString::fromLatin1(name)); }

    void writeState(const SimulatorState& state) {
        ASSERT_EQ(GatewayStateFile::save(statePath().toStdString(), state), "");
    }
    SimulatorState readState() const {
        SimulatorState state;
        EXPECT_TRUE(GatewayStateFile::load(statePath().toStdString(), state).ok);
        return state;
    }

    // Standard output goes to `standardOutput` when given. A process that does not end within
    // `timeoutMs` is a failure (it waits on something it should have refused).
    // With `fileSizeLimitKiB` of 0 or more, the process may write no file larger than that, as on a
    // full disk (writes past it fail with EFBIG; SIGXFSZ is ignored).
    Result run(QStringList arguments, bool simulated = true, const QString& standardOutput = {},
               int timeoutMs = 60000, int fileSizeLimitKiB = -1) const {
        if (simulated) {
            arguments.prepend(QStringLiteral("--simulate=") + statePath());
        }
        arguments.prepend(QStringLiteral("--language=en"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(home.path());
        if (!standardOutput.isEmpty()) {
            process.setStandardOutputFile(standardOutput);
        }
        if (fileSizeLimitKiB >= 0) {
            arguments =
                QStringList{
                    QStringLiteral("-c"),
                    QStringLiteral("ulimit -f %1; trap '' XFSZ; exec \"$0\" \"$@\"").arg(fileSizeLimitKiB),
                    QStringLiteral(TK570_CLI)} +
                arguments;
            process.start(QStringLiteral("/bin/bash"), arguments);
        } else {
            process.start(QStringLiteral(TK570_CLI), arguments);
        }
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(timeoutMs)) << arguments.join(u' ').toStdString();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QByteArray stateBytes() const {
        QFile state(statePath());
        EXPECT_TRUE(state.open(QIODevice::ReadOnly));
        return state.readAll();
    }
    QString settingsFolder() const {
        return home.filePath(QStringLiteral("Documents/TARVEN/TK570 Konfigurator"));
    }
    void writeFile(const QString& path, const QByteArray& bytes) const {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    static QByteArray utf16(const QString& text) {
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    static std::vector<std::uint8_t> eepromBytes(const SimulatorState& state, int address, int count) {
        return {state.gateway.eeprom.begin() + address, state.gateway.eeprom.begin() + address + count};
    }

    QTemporaryDir home;

    // Every channel learned and named at length, on an IO-Warrior56 (1 ms a report: the connect is
    // quick, a restore of every name still takes a while); `names` is the channel names text.
    static SimulatorState allChannelsNamed(std::string& names) {
        SimulatorState state;
        state.productId = 0x1503;
        putText(state.gateway, 0x1C00, "Flur an;Flur aus;Dimmen;Szene;a;b;c;d;END");
        state.gateway.bridgeBlock = buildingState().gateway.bridgeBlock;
        names.clear();
        for (int channel = 1; channel <= 32; ++channel) {
            state.gateway.channels[static_cast<std::size_t>(channel - 1)] = {
                true, 0xA000u + static_cast<std::uint32_t>(channel), 0x10, 0x00};
            names += std::to_string(channel) + ";Sender " + std::to_string(channel) +
                     " im langen Flur;Licht;Rollo;Tür;Fenster\\";
        }
        names += "\\END";
        putText(state.gateway, 0x0000, names);
        return state;
    }

    // Backs the gateway up to all.json, changes every piece of its names and starts `restore
    // all.json --yes` with the simulated latency; returns once the gateway kept `pieces` pieces of the
    // names (lines of its write log), or once the restore ended.
    void startRestoreOfEveryName(QProcess& process, const SimulatorState& original, int pieces) {
        writeState(original);
        ASSERT_EQ(run({QStringLiteral("backup"), file("all.json")}).status, 0);
        SimulatorState changed = original;
        for (std::size_t i = 0; i < 0x1800; ++i) {
            if (changed.gateway.eeprom[i] == 'S') {
                changed.gateway.eeprom[i] = 'Z';  // "Zender": other bytes in every piece
            }
        }
        writeState(changed);
        const QString writeLog = statePath() + QStringLiteral(".writes");
        const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, home.path().toLocal8Bit().constData(), IN_MODIFY), 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TK570_CLI),
                      {QStringLiteral("--language=en"), QStringLiteral("--simulate=") + statePath(),
                       QStringLiteral("--simulate-latency"), QStringLiteral("restore"), file("all.json"),
                       QStringLiteral("--yes")});
        ASSERT_TRUE(process.waitForStarted());
        int kept = 0;
        while (kept < pieces && !process.waitForFinished(0)) {
            pollfd ready{watch, POLLIN, 0};
            ASSERT_GE(poll(&ready, 1, 1000), 0);
            char events[4096];
            while (read(watch, events, sizeof events) > 0) {
            }
            QFile log(writeLog);
            kept = log.open(QIODevice::ReadOnly) ? static_cast<int>(log.readAll().count("\neeprom 0")) : 0;
        }
        ::close(watch);
    }

    // The next connect completes what the cut restore left: the gateway holds the backup's names.
    void expectCompletedTo(const SimulatorState& original, const std::string& names,
                           const std::string& what) {
        const Result completed = run({QStringLiteral("show"), QStringLiteral("--complete-unfinished")});
        EXPECT_EQ(completed.status, 0) << what << ": " << completed.err.toStdString();
        const SimulatorState after = readState();
        EXPECT_EQ(eepromBytes(after, 0, static_cast<int>(names.size())),
                  eepromBytes(original, 0, static_cast<int>(names.size())))
            << what;
        EXPECT_EQ(after.gateway.channels, original.gateway.channels) << what;
        EXPECT_FALSE(
            QFileInfo::exists(settingsFolder() + QStringLiteral("/unfinished-transfer-00001A2B.txt")))
            << what;
    }
};

// A usage error is one line naming the problem and one pointing to the help, in the language
// asked for; nothing is done.
TEST_F(CommandLine, UsageErrorsEndWithStatusTwoOneLineAndThePointerToTheHelp) {
    const struct {
        const char* what;
        QStringList arguments;
        const char* said;
    } cases[] = {
        {"no command", {}, "tk570: no command given\nTry 'tk570 --help'.\n"},
        {"unknown command", {"frobnicate"}, "tk570: unknown command \"frobnicate\"\nTry 'tk570 --help'.\n"},
        {"backup without a file", {"backup"}, "tk570: wrong arguments for \"backup\"\nTry 'tk570 --help'.\n"},
        {"functions without a direction",
         {"functions", "f.dli"},
         "tk570: wrong arguments for \"functions\"\nTry 'tk570 --help'.\n"},
        {"factory reset without --yes",
         {"factory-reset"},
         "tk570: factory-reset erases the gateway: give --yes\nTry 'tk570 --help'.\n"},
        {"an unknown option",
         {"--colour", "list"},
         "tk570: unknown option \"--colour\"\nTry 'tk570 --help'.\n"},
        {"a value missing",
         {"list", "--interface"},
         "tk570: --interface needs a value\nTry 'tk570 --help'.\n"},
        {"German, an unknown command",
         {"--language=de", "frobnicate"},
         "tk570: unbekannter Befehl „frobnicate“\nSiehe 'tk570 --help'.\n"},
        {"German, an unknown option",
         {"--language", "de", "-x", "list"},
         "tk570: unbekannte Option „-x“\nSiehe 'tk570 --help'.\n"},
        {"German, factory reset without --yes",
         {"--language=de", "factory-reset"},
         "tk570: factory-reset löscht das Gateway: geben Sie --yes an\nSiehe 'tk570 --help'.\n"},
        {"a language neither German nor English", {"--language=fr", "list"}, "tk570: "},
    };
    const SimulatorState before = readState();
    for (const auto& c : cases) {
        const Result result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.what;
        EXPECT_TRUE(result.err.startsWith(QString::fromUtf8(c.said)))
            << c.what << ": " << result.err.toStdString();
        EXPECT_EQ(result.err.count(u'\n'), 2) << c.what << ": " << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty()) << c.what;
    }
    EXPECT_EQ(readState(), before);
}

// The simulated gateway's faults from the command line: each kind takes effect where it says,
// counted from the start (reports 1 and 2 switch the interface's I2C function on, transaction 1
// is the probe of the DALI bridge, 2 that of the EEPROM). The connect ends with the fault's cause
// and writes nothing.
TEST_F(CommandLine, SimulatedFaultsFromTheCommandLineTakeEffect) {
    const QByteArray before = stateBytes();
    const Result plain = run({QStringLiteral("show"), QStringLiteral("--json")});
    ASSERT_EQ(plain.status, 0) << plain.err.toStdString();
    const struct {
        const char* fault;
        int status;
        const char* said;
    } cases[] = {
        {"unplug@3", 1,
         "Cause: DALI bridge at address 0x40, checking its presence: interface gone (unplugged)."},
        {"silent@3", 1,
         "Cause: DALI bridge at address 0x40, checking its presence: no answer within 1000 ms."},
        {"nack@1", 1, "Cause: DALI bridge at address 0x40, checking its presence: no acknowledge (NACK)"},
        {"nack@2", 1, "Cause: memory (EEPROM) at address 0xA0, checking its presence: no acknowledge (NACK)"},
    };
    for (const auto& c : cases) {
        const Result result = run({QStringLiteral("--simulate-fault=") + QString::fromLatin1(c.fault),
                                   QStringLiteral("show"), QStringLiteral("--json")});
        EXPECT_EQ(result.status, c.status) << c.fault << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.said)))
            << c.fault << ": " << result.err.toStdString();
        EXPECT_EQ(stateBytes(), before) << c.fault;
    }
    // The time of the showing aside.
    const auto untimed = [](const QString& out) {
        QStringList lines = out.split(u'\n');
        lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("\"saved\"")); });
        return lines;
    };
    // Data byte 7 is the low byte of the function names' address: that block is read from another
    // place, which is noticed, and read again. Byte 7401 lies inside the name "Dimmen": a byte
    // inside a name has no check the bus could give, it is shown as read (and never written).
    for (const auto& [fault, shownAsHeld] : {std::pair{"invert@7", true}, std::pair{"invert@7401", false}}) {
        const Result result = run({QStringLiteral("--simulate-fault=") + QString::fromLatin1(fault),
                                   QStringLiteral("show"), QStringLiteral("--json")});
        EXPECT_EQ(result.status, 0) << fault << ": " << result.err.toStdString();
        EXPECT_EQ(untimed(result.out) == untimed(plain.out), shownAsHeld)
            << fault << ": " << result.out.toStdString();
        EXPECT_EQ(stateBytes(), before) << fault;
    }
    // Two kinds at once, each at its own count: the bridge's probe is not acknowledged before
    // the interface would be pulled.
    const Result both = run({QStringLiteral("--simulate-fault=unplug@4"),
                             QStringLiteral("--simulate-fault=nack@1"), QStringLiteral("show")});
    EXPECT_EQ(both.status, 1);
    EXPECT_TRUE(both.err.contains(
        QStringLiteral("DALI bridge at address 0x40, checking its presence: no acknowledge")))
        << both.err.toStdString();
}

// The simulator's options are refused when wrong, or without --simulate, and --hid with it, before
// anything is done.
TEST_F(CommandLine, WrongSimulatorOptionsAreUsageErrors) {
    const struct {
        QStringList arguments;
        bool simulated;
        const char* said;
    } cases[] = {
        {{"--simulate-fault=nack@3", "show"}, false, "tk570: --simulate-fault works only with --simulate\n"},
        {{"--simulate-latency", "show"}, false, "tk570: --simulate-latency works only with --simulate\n"},
        {{"--hid", "show"}, true, "tk570: --hid does not work with --simulate\n"},
        {{"--simulate-fault=nack@0", "show"},
         true,
         "tk570: --simulate-fault \"nack@0\": expected KIND@N, KIND unplug, nack, invert or silent, N a "
         "whole "
         "number from 1\n"},
        {{"--simulate-fault=drop@3", "show"}, true, "tk570: --simulate-fault \"drop@3\": expected KIND@N"},
        {{"--simulate-fault=nack", "show"}, true, "tk570: --simulate-fault \"nack\": expected KIND@N"},
        {{"--simulate-fault=nack@3x", "show"}, true, "tk570: --simulate-fault \"nack@3x\": expected KIND@N"},
        {{"--simulate-fault=nack@+3", "show"}, true, "tk570: --simulate-fault \"nack@+3\": expected KIND@N"},
        {{"--simulate-fault=invert@99999999999", "show"},
         true,
         "tk570: --simulate-fault \"invert@99999999999\": expected KIND@N"},
        {{"--simulate-fault=", "show"}, true, "tk570: --simulate-fault \"\": expected KIND@N"},
        {{"show", "--simulate-fault"}, true, "tk570: --simulate-fault needs a value\n"},
        {{"--simulate-fault=nack@3", "--simulate-fault=nack@4", "show"},
         true,
         "tk570: --simulate-fault: nack is given twice\n"},
        {{"--language=de", "--simulate-fault=x@1", "show"},
         true,
         "tk570: --simulate-fault „x@1“: erwartet ART@N, ART unplug, nack, invert oder silent, N eine ganze "
         "Zahl "
         "ab 1\nSiehe 'tk570 --help'.\n"},
    };
    const QByteArray before = stateBytes();
    for (const auto& c : cases) {
        const Result result = run(c.arguments, c.simulated);
        const std::string what = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(result.status, 2) << what;
        EXPECT_TRUE(result.err.startsWith(QString::fromUtf8(c.said)))
            << what << ": " << result.err.toStdString();
        EXPECT_EQ(result.err.count(u'\n'), 2) << what << ": " << result.err.toStdString();
    }
    EXPECT_EQ(stateBytes(), before);
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    const Result help = run({QStringLiteral("--help")}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("restore FILE [--yes]")));
    EXPECT_TRUE(help.out.contains(
        QStringLiteral("Exit status: 0 success, 1 a device or file failure, 2 a usage error.")));
    const Result version = run({QStringLiteral("--version")}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, QStringLiteral("tk570 " TK570_VERSION "\n"));  // the project's version
}

// The help speaks the language asked for, its options and commands included.
TEST_F(CommandLine, HelpFollowsTheLanguage) {
    const Result german = run({QStringLiteral("--language=de"), QStringLiteral("--help")}, false);
    EXPECT_EQ(german.status, 0);
    for (const char* line :
         {"Aufruf: tk570 [Optionen] <Befehl> [Argumente]",
          "Optionen:", "  --interface SERIENNUMMER          Verwendet das Interface mit dieser Seriennummer.",
          "  -h, --help                        Zeigt diese Hilfe.",
          "Befehle:", "  restore DATEI [--yes]             zeigen, was DATEI ändern würde",
          "Rückgabewert: 0 Erfolg, 1 ein Geräte- oder Dateifehler, 2 ein Aufruffehler."}) {
        EXPECT_TRUE(german.out.contains(QString::fromUtf8(line))) << line << "\n" << german.out.toStdString();
    }
    for (const char* english : {"Usage", "Options", "Commands", "Displays", "Exit status"}) {
        EXPECT_FALSE(german.out.contains(QString::fromUtf8(english))) << english;
    }
    const Result english = run({QStringLiteral("--help")}, false);
    EXPECT_TRUE(english.out.startsWith(QStringLiteral("Usage: tk570 [options] <command> [arguments]\n")));
    EXPECT_TRUE(
        english.out.contains(QStringLiteral("  --simulate[=FILE]                 Work on the simulated "
                                            "gateway (its state file, or the default one).\n")));
}

TEST_F(CommandLine, ListAndShowPrintMachineOutput) {
    const Result list = run({QStringLiteral("list")});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, QStringLiteral("IO-Warrior24\t00001A2B\t8\n"));

    const Result show = run({QStringLiteral("show")});
    EXPECT_EQ(show.status, 0);
    EXPECT_TRUE(show.out.contains(QStringLiteral("01\tFlur EG\tAuf")));
    EXPECT_TRUE(show.out.contains(QStringLiteral("03\tBad\t")));

    const Result json = run({QStringLiteral("show"), QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0);
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> shown = ConfigurationFile::fromJson(json.out.toUtf8(), problem);
    ASSERT_TRUE(shown) << problem.detail.toStdString();
    ASSERT_EQ(shown->channels.size(), 2u);
    EXPECT_EQ(shown->channels[1].transmitterName, QStringLiteral("Bad"));
    EXPECT_EQ(shown->channels[1].keyNames[3], QStringLiteral("Licht"));
    EXPECT_EQ(shown->functions[0].name, QStringLiteral("Flur an"));
    EXPECT_EQ(shown->serialNumber, QStringLiteral("00001A2B"));
}

// A backup restored over a changed gateway gives back its bytes; without --yes and without a
// terminal nothing is written.
TEST_F(CommandLine, BackupAndRestoreBringBackTheBytes) {
    const SimulatorState original = readState();
    const Result backup = run({QStringLiteral("backup"), file("b.json")});
    ASSERT_EQ(backup.status, 0) << backup.err.toStdString();

    SimulatorState changed = original;
    putText(changed.gateway, 0x0000, "1;Flur OG;Hoch;Runter;;\\2;;;;;\\3;Bad;;;;Licht\\END");
    changed.gateway.channels[2].customByte1 = 0x22;  // channel 3's keys A and B moved to function 2
    putText(changed.gateway, 0x1C00, "Flur an;Flur aus;Dimmen;Szene;x;b;c;d;END");
    writeState(changed);

    const Result refused = run({QStringLiteral("restore"), file("b.json")});
    EXPECT_EQ(refused.status, 1);
    for (const char* line : {"Channel 01: transmitter name \"Flur OG\" → \"Flur EG\"\n",
                             "Channel 01 (\"Flur EG\"): Key A \"Hoch\" → \"Auf\"\n",
                             "Channel 01 (\"Flur EG\"): Key B \"Runter\" → \"Ab\"\n",
                             "Function 5: \"x\" (06/FF) → \"a\" (06/FF)\n"}) {
        EXPECT_TRUE(refused.err.contains(QString::fromUtf8(line))) << line << "\n"
                                                                   << refused.err.toStdString();
    }
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Channel 03 (\"Bad\"): Key A function ")));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--yes")));
    EXPECT_EQ(readState(), changed);

    const Result restored = run({QStringLiteral("restore"), file("b.json"), QStringLiteral("--yes")});
    EXPECT_EQ(restored.status, 0) << restored.err.toStdString();
    const SimulatorState after = readState();
    EXPECT_EQ(after.gateway.channels, original.gateway.channels);
    EXPECT_EQ(after.gateway.bridgeBlock, original.gateway.bridgeBlock);
    EXPECT_EQ(std::vector<std::uint8_t>(after.gateway.eeprom.begin() + 0x1C00,
                                        after.gateway.eeprom.begin() + 0x1C40),
              std::vector<std::uint8_t>(original.gateway.eeprom.begin() + 0x1C00,
                                        original.gateway.eeprom.begin() + 0x1C40));
    const Result again = run({QStringLiteral("show"), QStringLiteral("--json")});
    ConfigurationFileProblem problem;
    const auto now = ConfigurationFile::fromJson(again.out.toUtf8(), problem);
    const auto saved = ConfigurationFile::load(file("b.json"), problem);
    ASSERT_TRUE(now && saved);
    EXPECT_TRUE(now->sameGatewayContent(*saved));
}

TEST_F(CommandLine, ADamagedFileIsToldAndFailsWithStatusOne) {
    QFile damaged(file("bad.json"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("{\"format\": \"tk570-configuration\", \"version\": 7}");
    damaged.close();
    const SimulatorState before = readState();
    const Result newer = run({QStringLiteral("restore"), file("bad.json"), QStringLiteral("--yes")});
    EXPECT_EQ(newer.status, 1);
    EXPECT_TRUE(newer.err.contains(QStringLiteral("has format 7"))) << newer.err.toStdString();
    const Result missing = run({QStringLiteral("restore"), file("none.json"), QStringLiteral("--yes")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot be read")));
    EXPECT_EQ(readState(), before);
}

TEST_F(CommandLine, FunctionsExportAndImportAFunctionFile) {
    const Result exported = run({QStringLiteral("functions"), QStringLiteral("export"), file("f.dli")});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    ASSERT_TRUE(QFile::exists(file("f.dli")));
    SimulatorState changed = readState();
    changed.gateway.bridgeBlock[4] = 0x00;
    putText(changed.gateway, 0x1C00, "Flur an;Flur aus;Dimmen;Szene;x;b;c;d;END");
    writeState(changed);
    const Result imported =
        run({QStringLiteral("functions"), QStringLiteral("import"), file("f.dli"), QStringLiteral("--yes")});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(readState().gateway.bridgeBlock, buildingState().gateway.bridgeBlock);
    EXPECT_EQ(readState().gateway.eeprom[0x1C00 + 30], 'a');  // "Flur an;Flur aus;Dimmen;Szene;" is 30 long
}

TEST_F(CommandLine, AFactoryResetEmptiesTheGateway) {
    const Result reset = run({QStringLiteral("factory-reset"), QStringLiteral("--yes")});
    EXPECT_EQ(reset.status, 0) << reset.err.toStdString();
    EXPECT_TRUE(reset.err.contains(QStringLiteral("factory settings have been restored")));
    const SimulatorState after = readState();
    for (const TransceiverChannel& channel : after.gateway.channels) {
        EXPECT_FALSE(channel.learned);
    }
}

// The handover sheet: one page for the functions, then one per eight transmitters, and the
// names in its text (read back with pdftotext).
TEST_F(CommandLine, TheHandoverSheetHasAPagePerEightTransmittersAndTheirNames) {
    SimulatorState state = buildingState();
    std::string names = "1;Flur EG;Auf;Ab;;\\";
    for (int number = 2; number <= 10; ++number) {
        state.gateway.channels[static_cast<std::size_t>(number - 1)] = {
            true, 0xA000u + static_cast<std::uint32_t>(number), 0, 0};
        names += std::to_string(number) + ";Raum " + std::to_string(number) + ";;;;Licht\\";
    }
    putText(state.gateway, 0x0000, names + "END");
    writeState(state);
    const Result report = run({QStringLiteral("report"), file("sheet.pdf")});
    ASSERT_EQ(report.status, 0) << report.err.toStdString();

    auto tool = [](const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
        return QString::fromUtf8(process.readAllStandardOutput());
    };
    const QString info = tool(QStringLiteral("pdfinfo"), {file("sheet.pdf")});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("A4"))) << info.toStdString();
    const QString text = tool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), file("sheet.pdf"), QStringLiteral("-")});
    for (const QString& expected :
         {QStringLiteral("TK570 handover sheet"), QStringLiteral("Flur EG"), QStringLiteral("Raum 10"),
          QStringLiteral("Flur an"), QStringLiteral("Page 3 of 3"), QStringLiteral("00001A2B")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
}

// The import lists each function it would change, old and new; without a terminal it writes
// only with --yes, and a file the gateway holds already writes nothing.
TEST_F(CommandLine, FunctionsImportShowsTheChangesAndWritesOnlyWithYes) {
    ASSERT_EQ(run({QStringLiteral("functions"), QStringLiteral("export"), file("f.dli")}).status, 0);
    SimulatorState changed = readState();
    putText(changed.gateway, 0x1C00, "Gang an;Flur aus;Dimmen;Szene;x;b;c;d;END");
    changed.gateway.bridgeBlock[4] = 0x00;  // function 5's value byte
    changed.gateway.bridgeBlock[9] = 0xFC;  // function 2's address byte
    writeState(changed);
    const QStringList import{QStringLiteral("functions"), QStringLiteral("import"), file("f.dli")};

    const Result refused = run(import);
    EXPECT_EQ(refused.status, 1);
    for (const QString& line : {QStringLiteral("Function 1: \"Gang an\" (01/FF) → \"Flur an\" (01/FF)"),
                                QStringLiteral("Function 2: \"Flur aus\" (03/FC) → \"Flur aus\" (03/FE)"),
                                QStringLiteral("Function 5: \"x\" (00/FF) → \"a\" (06/FF)")}) {
        EXPECT_TRUE(refused.err.contains(line)) << line.toStdString() << "\n" << refused.err.toStdString();
    }
    EXPECT_EQ(refused.err.count(QStringLiteral("Function ")), 3) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--yes")));
    EXPECT_EQ(readState(), changed);

    const Result written = run(import + QStringList{QStringLiteral("--yes")});
    EXPECT_EQ(written.status, 0) << written.err.toStdString();
    EXPECT_EQ(readState().gateway.bridgeBlock, buildingState().gateway.bridgeBlock);
    EXPECT_EQ(eepromBytes(readState(), 0x1C00, 64), eepromBytes(buildingState(), 0x1C00, 64));

    const QByteArray before = stateBytes();
    const Result same = run(import);
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_TRUE(same.err.contains(QStringLiteral("nothing was written"))) << same.err.toStdString();
    EXPECT_EQ(stateBytes(), before);
}

// A file the command cannot read as what it needs, or a target that is no regular file, is
// refused with the reason before the gateway is even connected: no settings folder, no log, the
// gateway untouched, and no FIFO opened (which would wait for a writer or a reader).
TEST_F(CommandLine, FilesThatCannotBeUsedAreRefusedBeforeTheConnect) {
    writeFile(file("empty.dli"), {});
    QFile sparse(file("sparse.dli"));
    ASSERT_TRUE(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64(2) << 30));
    sparse.close();
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file("fifo")).constData(), 0600), 0);
    writeFile(file("latin1.dli"), "Licht;03;7E\nDunkel;05;7E");
    writeFile(file("prose.dli"), utf16(QStringLiteral("Licht;03;7E\nthis is no function\n")));
    writeFile(file("zeros.dli"), QByteArray(64, '\0'));
    writeFile(file("nine.dli"), utf16(QStringLiteral("a;03;7E\n").repeated(9)));
    writeFile(file("euro.dli"), utf16(QStringLiteral("Licht;03;7E\nLicht €;05;7E")));
    const QString import = QStringLiteral("import");
    const struct {
        const char* what;
        QStringList arguments;
        const char* said;
    } cases[] = {
        {"an empty function file", {"functions", import, file("empty.dli")}, "it is empty"},
        {"/dev/zero", {"functions", import, "/dev/zero"}, "it is a device, not a regular file"},
        {"a 2 GiB sparse file", {"functions", import, file("sparse.dli")}, "holds 2147483648 bytes"},
        {"a folder to import", {"functions", import, file("folder")}, "it is a folder, not a regular file"},
        {"a FIFO to import", {"functions", import, file("fifo")}, "it is a FIFO, not a regular file"},
        {"a missing function file", {"functions", import, file("none.dli")}, "No such file"},
        {"8-bit text", {"functions", import, file("latin1.dli")}, "it is not UTF-16LE text"},
        {"a line that is no function", {"functions", import, file("prose.dli")}, "line 2 is not"},
        {"zero characters", {"functions", import, file("zeros.dli")}, "it holds a zero character"},
        {"more than eight functions", {"functions", import, file("nine.dli")}, "it holds 9 functions"},
        {"a name that cannot be stored",
         {"functions", import, file("euro.dli")},
         "in line 2 the name \"Licht €\""},
        {"a FIFO to restore", {"restore", file("fifo")}, "it is a FIFO, not a regular file"},
        {"a folder to restore", {"restore", file("folder")}, "it is a folder, not a regular file"},
        {"a backup into a FIFO", {"backup", file("fifo")}, "cannot be written: it is a FIFO"},
        {"a backup onto a folder", {"backup", file("folder")}, "cannot be written: it is a folder"},
        {"a handover sheet into a FIFO", {"report", file("fifo")}, "cannot be written: it is a FIFO"},
        {"an export onto a device",
         {"functions", "export", "/dev/full"},
         "cannot be written: it is a device"},
        {"German, a folder to import",
         {"--language=de", "functions", import, file("folder")},
         "es ist ein Ordner, keine reguläre Datei"},
        {"German, a line that is no function",
         {"--language=de", "functions", import, file("prose.dli")},
         "Zeile 2 ist nicht „Name;Wert;Adresse“"},
    };
    const QByteArray before = stateBytes();
    for (const auto& c : cases) {
        const Result result = run(c.arguments + QStringList{QStringLiteral("--yes")}, true, {}, 20000);
        EXPECT_EQ(result.status, 1) << c.what;
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.said)))
            << c.what << ": " << result.err.toStdString();
        EXPECT_EQ(stateBytes(), before) << c.what;
        EXPECT_FALSE(QFileInfo::exists(settingsFolder())) << c.what << ": connected all the same";
    }
    EXPECT_EQ(QFileInfo(file("sparse.dli")).size(), qint64(2) << 30);
}

// A log that cannot be opened (a folder, a FIFO where log.txt belongs) is a warning on
// standard error: the command does its work and ends with its own status. A FIFO is never
// waited on.
TEST_F(CommandLine, ALogThatCannotBeOpenedIsAWarningAndChangesNoExitStatus) {
    ASSERT_EQ(run({QStringLiteral("backup"), file("b.json")}).status, 0);
    ASSERT_EQ(run({QStringLiteral("functions"), QStringLiteral("export"), file("f.dli")}).status, 0);
    SimulatorState changed = buildingState();
    putText(changed.gateway, 0x0000, "1;Flur OG;Hoch;Runter;;\\2;;;;;\\3;Bad;;;;Licht\\END");
    changed.gateway.bridgeBlock[4] = 0x00;
    const QString log = settingsFolder() + QStringLiteral("/log.txt");
    const struct {
        const char* what;
        QStringList arguments;
        std::function<bool(const SimulatorState&)> done;
    } commands[] = {
        {"restore --yes",
         {"restore", file("b.json"), "--yes"},
         [](const SimulatorState& s) { return s.gateway.eeprom[2] == 'F' && s.gateway.eeprom[7] == 'E'; }},
        {"functions import --yes",
         {"functions", "import", file("f.dli"), "--yes"},
         [](const SimulatorState& s) {
             return s.gateway.bridgeBlock == buildingState().gateway.bridgeBlock;
         }},
        {"functions export",
         {"functions", "export", file("g.dli")},
         [this](const SimulatorState&) { return QFileInfo(file("g.dli")).size() > 0; }},
        {"factory-reset --yes",
         {"factory-reset", "--yes"},
         [](const SimulatorState& s) {
             return !s.gateway.channels[0].learned && !s.gateway.channels[2].learned;
         }},
    };
    for (const bool fifo : {false, true}) {
        QDir(settingsFolder()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(settingsFolder()));
        if (fifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QDir().mkpath(log));
        }
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.what) + (fifo ? ", log.txt a FIFO" : ", log.txt a folder"));
            QFile::remove(file("g.dli"));
            writeState(changed);
            const Result result = run(c.arguments, true, {}, 20000);
            EXPECT_EQ(result.status, 0) << result.err.toStdString();
            EXPECT_TRUE(
                result.err.contains(QStringLiteral("Log-Datei: Fehler bei Erstellung der Log-Datei\n")))
                << result.err.toStdString();
            EXPECT_TRUE(result.err.contains(log)) << result.err.toStdString();
            EXPECT_TRUE(c.done(readState()));
        }
    }
}

// --interface names the gateway a command is meant for: with a serial number no attached
// interface has, nothing is done, also when only one interface is attached.
TEST_F(CommandLine, AnInterfaceSerialNumberMustNameAnAttachedInterface) {
    ASSERT_EQ(run({QStringLiteral("backup"), file("b.json")}).status, 0);
    SimulatorState changed = readState();
    putText(changed.gateway, 0x0000, "1;Flur OG;Hoch;Runter;;\\2;;;;;\\3;Bad;;;;Licht\\END");
    writeState(changed);
    const QByteArray before = stateBytes();
    const struct {
        const char* what;
        QStringList arguments;
        int status;
    } cases[] = {
        {"show on another serial", {"--interface", "12345678", "show"}, 1},
        {"restore on another serial", {"--interface", "12345678", "restore", file("b.json"), "--yes"}, 1},
        {"a prefix of the serial", {"--interface", "00001A2", "show"}, 1},
        {"show on the attached serial", {"--interface", "00001A2B", "show"}, 0},
    };
    for (const auto& c : cases) {
        const Result result = run(c.arguments);
        EXPECT_EQ(result.status, c.status) << c.what << ": " << result.err.toStdString();
        if (c.status != 0) {
            EXPECT_TRUE(result.err.contains(QStringLiteral("no interface with serial ") + c.arguments[1]))
                << c.what << ": " << result.err.toStdString();
            EXPECT_TRUE(result.out.isEmpty()) << c.what;
        }
        EXPECT_EQ(stateBytes(), before) << c.what;
    }
}

// --yes answers the command's question, not the connect's offer to complete an unfinished
// transfer found in the settings folder: that is left for the next connect, with a line that
// says how to complete it, which --complete-unfinished then does.
TEST_F(CommandLine, YesLeavesAnUnfinishedTransferAloneAndCompleteUnfinishedCompletesIt) {
    const SimulatorState original = readState();
    const std::vector<std::uint8_t> was = eepromBytes(original, 0x1C00, 32);
    const QByteArray meant = "Gang an;Flur aus;Dimmen;Szene;a;";
    ASSERT_EQ(meant.size(), 32);
    // A write of the function names cut short before its first piece: the journal holds the
    // channels learned (1 and 3) and what the piece held before.
    ASSERT_TRUE(QDir().mkpath(settingsFolder()));
    const QString journal = settingsFolder() + QStringLiteral("/unfinished-transfer-00001A2B.txt");
    writeFile(journal, "TK570 unfinished transfer 2\noccupied 00000005\neeprom 1c00 " + meant.toHex() + ' ' +
                           QByteArray(reinterpret_cast<const char*>(was.data()), 32).toHex() + '\n');

    for (const QStringList& arguments : {QStringList{QStringLiteral("show"), QStringLiteral("--yes")},
                                         QStringList{QStringLiteral("show"), QStringLiteral("--json")}}) {
        const Result left = run(arguments);
        EXPECT_EQ(left.status, 0) << left.err.toStdString();
        EXPECT_TRUE(left.err.contains(QStringLiteral("unfinished transfer"))) << left.err.toStdString();
        EXPECT_TRUE(left.err.contains(QStringLiteral("--complete-unfinished"))) << left.err.toStdString();
        EXPECT_EQ(readState(), original);
        EXPECT_TRUE(QFileInfo::exists(journal));
    }

    const Result completed = run({QStringLiteral("show"), QStringLiteral("--complete-unfinished")});
    EXPECT_EQ(completed.status, 0) << completed.err.toStdString();
    EXPECT_EQ(eepromBytes(readState(), 0x1C00, 32), std::vector<std::uint8_t>(meant.begin(), meant.end()));
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_TRUE(completed.out.contains(QStringLiteral("Gang an")));
}

// Ctrl+C in the middle of a restore: the piece under way is finished, the journal kept, the
// tool says so and ends with 130; a second Ctrl+C ends it at once. The next connect completes it.
TEST_F(CommandLine, CtrlCEndsARestoreAtASafePointAndTheNextConnectCompletesIt) {
    std::string names;
    const SimulatorState original = allChannelsNamed(names);
    for (const int interrupts : {1, 2}) {
        QProcess process;
        startRestoreOfEveryName(process, original, 1);
        for (int i = 0; i < interrupts; ++i) {
            ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        }
        ASSERT_TRUE(process.waitForFinished(20000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << interrupts;
        EXPECT_EQ(process.exitCode(), 130) << interrupts << err.toStdString();
        if (interrupts == 1) {
            EXPECT_TRUE(
                err.contains(QStringLiteral("tk570: interrupted by SIGINT.\nThe transfer to the TK570 is "
                                            "not complete.")))
                << err.toStdString();
        }
        EXPECT_NE(readState(), original) << "cut part-way";
        expectCompletedTo(original, names, interrupts == 1 ? "one SIGINT" : "two SIGINTs");
    }
}

// kill -9 at any point of a restore: the simulated gateway keeps every piece whose write ended,
// as a real EEPROM does, and the journal was on disk before the first; the next connect
// completes the restore.
TEST_F(CommandLine, AKilledRestoreIsCompletedByTheNextConnect) {
    std::string names;
    const SimulatorState original = allChannelsNamed(names);
    for (const int pieces : {1, 2, 5, 11, 19, 27}) {
        QProcess process;
        startRestoreOfEveryName(process, original, pieces);
        ASSERT_EQ(process.state(), QProcess::Running) << pieces << " pieces";
        ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
        ASSERT_TRUE(process.waitForFinished(20000));
        expectCompletedTo(original, names, "killed after " + std::to_string(pieces) + " pieces");
    }
}

// A factory reset cut short after erasing the channels and clearing the first 2 KiB, its journal
// as the reset keeps it: `show` tells the unfinished reset and leaves it; --complete-unfinished
// leaves the factory state, with the reset's English default names.
TEST_F(CommandLine, AnUnfinishedFactoryResetIsToldAndCompleteUnfinishedLeavesTheFactoryState) {
    const SimulatorState original = readState();
    const QByteArray englishDefaults =
        "ON/OFF 1-Button-Operation all;ON/OFF 2-Button-Operation all;DIMMING 1-Button-Operation all;"
        "DIMMING 2-Button-Operation all;DEADMAN 1-Button-Operation all;DIMMING 25% all;DIMMING 75% all;"
        "SCENE 0-15 all;END";
    const QByteArray defaultCodes =
        QByteArray::fromHex("03010200063EBEF5FFFFFFFFFFFEFEFF").leftJustified(32, '\0');
    auto before = [&original](int address, int size) {
        return address >= 0x1800 && address < 0x1C00
                   ? QByteArray("-")
                   : QByteArray(reinterpret_cast<const char*>(original.gateway.eeprom.data() + address), size)
                         .toHex();
    };
    QByteArray journal = "TK570 unfinished transfer 3\noccupied 00000005\nerase 0 00000000 00000005\n";
    for (int address = 0; address < 0x2000; address += 32) {
        journal += "eeprom " + QByteArray::number(address, 16) + ' ' + QByteArray(32, '0').toHex() + ' ' +
                   before(address, 32) + '\n';
    }
    journal += "bridge 0 " + defaultCodes.toHex() + ' ' +
               QByteArray(reinterpret_cast<const char*>(original.gateway.bridgeBlock.data()), 32).toHex() +
               '\n';
    for (int offset = 0; offset < englishDefaults.size(); offset += 32) {
        const QByteArray piece = englishDefaults.mid(offset, 32);
        journal += "eeprom " + QByteArray::number(0x1C00 + offset, 16) + ' ' + piece.toHex() + ' ' +
                   before(0x1C00 + offset, static_cast<int>(piece.size())) + '\n';
    }
    ASSERT_TRUE(QDir().mkpath(settingsFolder()));
    const QString journalPath = settingsFolder() + QStringLiteral("/unfinished-transfer-00001A2B.txt");
    writeFile(journalPath, journal);
    SimulatorState cut = original;
    cut.gateway.channels = {};
    std::fill_n(cut.gateway.eeprom.begin(), 0x800, '0');
    writeState(cut);

    const Result left = run({QStringLiteral("show"), QStringLiteral("--yes")});
    EXPECT_EQ(left.status, 0) << left.err.toStdString();
    EXPECT_TRUE(left.err.contains(QStringLiteral("unfinished factory reset"))) << left.err.toStdString();
    EXPECT_TRUE(left.err.contains(QStringLiteral("--complete-unfinished"))) << left.err.toStdString();
    EXPECT_EQ(readState(), cut);
    EXPECT_TRUE(QFileInfo::exists(journalPath));

    const Result completed = run({QStringLiteral("show"), QStringLiteral("--complete-unfinished")});
    EXPECT_EQ(completed.status, 0) << completed.err.toStdString();
    EXPECT_TRUE(completed.err.contains(QStringLiteral("The factory settings have been restored.")))
        << completed.err.toStdString();
    const SimulatorState after = readState();
    std::vector<std::uint8_t> factory(0x2000, '0');
    std::copy(englishDefaults.begin(), englishDefaults.end(), factory.begin() + 0x1C00);
    EXPECT_EQ(eepromBytes(after, 0, 0x2000), factory);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(after.gateway.bridgeBlock.data()), 16),
              defaultCodes.left(16));
    for (const TransceiverChannel& channel : after.gateway.channels) {
        EXPECT_FALSE(channel.learned);
    }
    EXPECT_FALSE(QFileInfo::exists(journalPath));
    EXPECT_TRUE(completed.out.contains(QStringLiteral("SCENE 0-15 all"))) << completed.out.toStdString();
}

// Function names partly cleared, no journal to tell why: told with the commands that repair it,
// and nothing written, --yes or not.
TEST_F(CommandLine, FunctionNamesThatDoNotMatchTheCodesAreToldAndLeftAlone) {
    SimulatorState cut = readState();
    std::fill_n(cut.gateway.eeprom.begin() + 0x1C00, 32, '0');
    putText(cut.gateway, 0x1C20, "x;y;END");
    writeState(cut);
    const Result shown = run({QStringLiteral("show"), QStringLiteral("--yes")});
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.err.contains(QStringLiteral("do not match the function codes")))
        << shown.err.toStdString();
    EXPECT_TRUE(shown.err.contains(QStringLiteral("tk570 factory-reset --yes"))) << shown.err.toStdString();
    EXPECT_FALSE(shown.err.contains(QStringLiteral("Yes: reset")))
        << "the window's choices are not the command's";
    EXPECT_EQ(readState(), cut);
}

// The interface pulled at report N of `factory-reset --yes` (the connect of this gateway takes
// about 900 reports on an IO-Warrior24, the reset some 1,800 more): `show` tells the unfinished
// reset and leaves it, and --complete-unfinished leaves the factory state; a cut before the reset
// began leaves the gateway as it was.
TEST_F(CommandLine, AFactoryResetCutAtAnyReportIsToldAndCompletedByTheNextConnect) {
    const SimulatorState original = readState();
    int unfinished = 0;
    for (int report = 200; report <= 3200; report += 150) {
        writeState(original);
        QDir(settingsFolder()).removeRecursively();
        const Result cut = run({QStringLiteral("--simulate-fault=unplug@%1").arg(report),
                                QStringLiteral("factory-reset"), QStringLiteral("--yes")});
        const bool untouched = readState() == original;
        const Result shown = run({QStringLiteral("show")});
        EXPECT_EQ(shown.status, 0) << report;
        const bool told = shown.err.contains(QStringLiteral("An unfinished factory reset of this TK570"));
        EXPECT_EQ(told, cut.status != 0 && !untouched) << report << ": " << shown.err.toStdString();
        unfinished += told ? 1 : 0;
        const Result completed = run({QStringLiteral("show"), QStringLiteral("--complete-unfinished")});
        EXPECT_EQ(completed.status, 0) << report;
        const SimulatorState after = readState();
        if (untouched && cut.status != 0) {
            EXPECT_EQ(after, original) << report;
            continue;
        }
        EXPECT_EQ(eepromBytes(after, 0, 0x1C00), std::vector<std::uint8_t>(0x1C00, '0')) << report;
        const std::vector<std::uint8_t> names = eepromBytes(after, 0x1C00, 30);
        EXPECT_EQ(std::string(names.begin(), names.end()), "ON/OFF 1-Button-Operation all;") << report;
        for (const TransceiverChannel& channel : after.gateway.channels) {
            EXPECT_FALSE(channel.learned) << report;
        }
        EXPECT_FALSE(
            QFileInfo::exists(settingsFolder() + QStringLiteral("/unfinished-transfer-00001A2B.txt")));
    }
}

// Output that cannot be written is a failure, told on standard error.
TEST_F(CommandLine, StandardOutputThatCannotBeWrittenEndsWithStatusOne) {
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("show"), QStringLiteral("--json")}, QStringList{QStringLiteral("show")},
          QStringList{QStringLiteral("list")}}) {
        const Result full = run(arguments, true, QStringLiteral("/dev/full"));
        EXPECT_EQ(full.status, 1) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(full.err.contains(QStringLiteral("standard output cannot be written")))
            << full.err.toStdString();
    }
    const Result help = run({QStringLiteral("--help")}, false, QStringLiteral("/dev/full"));
    EXPECT_EQ(help.status, 1);
}

// A full disk: every file the command would write fails part-way; the old file stays whole, the
// message names the file and the cause, and the status is 1.
TEST_F(CommandLine, AFileTheDiskCannotTakeKeepsTheOldOneAndEndsWithStatusOne) {
    const struct {
        const char* target;
        QStringList arguments;
        const char* said;
    } cases[] = {
        {"b.json", {QStringLiteral("backup")}, "The file \"%1\" cannot be written: File too large"},
        {"f.dli",
         {QStringLiteral("functions"), QStringLiteral("export")},
         "The file \"%1\" cannot be written: File too large"},
        {"r.pdf", {QStringLiteral("report")}, "could not be saved to \"%1\": File too large"},
    };
    const QByteArray old = "the old contents\n";
    for (const auto& c : cases) {
        writeFile(file(c.target), old);
        const Result full = run(c.arguments + QStringList{file(c.target)}, true, {}, 60000, 0);
        EXPECT_EQ(full.status, 1) << c.target;
        EXPECT_TRUE(full.err.contains(QString::fromUtf8(c.said).arg(file(c.target))))
            << full.err.toStdString();
        QFile kept(file(c.target));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), old) << c.target;
    }
    // Nothing but the targets and the state file's own files (its lock and write log) is left
    // beside them.
    QStringList left = QDir(home.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"b.json", "f.dli", "gateway.txt", "gateway.txt.lock", "gateway.txt.writes",
                                 "r.pdf"}));
}

// Names longer than a name field takes would run past their block in the EEPROM: a restore of
// such a file is refused before the connect writes anything.
TEST_F(CommandLine, ARestoreWithNamesTooLongForTheGatewayIsRefusedAndWritesNothing) {
    const Result backup = run({QStringLiteral("backup"), file("b.json")});
    ASSERT_EQ(backup.status, 0) << backup.err.toStdString();
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> saved = ConfigurationFile::load(file("b.json"), problem);
    ASSERT_TRUE(saved);
    const QByteArray before = stateBytes();

    GatewayConfiguration functions = *saved;
    for (DaliFunction& function : functions.functions) {
        function.name = QString(128, u'F');
    }
    GatewayConfiguration channels = *saved;
    channels.channels[1].keyNames[0] = QString(700, u'K');
    for (const auto& [name, configuration, said] :
         {std::tuple{"functions.json", functions, "\"functions[0].name\" is 128 characters long; at most 32"},
          std::tuple{"channels.json", channels,
                     "\"channels[1].keys[0].name\" is 700 characters long; at most 32"}}) {
        writeFile(file(name), ConfigurationFile::toJson(configuration));
        const Result refused = run({QStringLiteral("restore"), file(name), QStringLiteral("--yes")});
        EXPECT_EQ(refused.status, 1) << name;
        EXPECT_TRUE(refused.err.contains(QString::fromLatin1(said))) << refused.err.toStdString();
        EXPECT_EQ(stateBytes(), before) << name;
    }
}

// A system without the udev rule, as a fresh laptop has it: tk570 runs as an ordinary user in a
// mount namespace of its own, whose /dev holds one iowarrior node that only root may open (or no
// node at all). The real backend's open is refused by the kernel; tk570 keeps its message, gives
// the cause, the system's words and the rule, logs them, and ends with status 3. Making the
// namespace and changing the user take root; elsewhere the test is skipped.
TEST_F(CommandLine, NoAccessToTheInterfaceIsToldWithItsCauseAndEndsWithStatusThree) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        GTEST_SKIP() << "needs root, unshare and setpriv for a /dev of its own and an ordinary user";
    }
    // The namespace's fresh /dev would hide a scratch folder kept in /dev/shm: this home is in /tmp.
    QTemporaryDir userHome(QStringLiteral("/tmp/tk570-no-access-XXXXXX"));
    ASSERT_TRUE(userHome.isValid());
    ASSERT_TRUE(QFile::setPermissions(userHome.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                           QFileDevice::WriteOther | QFileDevice::ExeOther));
    const struct {
        const char* what;
        const char* node;  // what /dev/usb holds
        QStringList told;
    } cases[] = {
        {"no access",
         ": >/dev/usb/iowarrior0 && chmod 600 /dev/usb/iowarrior0",
         {"No connection could be established.", "Cause: USB interface: permission denied.",
          "The system says: /dev/usb/iowarrior0: Permission denied",
          "The udev rule 60-tk570-iowarrior.rules gives the logged-in user access: see the README, section "
          "\"Real hardware\"."}},
        {"no interface",
         "true",
         {"No connection could be established.", "Cause: USB interface: no interface attached."}},
    };
    for (const auto& c : cases) {
        for (const char* command : {"list", "show"}) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), userHome.path());
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                               userHome.filePath(QStringLiteral("config")));
            process.setProcessEnvironment(environment);
            process.setWorkingDirectory(userHome.path());
            const QString script =
                QStringLiteral(
                    "mount -t tmpfs tmpfs /dev && mkdir /dev/usb && %1 && "
                    "exec setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" \"$@\"")
                    .arg(QString::fromLatin1(c.node));
            process.start(
                QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
                 QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral(TK570_CLI),
                 QStringLiteral("--language=en"), QString::fromLatin1(command)});
            process.closeWriteChannel();
            ASSERT_TRUE(process.waitForFinished(60000)) << c.what;
            const QString err = QString::fromUtf8(process.readAllStandardError());
            if (err.startsWith(QStringLiteral("unshare:")) || err.startsWith(QStringLiteral("mount:"))) {
                GTEST_SKIP() << "no mount namespace here: " << err.toStdString();
            }
            EXPECT_EQ(process.exitCode(), 3) << c.what << ", " << command << ": " << err.toStdString();
            for (const QString& line : c.told) {
                EXPECT_TRUE(err.contains(line)) << c.what << ", " << command << ": " << err.toStdString();
            }
            EXPECT_TRUE(process.readAllStandardOutput().isEmpty()) << c.what << ", " << command;
        }
    }
    // The connect of `show` logged the refusal with its cause beside the text.
    QFile log(userHome.filePath(QStringLiteral("Documents/TARVEN/TK570 Konfigurator/log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray bytes = log.readAll();
    const QString lines =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(
        lines.contains(QStringLiteral("\t\tFehler\t\tKein USB-Interface gefunden\t\tUrsache: USB-Interface: "
                                      "Zugriff verweigert. Das System meldet: /dev/usb/iowarrior0: "
                                      "Permission denied")))
        << lines.toStdString();
}
