#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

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

    Result run(QStringList arguments, bool simulated = true) const {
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
        process.start(QStringLiteral(TK570_CLI), arguments);
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir home;
};

TEST_F(CommandLine, UsageErrorsEndWithStatusTwoAndChangeNothing) {
    const struct {
        const char* what;
        QStringList arguments;
        const char* said;
    } cases[] = {
        {"no command", {}, "no command given"},
        {"unknown command", {"frobnicate"}, "unknown command \"frobnicate\""},
        {"backup without a file", {"backup"}, "wrong arguments for \"backup\""},
        {"functions without a direction", {"functions", "f.dli"}, "wrong arguments for \"functions\""},
        {"factory reset without --yes", {"factory-reset"}, "give --yes"},
        {"an unknown option", {"--colour", "list"}, "Unknown option"},
    };
    const SimulatorState before = readState();
    for (const auto& c : cases) {
        const Result result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.what;
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.said)))
            << c.what << ": " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("Usage:"))) << c.what;
    }
    EXPECT_EQ(readState(), before);
    EXPECT_EQ(run({QStringLiteral("--language=fr"), QStringLiteral("list")}).status, 2);
}

TEST_F(CommandLine, HelpAndVersionGoToStandardOutput) {
    const Result help = run({QStringLiteral("--help")}, false);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("restore FILE [--yes]")));
    EXPECT_TRUE(help.out.contains(
        QStringLiteral("Exit status: 0 success, 1 a device or file failure, 2 a usage error.")));
    const Result version = run({QStringLiteral("--version")}, false);
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.startsWith(QStringLiteral("tk570 ")));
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
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Channel 01 (\"Flur EG\"): transmitter name, key names")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Function 5: \"a\"")));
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
