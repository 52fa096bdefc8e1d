// Files the programs read, put there by a mistake or on purpose: a FIFO, a link to a device, a
// folder, a file far too large. Each kind of file is refused with its name and the reason, and
// nothing waits: every reading runs in a child process that its own alarm ends, so a reading
// that would wait fails the test instead of hanging it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <string>

#include "CoreFixture.h"
#include "Utf16LeBytes.h"
#include "dali/FunctionFile.h"
#include "dali/FunctionsWindowModel.h"
#include "device/SystemFile.h"
#include "files/FileReader.h"
#include "gateway/UnsavedWorkFile.h"
#include "gateway/WriteJournal.h"
#include "model/ConfigurationFile.h"
#include "sim/GatewayStateFile.h"
#include "texts/BuiltInTexts.h"

namespace {

// Far longer than any reading here takes; only a reading that waits meets it.
constexpr unsigned GuardSeconds = 20;

// What the reading in a child process said, or how the child ended when it did not end itself.
std::string guarded(const std::function<std::string()>& reading) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no child";
    }
    if (child == 0) {
        ::close(ends[0]);
        ::alarm(GuardSeconds);
        const std::string said = reading();
        for (std::size_t done = 0; done < said.size();) {
            const long count = ::write(ends[1], said.data() + done, said.size() - done);
            if (count <= 0) {
                break;
            }
            done += static_cast<std::size_t>(count);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string said;
    char buffer[4096];
    for (long count; (count = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGALRM ? "HUNG" : "ENDED BY SIGNAL " + std::to_string(WTERMSIG(status));
    }
    return said;
}

enum class Hostile { Fifo, LinkToDevZero, Folder, Oversize };

const char* nameOf(Hostile hostile) {
    switch (hostile) {
        case Hostile::Fifo:
            return "a FIFO";
        case Hostile::LinkToDevZero:
            return "a link to /dev/zero";
        case Hostile::Folder:
            return "a folder";
        case Hostile::Oversize:
            return "a file larger than its kind's limit";
    }
    return "";
}

// Lines every kind's reader takes as they come (a comment in the simulator's state file, say), so
// that only the size can refuse them.
const QByteArray Filler = QByteArrayLiteral("#\n");

// Puts the hostile thing at path; an oversize file is filler lines of at least the given size.
void place(Hostile hostile, const QString& path, qint64 oversize, const QByteArray& filler = Filler) {
    const std::filesystem::path where(path.toStdString());
    std::filesystem::create_directories(where.parent_path());
    switch (hostile) {
        case Hostile::Fifo:
            ASSERT_EQ(::mkfifo(where.c_str(), 0644), 0);
            break;
        case Hostile::LinkToDevZero:
            std::filesystem::create_symlink("/dev/zero", where);
            break;
        case Hostile::Folder:
            std::filesystem::create_directory(where);
            break;
        case Hostile::Oversize: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = filler.repeated(oversize / filler.size() + 1);
            ASSERT_EQ(file.write(bytes), bytes.size());
            break;
        }
    }
}

// The message of a core test's user that names the file, or all that was shown.
std::string messageNaming(const ScriptedUserPort& user, const QString& path) {
    std::string all;
    for (const UserMessage& message : user.messages) {
        if (message.text.contains(QFileInfo(path).fileName())) {
            return message.text.toStdString();
        }
        all += message.text.toStdString() + "\n";
    }
    return all;
}

// One kind of file: where it lies, how large it may be, and the programs' own reading of it,
// which gives what the user or the caller is told (empty when the file was taken).
struct FileKind {
    const char* name;
    qint64 limit;
    bool oversizeRefused;  // false: a longer file is cut or appended to, as its kind wants
    std::function<std::string(Hostile, qint64)> read;
};

// What loading a configuration file at the place below a fresh folder tells.
std::string loadedConfiguration(Hostile hostile, qint64 limit, const QString& place) {
    QTemporaryDir dir;
    const QString path = dir.filePath(place);
    ::place(hostile, path, limit);
    ConfigurationFileProblem problem;
    return ConfigurationFile::load(path, problem)
               ? std::string()
               : problem.describe(QStringLiteral("%1: %2"), path).toStdString();
}

// What a connect tells of the file the settings folder holds at the given place; the connect
// itself must go on.
std::string toldAtConnect(Hostile hostile, qint64 limit,
                          const std::function<QString(const QString&)>& pathIn) {
    CoreFixture f;
    const QString path = pathIn(f.folder.path());
    place(hostile, path, limit);
    f.connect();
    return f.session.link().hasInterface() ? messageNaming(f.user, path) : "the connect failed";
}

const std::vector<FileKind>& fileKinds() {
    static const std::vector<FileKind> kinds = {
        {"configuration file", 1024 * 1024, true,
         [](Hostile hostile, qint64 limit) {
             return loadedConfiguration(hostile, limit, QStringLiteral("backup.json"));
         }},
        {"snapshot", 1024 * 1024, true,
         [](Hostile hostile, qint64 limit) {
             return loadedConfiguration(hostile, limit,
                                        QStringLiteral("snapshots/00001A2B_20260101-101010-000.json"));
         }},
        {"function file, imported in the window", FunctionFileBytesRead, false,
         [](Hostile hostile, qint64 limit) {
             CoreFixture f;
             f.connect();
             f.user.messages.clear();
             const QString path = f.folder.filePath(QStringLiteral("table.dli"));
             place(hostile, path, limit, utf16LeBytes(QStringLiteral("Licht;03;7E\n")));
             FunctionsWindowModel model(f.session, f.folder.path(), {});
             model.open();
             f.user.files = {path};
             return model.importFunctionFile() == FunctionsWindowModel::ImportFailed
                        ? messageNaming(f.user, path)
                        : std::string();
         }},
        {"unfinished-transfer file, at connect", 128 * 1024, true,
         [](Hostile hostile, qint64 limit) {
             return toldAtConnect(hostile, limit, [](const QString& folder) {
                 return WriteJournal(folder).pathFor(QStringLiteral("00001A2B"));
             });
         }},
        {"kept unsaved changes, at connect", 1024 * 1024, true,
         [](Hostile hostile, qint64 limit) {
             return toldAtConnect(hostile, limit, [](const QString& folder) {
                 return UnsavedWorkFile(folder).pathFor(QStringLiteral("00001A2B"));
             });
         }},
        {"simulated gateway's state file", static_cast<qint64>(GatewayStateFile::MaxFileSize), true,
         [](Hostile hostile, qint64 limit) {
             QTemporaryDir dir;
             const QString path = dir.filePath(QStringLiteral("gateway.txt"));
             place(hostile, path, limit);
             SimulatorState state;
             const GatewayStateFile::LoadResult loaded = GatewayStateFile::load(path.toStdString(), state);
             return loaded.ok ? std::string() : loaded.error;
         }},
        {"log", 1024 * 1024, false,
         [](Hostile hostile, qint64 limit) {
             QTemporaryDir dir;
             const QString path = dir.filePath(QStringLiteral("log.txt"));
             place(hostile, path, limit);
             LogFile log;
             return log.open(path) == 0 ? std::string() : log.openProblem().toStdString();
         }},
        {"log's lock file", 1024 * 1024, false,
         [](Hostile hostile, qint64 limit) {
             QTemporaryDir dir;
             const QString path = dir.filePath(QStringLiteral("log.txt"));
             place(hostile, path + QStringLiteral(".lock"), limit);
             LogFile log;
             return log.open(path) == 0 ? std::string() : log.openProblem().toStdString();
         }},
        {"language file", 1024 * 1024, true,
         [](Hostile hostile, qint64 limit) {
             QTemporaryDir dir;
             place(hostile, dir.filePath(QStringLiteral("english.txt")), limit);
             const TextCatalog catalog(dir.path());
             // The program's own texts stand in.
             const QString yes =
                 catalog.lookup(static_cast<int>(TextId::YesButton), QStringLiteral("english.txt"));
             if (yes != englishWindowTexts().value(static_cast<int>(TextId::YesButton))) {
                 return "the program's own text is not used: " + yes.toStdString();
             }
             return catalog.problemWith(QStringLiteral("english.txt")).toStdString();
         }},
    };
    return kinds;
}

// What a refusal of each hostile thing says besides the file's name.
QRegularExpression reasonOf(Hostile hostile) {
    switch (hostile) {
        case Hostile::Fifo:
            return QRegularExpression(QStringLiteral("FIFO"));
        case Hostile::LinkToDevZero:
            return QRegularExpression(QStringLiteral("device"));
        case Hostile::Folder:
            return QRegularExpression(QStringLiteral("folder|[Dd]irectory"));
        case Hostile::Oversize:
            return QRegularExpression(QStringLiteral("larger than|longer than"));
    }
    return {};
}

}  // namespace

TEST(HostileFiles, EveryKindOfFileIsRefusedWithItsNameAndTheReasonAndNothingWaits) {
    const QString fileNames[] = {
        QStringLiteral("backup.json"),
        QStringLiteral("00001A2B_20260101-101010-000.json"),
        QStringLiteral("table.dli"),
        QStringLiteral("unfinished-transfer-00001A2B.txt"),
        QStringLiteral("unsaved-changes-00001A2B.json"),
        QStringLiteral("gateway.txt"),
        QStringLiteral("log.txt"),
        QStringLiteral("log.txt.lock"),
        QStringLiteral("english.txt"),
    };
    ASSERT_EQ(std::size(fileNames), fileKinds().size());
    for (std::size_t k = 0; k < fileKinds().size(); ++k) {
        const FileKind& kind = fileKinds()[k];
        for (Hostile hostile : {Hostile::Fifo, Hostile::LinkToDevZero, Hostile::Folder, Hostile::Oversize}) {
            SCOPED_TRACE(std::string(kind.name) + " as " + nameOf(hostile));
            const QString said =
                QString::fromStdString(guarded([&] { return kind.read(hostile, kind.limit); }));
            if (hostile == Hostile::Oversize && !kind.oversizeRefused) {
                EXPECT_EQ(said, QString());
                continue;
            }
            EXPECT_TRUE(said.contains(fileNames[k])) << said.toStdString();
            EXPECT_TRUE(said.contains(reasonOf(hostile))) << said.toStdString();
        }
    }
}

// A file at its kind's limit is read whole: the limit refuses only what lies past it.
TEST(HostileFiles, TheReaderTakesAFileUpToItsLimitAndJudgesTheOpenedFileNotThePath) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f.txt"));
    place(Hostile::Oversize, path, 98);  // 100 bytes
    EXPECT_EQ(FileReader::read(path, 100).bytes.size(), 100);
    const FileReadResult over = FileReader::read(path, 99);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.cause, QStringLiteral("it is larger than 99 bytes"));
    EXPECT_EQ(FileReader::read(path, 99, FileReader::Oversize::Cut).bytes, Filler.repeated(50).left(99));

    // A FIFO where a moment ago a regular file stood: no look at the path before helps, the
    // reader refuses what it opened.
    ASSERT_TRUE(QFile::remove(path));
    place(Hostile::Fifo, path, 0);
    const std::string said = guarded([&] { return FileReader::read(path, 100).reason.toStdString(); });
    EXPECT_EQ(said, "cannot read " + path.toStdString() + ": it is a FIFO, not a regular file");

    const FileReadResult missing = FileReader::read(dir.filePath(QStringLiteral("none.txt")), 100);
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(missing.ok);
}

// A journal refused at connect is told once, logged, and left for the user to look at; the
// connect goes on and reads the gateway.
TEST(HostileFiles, AJournalThatIsAFifoIsToldAndLoggedAndTheConnectGoesOn) {
    const std::string said = guarded([] {
        CoreFixture f;
        const QString path = WriteJournal(f.folder.path()).pathFor(QStringLiteral("00001A2B"));
        place(Hostile::Fifo, path, 0);
        f.connect();
        std::string out = f.session.link().hasInterface() ? "online\n" : "offline\n";
        for (const UserMessage& message : f.user.messages) {
            out += message.text.toStdString() + "\n";
        }
        for (const auto& [title, text] : f.logEntries()) {
            out += title.toStdString() + ": " + text.toStdString() + "\n";
        }
        out += QFileInfo(path).exists() ? "kept\n" : "removed\n";
        return out;
    });
    EXPECT_TRUE(said.starts_with("online\n")) << said;
    EXPECT_NE(said.find("„"), std::string::npos) << said;
    EXPECT_NE(said.find("unfinished-transfer-00001A2B.txt“ kann nicht gelesen werden: it is a FIFO, not a "
                        "regular file\n"),
              std::string::npos)
        << said;
    EXPECT_NE(said.find("Fehler: Datei nicht gelesen: Die Datei"), std::string::npos) << said;
    EXPECT_TRUE(said.ends_with("kept\n")) << said;
}
