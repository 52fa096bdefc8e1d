/*
 * Tests that a gateway's configuration survives the way through JSON files, snapshots and the
 * transfer back to the gateway. The file tests alter the text made from sample() and check which
 * problem and field a refusal names. The gateway tests start from buildingGateway(), connect a
 * CoreFixture to it, edit the session's model or take a file into it, and let ConfigurationWriter
 * write the result. Taking a file changes the model; the gateway changes with the transfer that
 * follows. Answers, file paths and list choices are set on the fixture's user before the command
 * that asks for them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "CoreFixture.h"
#include "config/ConfigurationDifferences.h"
#include "config/ConfigurationFileCommands.h"
#include "config/ConfigurationWriter.h"
#include "gateway/ConfigurationSnapshots.h"
#include "model/ConfigurationFile.h"

namespace {

// What a gateway holds that counts: the names blocks up to their end marks, the bridge block and
// the transceiver's channels. A shorter names text leaves the bytes after its end as they were.
struct GatewayContent {
    QString channelNames;
    QString functionNames;
    std::array<std::uint8_t, 32> bridgeBlock;
    std::array<TransceiverChannel, 32> channels;
    friend bool operator==(const GatewayContent&, const GatewayContent&) = default;
};

// Cuts both texts just behind their end mark, so that leftover bytes do not count as a difference.
// The mark has four characters: in "a;b;END" it begins at 3, and 7 characters are kept. Both areas
// must hold their mark, because indexOf gives -1 without one and three characters would remain.
GatewayContent contentOf(const GatewayState& state) {
    const QString names = textAt(state, 0x0000, 6144);
    const QString functions = textAt(state, 0x1C00, 1024);
    return {names.left(names.indexOf(QStringLiteral("\\END")) + 4),
            functions.left(functions.indexOf(QStringLiteral(";END")) + 4), state.bridgeBlock, state.channels};
}

// A gateway with two transmitters and its own function names, as an installer leaves it.
GatewayState buildingGateway() {
    GatewayState state;
    // Semicolons separate the names and END closes them, so eight names stand here, the first
    // being that of function 1.
    putText(state, 0x1C00, QStringLiteral("Flur an;Flur aus;Dimmen;Szene;a;b;c;d;END"));
    // The fourteen bytes given fill the front and the other eighteen become zero. The fifth, 0x06,
    // is the value byte that the list of differences later shows for function 5 as 06/FF.
    state.bridgeBlock = {0x01, 0x03, 0x02, 0x05, 0x06, 0x3E, 0xBE, 0xF5, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFE};
    learnChannel(state, 1, 0x10, 0x00);
    // 0x44 and 0x66 give the keys A to D of channel 3 the codes 4, 4, 6 and 6. The expected texts
    // about this channel further down depend on them.
    learnChannel(state, 3, 0x44, 0x66);
    learnChannel(state, 5, 0x00, 0x00);
    // A record holds the channel number, the transmitter's name and four key names, with a
    // backslash before the next record. Channels 2 and 4 have empty records because they are not
    // learned, yet the numbering goes on through them.
    putText(state, 0x0000, QStringLiteral("1;Flur;Auf;Ab;;\\2;;;;;\\3;Bad;;;;\\4;;;;;\\5;Keller;;;;\\END"));
    return state;
}

// A configuration built without a gateway. The tests of refused files search its JSON text for
// values set here, such as "Flur EG", key code 14 and channel 17, so changing one of them means
// changing those tests too.
GatewayConfiguration sample() {
    GatewayConfiguration c;
    c.channels.push_back({2,
                          QStringLiteral("Flur EG"),
                          {QStringLiteral("An"), QStringLiteral("Aus"), QString(), QString()},
                          {2, 3, 0, 14}});
    c.channels.push_back({17,
                          QStringLiteral("Küche"),
                          {QString(), QString(), QStringLiteral("Szene 1"), QString()},
                          {0, 0, 8, 1}});
    // The defaults come first because the next lines overwrite one of them. The tests of refused
    // files also count on the first default function having the value byte 3.
    loadDefaultFunctions(c.functions, 1031);
    // Index 7 is function 8. It is set to NotAssigned so that the round trip covers a function
    // without a key kind as well.
    c.functions[7].name = QStringLiteral("-1");
    c.functions[7].keyKind = KeyKind::NotAssigned;
    c.languageId = 0;
    c.productId = 0x1503;
    c.serialNumber = QStringLiteral("0000BEEF");
    c.saved = QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5));
    c.programVersion = QStringLiteral("TK570 Konfigurator 0.1.0");
    return c;
}

}  // namespace

// Compares part by part, so that a failure tells which one was lost on the way. The reading is
// asserted first, since an empty optional must not be dereferenced.
TEST(ConfigurationFile, RoundTripKeepsEverything) {
    const GatewayConfiguration written = sample();
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> read =
        ConfigurationFile::fromJson(ConfigurationFile::toJson(written), problem);
    ASSERT_TRUE(read) << problem.detail.toStdString();
    EXPECT_EQ(read->channels, written.channels);
    EXPECT_EQ(read->functions, written.functions);
    EXPECT_EQ(read->languageId, 0);
    EXPECT_EQ(read->productId, 0x1503);
    EXPECT_EQ(read->serialNumber, written.serialNumber);
    EXPECT_EQ(read->saved, written.saved);
    EXPECT_EQ(read->programVersion, written.programVersion);
}

// The file names the interface's product as the interface list does (IO-Warrior24 also for the
// variant without an enable report); a product the program does not know stays unnamed.
TEST(ConfigurationFile, NamesTheProductAsTheInterfaceListDoes) {
    const std::pair<std::uint16_t, const char*> cases[] = {{0x1500, "IO-Warrior40"},
                                                           {0x1501, "IO-Warrior24"},
                                                           {0x158A, "IO-Warrior24"},
                                                           {0x1503, "IO-Warrior56"},
                                                           {0x1511, ""},
                                                           {0x0000, ""}};
    for (const auto& [productId, name] : cases) {
        GatewayConfiguration configuration = sample();
        configuration.productId = productId;
        const QJsonObject interface = QJsonDocument::fromJson(ConfigurationFile::toJson(configuration))
                                          .object()
                                          .value(QStringLiteral("interface"))
                                          .toObject();
        // toString gives an empty text both for an empty product and for one that is absent, so
        // either counts as unnamed.
        EXPECT_EQ(interface.value(QStringLiteral("product")).toString(), QString::fromLatin1(name))
            << productId;
        EXPECT_EQ(interface.value(QStringLiteral("productId")).toInt(), productId);
    }
}

// Reads the example from the documentation itself, so that a change of the format that leaves the
// example behind fails here. The path starts at the language folder that the build passes in as a
// string literal.
TEST(ConfigurationFile, TheDocumentedExampleReads) {
    QFile example(QStringLiteral(TK570_LANGUAGE_DIR "/../../docs/configuration-example.json"));
    ASSERT_TRUE(example.open(QIODevice::ReadOnly));
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> read = ConfigurationFile::fromJson(example.readAll(), problem);
    ASSERT_TRUE(read) << problem.detail.toStdString();
    ASSERT_EQ(read->channels.size(), 2u);
    EXPECT_EQ(read->channels[0].transmitterName, QStringLiteral("Flur EG"));
    EXPECT_EQ(read->channels[1].keyCodes, (KeyCodes{0, 0, 2, 3}));
    EXPECT_EQ(read->functions[5].addressByte, 0xFE);
}

// A damaged or newer file is refused and says what is wrong; nothing is half taken.
TEST(ConfigurationFile, DamagedAndNewerFilesAreRefusedNamingTheProblem) {
    const QByteArray good = ConfigurationFile::toJson(sample());
    struct Case {
        const char* what;
        QByteArray contents;
        TextId text;
        QString detail;
    };
    // Gives an altered copy and leaves the good text as it is for the next case. The check inside
    // matters: if the text searched for no longer occurred, replace would do nothing and the case
    // would test an intact file.
    auto changed = [&good](const char* from, const char* to) {
        QByteArray contents = good;
        EXPECT_TRUE(contents.contains(from)) << from;
        return contents.replace(from, to);
    };
    // The places named in the details count from zero, so channels[0].keys[3] is the fourth key of
    // channel 2. Turning 17 into 2 repeats the first entry's number, and the second entry is the
    // one refused. The line break after "valueByte": 3 keeps the search from matching the
    // beginning of a longer number such as 30.
    const Case cases[] = {
        {"cut short", good.left(good.size() / 2), TextId::ConfigurationFileNotOne, {}},
        {"another JSON file", "{\"name\": \"x\"}", TextId::ConfigurationFileNotOne, QStringLiteral("format")},
        {"newer format", changed("\"version\": 1", "\"version\": 2"), TextId::ConfigurationFileNewer,
         QStringLiteral("2")},
        {"key code out of range", changed("\"code\": 14", "\"code\": 16"),
         TextId::ConfigurationFileOutOfRange, QStringLiteral("channels[0].keys[3].code")},
        {"channel out of range", changed("\"channel\": 17", "\"channel\": 33"),
         TextId::ConfigurationFileOutOfRange, QStringLiteral("channels[1].channel")},
        {"channel twice", changed("\"channel\": 17", "\"channel\": 2"), TextId::ConfigurationFileBadField,
         QStringLiteral("channels[1].channel")},
        {"a name the names block cannot store", changed("Flur EG", "Flur;EG"),
         TextId::ConfigurationFileBadField, QStringLiteral("channels[0].transmitter")},
        {"a code byte that is text", changed("\"valueByte\": 3\n", "\"valueByte\": \"3\"\n"),
         TextId::ConfigurationFileBadField, QStringLiteral("functions[0].valueByte")},
        {"no serial number", changed("\"serialNumber\"", "\"serial\""), TextId::ConfigurationFileBadField,
         QStringLiteral("interface.serialNumber")},
    };
    for (const Case& c : cases) {
        ConfigurationFileProblem problem;
        EXPECT_FALSE(ConfigurationFile::fromJson(c.contents, problem)) << c.what;
        EXPECT_EQ(problem.text, c.text) << c.what;
        // The case cut short gives no detail to compare, so its text alone is checked.
        if (!c.detail.isEmpty()) {
            EXPECT_EQ(problem.detail, c.detail) << c.what;
        }
    }
}

// A number no int holds (1e40) is judged before it becomes one: refused as out of range, with
// its place and the range, as is any whole number outside its field's range. A fraction stays
// invalid.
TEST(ConfigurationFile, NumbersOutOfRangeAreRefusedWithTheirPlaceAndTheRange) {
    const QByteArray good = ConfigurationFile::toJson(sample());
    // 4294967313 is 2^32 + 17 and would pass as channel 17 if it were cut to 32 bits, just as 256
    // would become 0 in a byte. A version of 2 lies within 1 to 2^30 and is refused as newer in
    // the test above, while 1e300 is out of range. The zeros in the last row are not compared,
    // because 2.5 is refused as a bad field.
    const struct {
        const char* from;
        const char* to;
        TextId text;
        const char* field;
        int minimum;
        int maximum;
    } cases[] = {
        {"\"code\": 14", "\"code\": 1e40", TextId::ConfigurationFileOutOfRange, "channels[0].keys[3].code", 0,
         15},
        {"\"code\": 14", "\"code\": -1e40", TextId::ConfigurationFileOutOfRange, "channels[0].keys[3].code",
         0, 15},
        {"\"version\": 1", "\"version\": 1e300", TextId::ConfigurationFileOutOfRange, "version", 1, 1 << 30},
        {"\"channel\": 17", "\"channel\": 4294967313", TextId::ConfigurationFileOutOfRange,
         "channels[1].channel", 1, 32},
        {"\"valueByte\": 3\n", "\"valueByte\": 256\n", TextId::ConfigurationFileOutOfRange,
         "functions[0].valueByte", 0, 255},
        {"\"valueByte\": 3\n", "\"valueByte\": 2.5\n", TextId::ConfigurationFileBadField,
         "functions[0].valueByte", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.to);
        QByteArray contents = good;
        ASSERT_TRUE(contents.contains(c.from));
        ConfigurationFileProblem problem;
        EXPECT_FALSE(ConfigurationFile::fromJson(contents.replace(c.from, c.to), problem));
        EXPECT_EQ(problem.text, c.text);
        EXPECT_EQ(problem.detail, QString::fromLatin1(c.field));
        if (c.text == TextId::ConfigurationFileOutOfRange) {
            // The pattern's places are filled in the order file name, field, minimum, maximum. For
            // the first row that gives "b.json: channels[0].keys[3].code outside 0..15".
            EXPECT_EQ(problem.describe(QStringLiteral("%1: %2 outside %3..%4"), QStringLiteral("b.json")),
                      QStringLiteral("b.json: %1 outside %2..%3").arg(c.field).arg(c.minimum).arg(c.maximum));
        }
    }
}

// The same problem object serves all the calls, so its text is looked at right after a call that
// failed. The load in the middle shows that what save wrote can be read again.
TEST(ConfigurationFile, AFileIsReplacedWholeAndAMissingOneIsTold) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("b.json"));
    ConfigurationFileProblem problem;
    EXPECT_FALSE(ConfigurationFile::load(path, problem));
    EXPECT_EQ(problem.text, TextId::ConfigurationFileCannotRead);
    ASSERT_TRUE(ConfigurationFile::save(path, sample(), problem));
    ASSERT_TRUE(ConfigurationFile::load(path, problem));
    // save does not create missing folders; it fails and reports that the file cannot be written.
    EXPECT_FALSE(
        ConfigurationFile::save(folder.filePath(QStringLiteral("no/such/folder/b.json")), sample(), problem));
    EXPECT_EQ(problem.text, TextId::ConfigurationFileCannotWrite);
}

// Only the newest 20 of a serial number are kept; other serial numbers keep their own.
TEST(Snapshots, TheNewestTwentyOfEachSerialNumberAreKept) {
    QTemporaryDir folder;
    const ConfigurationSnapshots snapshots(folder.path());
    GatewayConfiguration c = sample();
    // The 23 snapshots are a minute apart, from 8:00 to 8:22. Keeping 20 drops those of 8:00, 8:01
    // and 8:02, so 8:03 is the oldest left.
    for (int i = 0; i < 23; ++i) {
        c.serialNumber = QStringLiteral("0000BEEF");
        c.saved = QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(60 * i);
        ASSERT_TRUE(snapshots.save(c));
    }
    c.serialNumber = QStringLiteral("../../1A2B");  // reduced to what can name no other path
    ASSERT_TRUE(snapshots.save(c));
    // Twenty of the first serial number and one of the second make 21, newest first. The last one
    // saved still carries the time 8:22, the same as the newest of the other number, and is
    // expected ahead of it.
    const auto entries = snapshots.list();
    ASSERT_EQ(entries.size(), 21u);
    EXPECT_EQ(entries.front().saved, c.saved);
    EXPECT_EQ(entries.front().serialNumber, QStringLiteral("1A2B"));
    EXPECT_EQ(entries[1].saved, QDateTime(QDate(2026, 12, 1), QTime(8, 22)));
    EXPECT_EQ(entries.back().saved, QDateTime(QDate(2026, 12, 1), QTime(8, 3)));
    // Counts the files on disk as well, which shows that the dropped snapshots were deleted and
    // not merely left out of the list.
    EXPECT_EQ(QDir(snapshots.folder()).entryList(QDir::Files).size(), 21);
}

// Loading a file into the window: what would change is listed before anything changes, and
// the usual transfer writes it, so that a fresh read gives the file's configuration.
TEST(TakeConfiguration, DifferencesAreListedAndTheTransferWritesThem) {
    CoreFixture f(buildingGateway());
    f.connect();
    const GatewayConfiguration before = f.session.configuration(false);
    ASSERT_EQ(before.channels.size(), 3u);  // 1, 3 and 5
    // The configuration holds just the learned channels, so index 1 is channel 3 here. The
    // session's model and the gateway state are indexed by channel number less one instead.
    GatewayConfiguration file = before;
    file.channels[0].transmitterName = QStringLiteral("Flur EG");
    file.channels[1].keyCodes = {4, 5, 0, 0};  // function 3 as a two-key pair
    file.channels[1].keyNames[3] = QStringLiteral("Licht");
    file.channels.pop_back();                                                // channel 5: only learned here
    file.channels.push_back({9, QStringLiteral("Garage"), {}, KeyCodes{}});  // channel 9: not learned here
    file.functions[4].name = QStringLiteral("Alles aus");
    file.functions[4].valueByte = 0x00;
    // The key kind follows from the two code bytes, so it is worked out again after the value byte
    // changed; otherwise the function would contradict itself.
    file.functions[4].keyKind = keyKindOf(0x00, file.functions[4].addressByte);

    // Channels and functions are reported by their numbers from 1, not by index: functions[4]
    // appears as function 5. The 5 in notInFile is a channel and has nothing to do with it.
    const ConfigurationDifferences differences = compareConfigurations(before, file);
    ASSERT_EQ(differences.changedChannels.size(), 2u);
    EXPECT_EQ(differences.changedChannels[0].channelNumber, 1);
    EXPECT_TRUE(differences.changedChannels[0].transmitterName);
    EXPECT_FALSE(differences.changedChannels[0].keyNames || differences.changedChannels[0].keyCodes);
    EXPECT_EQ(differences.changedChannels[1].channelNumber, 3);
    EXPECT_TRUE(differences.changedChannels[1].keyNames && differences.changedChannels[1].keyCodes);
    EXPECT_EQ(differences.changedFunctions, std::vector<int>{5});
    EXPECT_EQ(differences.notLearned, std::vector<int>{9});
    EXPECT_EQ(differences.notInFile, std::vector<int>{5});
    // The fixture's own messages are German, so the English texts are asked for here. A function's
    // number is half the key code plus one: code 6 gives function 4. Key B goes from code 4 to 5,
    // both function 3, so its half has to tell them apart. Key A stays at 4 and gets no line.
    const Texts english(f.texts, Language::EnglishId);
    // Each line names the value shown and the file's: names, a key's function (with its half when
    // only the half changes), a function's name and codes.
    EXPECT_EQ(
        differences.describe(before, file, english),
        (QStringList{
            QStringLiteral("Channel 01: transmitter name \"Flur\" → \"Flur EG\""),
            QStringLiteral("Channel 03 (\"Bad\"): Key D \"\" → \"Licht\""),
            QStringLiteral("Channel 03 (\"Bad\"): Key B function \"3: Dimmen (1)\" → \"3: Dimmen (2)\""),
            QStringLiteral("Channel 03 (\"Bad\"): Key C function \"4: Szene\" → \"1: Flur an (1)\""),
            QStringLiteral("Channel 03 (\"Bad\"): Key D function \"4: Szene\" → \"1: Flur an (1)\""),
            QStringLiteral("Function 5: \"a\" (06/FF) → \"Alles aus\" (00/FF)"),
            QStringLiteral("Channel 09 (\"Garage\") is not learned on this gateway and is not taken."),
            QStringLiteral("Channel 05 is learned but not in the file; it stays as it is."),
        }));
    EXPECT_EQ(f.session.configuration(false).channels, before.channels);  // nothing taken yet

    takeConfiguration(f.session.model(), file, QStringLiteral("-"));
    EXPECT_EQ(f.session.model().unsavedChanges(), 4);  // a name, key names, key codes, the functions
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_EQ(f.session.model().unsavedChanges(), 0);
    EXPECT_FALSE(f.gateway().channels[8].learned);  // channel 9 was not made up

    // A second session reads the bytes just written, so the comparison covers the gateway's
    // content and not the model that the first session still holds.
    CoreFixture fresh(f.gateway());
    fresh.connect();
    const GatewayConfiguration now = fresh.session.configuration(false);
    ASSERT_EQ(now.channels.size(), 3u);
    EXPECT_EQ(now.channels[0], file.channels[0]);
    EXPECT_EQ(now.channels[1], file.channels[1]);
    EXPECT_EQ(now.channels[2], before.channels[2]);  // channel 5 stays as it was
    EXPECT_EQ(now.functions, file.functions);
    // The five names with their semicolons are exactly 40 characters long, which is why 40 are
    // read.
    EXPECT_EQ(textAt(fresh.gateway(), 0x1C00, 40),
              QStringLiteral("Flur an;Flur aus;Dimmen;Szene;Alles aus;"));
}

// Before a transfer changes the gateway, the configuration as last read is kept.
TEST(TakeConfiguration, ATransferKeepsASnapshotOfWhatWasReadBefore) {
    CoreFixture f(buildingGateway());
    f.connect();
    // Taken before the edit below, so that it can stand for what the snapshot must hold.
    const GatewayConfiguration read = f.session.configuration(true);
    f.session.model().channels[0].transmitterName = QStringLiteral("Neu");
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    const auto entries = ConfigurationSnapshots(f.folder.path()).list();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].serialNumber, QStringLiteral("00001A2B"));
    ConfigurationFileProblem problem;
    const std::optional<GatewayConfiguration> kept = ConfigurationFile::load(entries[0].path, problem);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->sameGatewayContent(read));
    // The snapshot has the name as read, not "Neu", although the model already held the new one
    // when the transfer began.
    EXPECT_EQ(kept->channels[0].transmitterName, QStringLiteral("Flur"));
}

// The window's commands: save what is shown, load it into a gateway that was changed meanwhile,
// and bring back what a transfer overwrote from its snapshot; each time the gateway's bytes
// come back.
TEST(ConfigurationFileCommandsTest, SaveLoadAndSnapshotBringBackTheGatewayBytes) {
    CoreFixture f(buildingGateway());
    f.connect();
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();  // the names text as the program writes it
    const GatewayContent original = contentOf(f.gateway());
    const QString path = f.folder.filePath(QStringLiteral("b.json"));
    f.user.files = {path};
    ConfigurationFileCommands(f.session).saveConfigurationCommand();
    ASSERT_TRUE(QFile::exists(path));

    // Renamed and written: the snapshot keeps the names as read before.
    f.session.model().channels[0].transmitterName = QStringLiteral("Flur OG");
    f.session.model().channels[2].keyCodes = {2, 3, 0, 0};
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    // Makes sure that the transfer really changed the gateway, since getting the original back
    // would prove nothing otherwise.
    ASSERT_NE(contentOf(f.gateway()), original);

    // Cleared so that front() is the question of the load and not a message of the transfer before
    // it.
    f.user.messages.clear();
    f.user.files = {path};
    f.user.answers = {UserAnswer::Ok};
    ConfigurationFileCommands(f.session).loadConfigurationCommand();
    ASSERT_FALSE(f.user.messages.empty());
    const QString question = f.user.messages.front().text;
    // The value shown now stands left of the arrow and the file's value right of it. Key A of
    // channel 3 goes from code 2 to 4, that is from function 2 to function 3.
    EXPECT_TRUE(question.contains(QStringLiteral("Kanal 01: Sendername „Flur OG“ → „Flur“\n")))
        << question.toStdString();
    EXPECT_TRUE(
        question.contains(QStringLiteral("Kanal 03 („Bad“): Taste A Funktion „2: Flur aus“ → „3: Dimmen“")))
        << question.toStdString();
    // The two changes are the name of channel 1 and the key codes of channel 3. They are in the
    // model and still need the transfer below.
    EXPECT_EQ(f.session.model().unsavedChanges(), 2);
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_EQ(contentOf(f.gateway()), original);

    // The same through the snapshot kept before the first transfer (the newest is the second's).
    f.session.model().channels[0].transmitterName = QStringLiteral("Dachboden");
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    f.user.entryChoice = 0;  // newest: the configuration as read before this transfer
    f.user.answers = {UserAnswer::Ok};
    ConfigurationFileCommands(f.session).restoreSnapshotCommand();
    // One snapshot for each of the four transfers so far, including the first, which had no edits
    // to write.
    EXPECT_EQ(f.user.offeredEntries.size(), 4);
    EXPECT_TRUE(f.user.offeredEntries.front().contains(QStringLiteral("3 Sender: Flur, ")))
        << f.user.offeredEntries.front().toStdString();
    EXPECT_FALSE(f.user.offeredEntries.front().contains(QStringLiteral("anderes Gerät")));
    f.user.answers = {UserAnswer::Ok};
    ConfigurationWriter(f.session).transferConfigurationCommand();
    EXPECT_EQ(contentOf(f.gateway()), original);
}

// A file that cannot be read must end in one error message that names it, with the model left
// without changes.
TEST(ConfigurationFileCommandsTest, ADamagedFileIsToldAndChangesNothing) {
    CoreFixture f(buildingGateway());
    f.connect();
    const QString path = f.folder.filePath(QStringLiteral("bad.json"));
    QFile bad(path);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Format and version are right, so the reading gets past the head of the file and stops at
    // channels, which is a number instead of a list.
    bad.write("{\"format\": \"tk570-configuration\", \"version\": 1, \"channels\": 5}");
    // Closing writes out what is still buffered; the command opens the file by its path and might
    // find it empty otherwise.
    bad.close();
    const GatewayConfiguration before = f.session.configuration(false);
    f.user.files = {path};
    ConfigurationFileCommands(f.session).loadConfigurationCommand();
    ASSERT_EQ(f.user.messages.size(), 1u);
    EXPECT_EQ(f.user.messages[0].icon, UserMessage::Icon::Error);
    EXPECT_TRUE(f.user.messages[0].text.contains(path));
    EXPECT_EQ(f.session.model().unsavedChanges(), 0);
    EXPECT_TRUE(f.session.configuration(false).sameGatewayContent(before));
}

namespace {

// Each snapshot in the list says which gateway it is of; one of a gateway with other
// transmitters is marked, and taking it asks first.
TEST(SnapshotList, MarksTheSnapshotsOfAnotherGatewayAndAsksBeforeTakingOne) {
    CoreFixture f(buildingGateway());
    f.connect();
    GatewayConfiguration own = f.session.configuration(true);
    own.saved = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    own.channels[0].transmitterName = QStringLiteral("Flur alt");
    // The copy keeps the serial number and differs in time and channels, so the mark expected
    // below has to come from the transmitters. The other entry shows that a changed name, "Flur
    // alt" for "Flur", is not enough to earn it.
    GatewayConfiguration other = own;
    other.saved = own.saved.addSecs(60);
    other.channels = {{2, QStringLiteral("Garage"), {"Tor", "", "", ""}, {0, 0, 0, 0}},
                      {4, QStringLiteral("Hof"), {}, {0, 0, 0, 0}}};
    const ConfigurationSnapshots snapshots(f.folder.path());
    ASSERT_TRUE(snapshots.save(own));
    ASSERT_TRUE(snapshots.save(other));
    const ConfigurationModel before = f.session.model();

    f.user.entryChoice = 0;  // the newest: the other gateway's
    f.user.answers = {UserAnswer::Cancel};
    f.user.messages.clear();
    ConfigurationFileCommands(f.session).restoreSnapshotCommand();
    ASSERT_EQ(f.user.offeredEntries.size(), 2);
    EXPECT_EQ(f.user.offeredEntries[0],
              QStringLiteral("01.12.2026 09:01:00 – 2 Sender: Garage, Hof – anderes Gerät?"));
    EXPECT_EQ(f.user.offeredEntries[1],
              QStringLiteral("01.12.2026 09:00:00 – 3 Sender: Flur alt, Bad, Keller"));
    // Cancelling ends the command at this one question, before the differences are listed, and the
    // model stays as it was.
    EXPECT_EQ(f.user.messageTextIds(), (TextIds{{TextId::SnapshotOfOtherGatewayQuestion}}));
    EXPECT_EQ(f.session.model().unsavedChanges(), 0);
    EXPECT_EQ(f.session.model().channels[1].transmitterName, before.channels[1].transmitterName);

    // The own gateway's snapshot is offered without that question.
    f.user.entryChoice = 1;
    f.user.answers = {UserAnswer::Ok};
    f.user.messages.clear();
    ConfigurationFileCommands(f.session).restoreSnapshotCommand();
    ASSERT_EQ(f.user.messages.size(), 1u);
    EXPECT_TRUE(f.user.messages[0].text.startsWith(QStringLiteral("Aus der Datei wird übernommen")));
    // The snapshot is now in the model, after the same question that loading a file asks. No
    // transfer follows, so the gateway has not been written.
    EXPECT_EQ(f.session.model().channels[0].transmitterName, QStringLiteral("Flur alt"));
}

}  // namespace
