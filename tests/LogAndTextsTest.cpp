#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <set>

#include "QtPrinters.h"
#include "device/SystemFile.h"
#include "texts/BuiltInTexts.h"
#include "texts/Language.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"
#include "texts/TextId.h"

#include "Utf16LeBytes.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

LogFile::TimeSource fixedTime(int second) {
    return [second] { return QDateTime(QDate(2016, 3, 5), QTime(14, 7, second)); };
}

TEST(LogFile, EntriesAreUtf16LeLinesWithoutByteOrderMarkAppendedAcrossRuns) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    {
        LogFile log(fixedTime(9));
        ASSERT_EQ(log.open(path), 0);
        log.writeEntry("Fehler", "PXM31 Modus nicht änderbar");
        log.writeEntry("", "leer");
    }
    {
        LogFile log(fixedTime(10));
        ASSERT_EQ(log.open(path), 0);
        log.writeEntry("Info", "USB wurde getrennt");
    }
    const QByteArray expected = utf16LeBytes(
        "05.03.2016 14:07:09\t\tFehler\t\tPXM31 Modus nicht änderbar\n"
        "05.03.2016 14:07:09\t\t\t\tleer\n"
        "05.03.2016 14:07:10\t\tInfo\t\tUSB wurde getrennt\n");
    const QByteArray bytes = readAll(path);
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(bytes.left(2), QByteArray("0\0", 2));
}

// A failure's cause follows the text two tabs apart, on the entry's own line; the line's first
// three fields stay as they were.
TEST(LogFile, ACauseStandsBesideTheTextOnTheSameLine) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    LogFile log(fixedTime(9));
    ASSERT_EQ(log.open(path), 0);
    log.writeEntry("Fehler", "Kein USB-Interface gefunden",
                   "Ursache: USB-Interface: Zugriff verweigert.\nDas System meldet: x: Permission denied");
    log.writeEntry("Info", "USB wurde getrennt", "");
    EXPECT_EQ(readAll(path), utf16LeBytes("05.03.2016 14:07:09\t\tFehler\t\tKein USB-Interface gefunden\t\t"
                                          "Ursache: USB-Interface: Zugriff verweigert. Das System meldet: x: "
                                          "Permission denied\n"
                                          "05.03.2016 14:07:09\t\tInfo\t\tUSB wurde getrennt\n"));
}

TEST(LogFile, ASecondRunningCopyCannotOpenItAndWritesNothing) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    LogFile first(fixedTime(1));
    ASSERT_EQ(first.open(path), 0);
    LogFile second(fixedTime(2));
    EXPECT_EQ(second.open(path), 2);
    EXPECT_FALSE(second.isOpen());
    second.writeEntry("Fehler", "x");
    EXPECT_TRUE(readAll(path).isEmpty());
}

// The lock is a lock file beside the log. A copy that crashed leaves it behind: the next start takes
// the log all the same. A running copy holds it however long it runs, hours after the file was made.
TEST(LogFile, ALockLeftByACrashStopsNobodyWhileARunningCopyHoldsItForHours) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        LogFile crashing;
        ::_exit(crashing.open(path));  // ends without unlocking, as a crash does
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFileInfo::exists(path + ".lock"));

    LogFile next(fixedTime(1));
    ASSERT_EQ(next.open(path), 0);
    const std::filesystem::path lock = (path + ".lock").toStdString();
    std::filesystem::last_write_time(lock, std::filesystem::last_write_time(lock) - std::chrono::hours(3));
    LogFile second(fixedTime(2));
    EXPECT_EQ(second.open(path), 2);
    next.writeEntry("Info", "x");
    EXPECT_EQ(readAll(path), utf16LeBytes("05.03.2016 14:07:01\t\tInfo\t\tx\n"));
}

// A copy killed between making its lock file and writing its process id into it leaves an
// empty lock that names no process. A copy that ended without removing its lock names a process
// number the system may give again at once (wine does), even to this very run. No running copy
// holds the system lock of either, so it is replaced, and the log says so; one a running copy
// holds is left to it.
TEST(LogFile, ALockFileThatNamesNoOtherProcessIsReplacedUnlessARunningCopyHoldsIt) {
    // A lock as QLockFile writes it for this process, taken and given back.
    QByteArray thisProcess;
    {
        QTemporaryDir scratch;
        QLockFile taken(scratch.path() + "/taken.lock");
        ASSERT_TRUE(taken.tryLock());
        QFile written(scratch.path() + "/taken.lock");
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        thisProcess = written.readAll();
    }
    const struct {
        const char* what;
        QByteArray contents;
        bool heldByARunningCopy;
        int opened;
        const char* logged;
    } cases[] = {
        {"empty, left by a kill", "", false, 0,
         "05.03.2016 14:07:01\t\tInfo\t\tSperrdatei der Log-Datei ohne Prozessnummer war verwaist und wurde "
         "ersetzt\n"},
        {"no process id in it", "not a lock\n", false, 0,
         "05.03.2016 14:07:01\t\tInfo\t\tSperrdatei der Log-Datei ohne Prozessnummer war verwaist und wurde "
         "ersetzt\n"},
        {"empty, its copy still writing it", "", true, 2, ""},
        {"this process's number, left by an ended copy", thisProcess, false, 0,
         "05.03.2016 14:07:01\t\tInfo\t\tSperrdatei der Log-Datei eines beendeten Programms war verwaist und "
         "wurde ersetzt\n"},
        {"this process's number, a running copy holding it", thisProcess, true, 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.path() + "/log.txt";
        {
            QFile lock(path + ".lock");
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write(c.contents);
        }
        SystemFile holder = SystemFile::openWithoutWaiting((path + ".lock").toStdString());
        if (c.heldByARunningCopy) {
            ASSERT_EQ(holder.tryLock(), SystemFile::Lock::Taken);
        }
        LogFile log(fixedTime(1));
        EXPECT_EQ(log.open(path), c.opened);
        EXPECT_EQ(readAll(path), utf16LeBytes(c.logged));
        if (c.opened == 0) {
            // Taken for good: a second copy now finds it held.
            LogFile second(fixedTime(2));
            EXPECT_EQ(second.open(path), 2);
            EXPECT_EQ(second.openProblem(),
                      QStringLiteral("cannot open %1.lock: another running copy holds it").arg(path));
        } else {
            EXPECT_EQ(readAll(path + ".lock"), c.contents);
        }
    }
}

// What tells a running copy is the system's lock it holds on its lock file, not the process id
// in it: a running copy's lock whose text was lost is left to it.
TEST(LogFile, ARunningCopysLockIsNotReplacedEvenWhenItsTextIsGone) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.txt";
    LogFile running(fixedTime(1));
    ASSERT_EQ(running.open(path), 0);
    ASSERT_TRUE(QFile(path + ".lock").resize(0));
    LogFile second(fixedTime(2));
    EXPECT_EQ(second.open(path), 2);
    running.writeEntry("Info", "x");
    EXPECT_EQ(readAll(path), utf16LeBytes("05.03.2016 14:07:01\t\tInfo\t\tx\n"));
}

TEST(LogFile, AFolderThatDoesNotExistGivesNoLog) {
    LogFile log;
    EXPECT_EQ(log.open(QDir::tempPath() + "/tk570-no-such-folder/deeper/log.txt"), 2);
    log.writeEntry("Fehler", "nothing happens");
}

TEST(SettingsFolder, IsTheMakersFolderUnderTheDocuments) {
    EXPECT_EQ(settingsFolderUnder("/home/u/Documents"),
              QStringLiteral("/home/u/Documents/TARVEN/TK570 Konfigurator"));
}

class TextLookup : public ::testing::Test {
protected:
    void write(const QString& name, const QByteArray& contents) {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QTemporaryDir dir;
};

TEST_F(TextLookup, TheLanguageFileWinsThenTheBuiltInGermanThenQuestionMarks) {
    write("english.txt", "# comment\n109\tError\n121\t\\nPlease check\\\\ this.\r\n");
    const TextCatalog texts(dir.path());
    EXPECT_EQ(texts.lookup(109, "english.txt"), QStringLiteral("Error"));
    EXPECT_EQ(texts.lookup(121, "english.txt"), QStringLiteral("\nPlease check\\ this."));
    EXPECT_EQ(texts.lookup(113, "english.txt"), QStringLiteral("Hinweis"));
    EXPECT_EQ(texts.lookup(99999, "english.txt"), QStringLiteral("???"));
}

TEST_F(TextLookup, AMissingLanguageFileFallsBackToGerman) {
    const TextCatalog texts(dir.path());
    EXPECT_EQ(texts.lookup(151, "english.txt"), QStringLiteral("Taste A"));
    EXPECT_EQ(texts.lookup(161, ""), QStringLiteral("Offline"));
}

// An edited file shows at once; a file whose size and modification time stayed is not read
// again (its same-size edit with the old time stays unseen), and a removed one falls back.
TEST_F(TextLookup, AFileIsReadAgainOnlyWhenItsSizeOrTimeChanged) {
    write("english.txt", "137\tCancel\n");
    const TextCatalog texts(dir.path());
    EXPECT_EQ(texts.lookup(137, "english.txt"), QStringLiteral("Cancel"));
    write("english.txt", "137\tAbort\n");
    EXPECT_EQ(texts.lookup(137, "english.txt"), QStringLiteral("Abort"));

    const QString path = dir.path() + "/english.txt";
    const QDateTime time = QFileInfo(path).lastModified();
    write("english.txt", "137\tStop!\n");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(texts.lookup(137, "english.txt"), QStringLiteral("Abort"));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(texts.lookup(137, "english.txt"), QStringLiteral("Abbrechen"));
}

// Every text the code names has its number in both shipped files, so none shows as "???".
TEST(ShippedLanguageFiles, HoldEveryTextTheCodeNames) {
    QFile idTable(QStringLiteral(TK570_LANGUAGE_DIR "/../../texts/TextId.h"));
    QFile german(QStringLiteral(TK570_LANGUAGE_DIR "/german.txt"));
    QFile english(QStringLiteral(TK570_LANGUAGE_DIR "/english.txt"));
    ASSERT_TRUE(idTable.open(QIODevice::ReadOnly) && german.open(QIODevice::ReadOnly) &&
                english.open(QIODevice::ReadOnly));
    const auto germanTexts = TextCatalog::parseLanguageFile(german.readAll());
    const auto englishTexts = TextCatalog::parseLanguageFile(english.readAll());
    const QString table = QString::fromUtf8(idTable.readAll());
    int named = 0;
    for (const QRegularExpressionMatch& match :
         QRegularExpression(QStringLiteral(R"((\w+) = (\d+),)")).globalMatch(table)) {
        const int number = match.captured(2).toInt();
        if (number == 0) {
            continue;  // None
        }
        ++named;
        EXPECT_TRUE(germanTexts.contains(number)) << match.captured(1).toStdString();
        EXPECT_TRUE(englishTexts.contains(number)) << match.captured(1).toStdString();
    }
    EXPECT_GT(named, 100);
}

TEST(ShippedLanguageFiles, HoldTheSameNumbersAndAnEnglishWordingForEach) {
    QFile german(QStringLiteral(TK570_LANGUAGE_DIR "/german.txt"));
    QFile english(QStringLiteral(TK570_LANGUAGE_DIR "/english.txt"));
    ASSERT_TRUE(german.open(QIODevice::ReadOnly));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    const auto germanTexts = TextCatalog::parseLanguageFile(german.readAll());
    const auto englishTexts = TextCatalog::parseLanguageFile(english.readAll());
    EXPECT_EQ(germanTexts.keys().size(), englishTexts.keys().size());
    const TextCatalog builtIn(QStringLiteral("/nonexistent"));
    for (auto it = germanTexts.begin(); it != germanTexts.end(); ++it) {
        EXPECT_EQ(it.value(), builtIn.lookup(it.key(), "")) << it.key();
        EXPECT_TRUE(englishTexts.contains(it.key())) << it.key();
        // "OK", "Online", "Offline", "Interface" are the same words in both.
        if (!std::set<TextId>{TextId::Ok, TextId::Online, TextId::Offline, TextId::SimulatorInterface}.count(
                static_cast<TextId>(it.key()))) {
            EXPECT_NE(englishTexts.value(it.key()), it.value()) << it.key();
        }
    }
    // The window texts the program carries in English are those of the English file.
    const TextCatalog builtInEnglish(QStringLiteral("/nonexistent"));
    for (int number : englishWindowTexts().keys()) {
        EXPECT_EQ(builtInEnglish.lookup(number, "english.txt"), englishTexts.value(number)) << number;
    }
}

TEST(LanguageChoice, OnlyGermanGermanySelectsGerman) {
    const std::pair<const char*, bool> cases[] = {{"de_DE", true},  {"de_AT", false}, {"de_CH", false},
                                                  {"en_GB", false}, {"en_US", false}, {"fr_FR", false}};
    for (const auto& [locale, german] : cases) {
        const Language language = Language::forId(Language::idOfLocale(QLocale(locale)));
        EXPECT_EQ(language.isGerman(), german) << locale;
        EXPECT_EQ(language.fileName, german ? "german.txt" : "english.txt") << locale;
    }
    EXPECT_EQ(Language::idOfLocale(QLocale("de_AT")), 3079);
    EXPECT_EQ(Language::idOfLocale(QLocale("de_CH")), 2055);
}

}  // namespace

#include "ScriptedUserPort.h"
#include "gateway/SettingsFolder.h"

namespace {

TEST(SettingsFolderAndLog, CreatesTheWholePathAndTellsASecondCopyThatTheLogIsTaken) {
    QTemporaryDir documents;
    LogFile first;
    ScriptedUserPort user;
    const QString folder = prepareSettingsFolderAndLog(first, user, documents.path());
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_TRUE(first.isOpen());
    EXPECT_TRUE(user.messages.empty());

    LogFile second;
    prepareSettingsFolderAndLog(second, user, documents.path());
    EXPECT_FALSE(second.isOpen());
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, QStringLiteral("Fehler bei Erstellung der Log-Datei"));
    EXPECT_EQ(user.messages[0].caption, QStringLiteral("Log-Datei"));
}

}  // namespace
