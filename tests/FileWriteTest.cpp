#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

#include "CoreFixture.h"
#include "dali/FunctionFile.h"
#include "dali/FunctionsWindowModel.h"
#include "files/AtomicFile.h"
#include "model/ConfigurationFile.h"
#include "report/HandoverSheet.h"

namespace {

const QByteArray OldContents = "the old contents\n";
// Smaller than anything a writer writes here, which the normal write checks.
constexpr qint64 FileSizeLimit = 256;

// What a writer said: whether it wrote, and the reason it gave its caller or the user.
struct Outcome {
    bool written = false;
    QString reason;
};

// One way the program writes a file, and how to tell the file it writes.
struct Writer {
    const char* name;
    std::function<Outcome(const QString& path)> write;
    std::function<bool(const QByteArray& contents)> isNew;
};

// The handover sheet paints text, which takes a GUI application; it stays until the process ends.
void makeGuiApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 3;
        static char name[] = "tk570_core_tests";
        static char platform[] = "-platform";
        static char offscreen[] = "offscreen";
        static char* argv[] = {name, platform, offscreen, nullptr};
        static const QGuiApplication* const application = new QGuiApplication(argc, argv);
        static_cast<void>(application);
    }
}

// Every writer of the program, on one simulated gateway with a scripted user: the functions window
// exports its table to the file the user chooses.
class Writers {
public:
    Writers() {
        makeGuiApplication();
        f_.connect();
        model_.open();
        configuration_ = f_.session.configuration(false);
    }

    std::vector<Writer> all() {
        const QByteArray small(1000, 's');   // less than Qt's write buffer holds
        const QByteArray large(40000, 'l');  // more
        return {
            {"AtomicFile, a small write", [small](const QString& path) { return atomicWrite(path, small); },
             [small](const QByteArray& contents) { return contents == small; }},
            {"AtomicFile, a large write", [large](const QString& path) { return atomicWrite(path, large); },
             [large](const QByteArray& contents) { return contents == large; }},
            {"ConfigurationFile::save",
             [this](const QString& path) {
                 ConfigurationFileProblem problem;
                 const bool saved = ConfigurationFile::save(path, configuration_, problem);
                 EXPECT_EQ(problem.text, saved ? TextId::None : TextId::ConfigurationFileCannotWrite);
                 return Outcome{saved, saved
                                           ? QString()
                                           : f_.session.texts().text(problem.text).arg(path, problem.detail)};
             },
             [this](const QByteArray& contents) {
                 return contents == ConfigurationFile::toJson(configuration_);
             }},
            {"the functions window's export",
             [this](const QString& path) {
                 f_.user.messages.clear();
                 f_.user.files = {path};
                 model_.exportFunctionFile();
                 if (f_.user.messages.empty()) {
                     return Outcome{true, {}};
                 }
                 EXPECT_EQ(
                     f_.user.messages.back().textIds,
                     (std::vector<TextId>{TextId::ErrorOccurred, TextId::ConfigurationFileCannotWrite}));
                 return Outcome{false, f_.user.messages.back().text};
             },
             [this](const QByteArray& contents) { return contents == formatFunctionFile(model_.table()); }},
            {"HandoverSheet::write",
             [this](const QString& path) {
                 // As the window and tk570 tell it: the message names the file, the writer the cause.
                 QString cause;
                 const bool written = HandoverSheet::write(path, configuration_, f_.session.texts(), &cause);
                 EXPECT_EQ(written, cause.isEmpty());
                 return Outcome{written,
                                written ? QString()
                                        : f_.session.texts().text(TextId::HandoverNotSaved).arg(path, cause)};
             },
             [](const QByteArray& contents) {
                 return contents.startsWith("%PDF-") && contents.trimmed().endsWith("%%EOF");
             }},
        };
    }

private:
    static Outcome atomicWrite(const QString& path, const QByteArray& contents) {
        const FileWriteResult result = AtomicFile::write(path, contents);
        EXPECT_EQ(result.ok, result.reason.isEmpty());
        return {result.ok, result.reason};
    }

    CoreFixture f_;
    FunctionsWindowModel model_{f_.session, f_.folder.path(), {}};
    GatewayConfiguration configuration_;
};

// The reason as the writers give it: for their callers, or in the message the user sees.
bool namesPathAndCause(const QString& reason, const QString& path, const QString& cause) {
    return reason.contains(QStringLiteral("cannot write %1: %2").arg(path, cause)) ||
           reason.contains(
               QStringLiteral("Die Datei „%1“ kann nicht geschrieben werden: %2").arg(path, cause)) ||
           reason.contains(QStringLiteral("Das Übergabeprotokoll konnte nicht in „%1“ gespeichert werden: %2")
                               .arg(path, cause));
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot be read)");
}

// Everything in a folder, special files and dangling links too.
QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A folder holding "target" with the old contents.
struct OldFile {
    OldFile() {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(OldContents);
    }
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("target"));
};

TEST(FileWriters, ReplaceTheOldContentsWhole) {
    Writers writers;
    for (const Writer& writer : writers.all()) {
        SCOPED_TRACE(writer.name);
        const OldFile old;

        const Outcome outcome = writer.write(old.path);

        EXPECT_TRUE(outcome.written) << outcome.reason.toStdString();
        EXPECT_TRUE(outcome.reason.isEmpty()) << outcome.reason.toStdString();
        const QByteArray written = contentsOf(old.path);
        EXPECT_TRUE(writer.isNew(written)) << written.left(200).toStdString();
        // Else the full disk below would not stop this writer part-way.
        EXPECT_GT(written.size(), FileSizeLimit);
        EXPECT_EQ(entriesOf(old.folder.path()), QStringList{QStringLiteral("target")});
    }
}

#ifdef Q_OS_UNIX

// A full disk without root: in a child process, files may grow to FileSizeLimit bytes only; a write
// past it fails with EFBIG ("File too large") instead of raising SIGXFSZ. The child exits with 0
// when the writer reported the failure, and prints its reason.
TEST(FileWritersDeathTest, AFullDiskKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
    Writers writers;
    for (const Writer& writer : writers.all()) {
        SCOPED_TRACE(writer.name);
        const OldFile old;
        const auto writeWhenFull = [&] {
            const rlimit limit{FileSizeLimit, FileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, SIG_IGN);
            const Outcome outcome = writer.write(old.path);
            std::fprintf(stderr, "%s\n", outcome.reason.toUtf8().constData());
            std::_Exit(outcome.written ? 1 : 0);
        };

        EXPECT_EXIT(writeWhenFull(), ::testing::ExitedWithCode(0),
                    old.path.toStdString() + ".*: File too large");

        EXPECT_EQ(contentsOf(old.path), OldContents);
        EXPECT_EQ(entriesOf(old.folder.path()), QStringList{QStringLiteral("target")});
    }
}

// The null device to write to: as root a twin of it in the folder, so that a fault cannot replace
// the real one; else the real one, which a user cannot replace. Empty when no twin can be made.
QString nullDevice(const QString& folder) {
    if (::geteuid() != 0) {
        return QStringLiteral("/dev/null");
    }
    const QString twin = folder + QStringLiteral("/null");
    return ::mknod(QFile::encodeName(twin).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? twin
                                                                                            : QString();
}

QString makeFifo(const QString& folder) {
    const QString fifo = folder + QStringLiteral("/fifo");
    EXPECT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    return fifo;
}

mode_t fileType(const QString& path) {
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

struct SpecialTarget {
    const char* what;
    std::function<QString(const QString& folder)> make;  // makes it, gives the path to write to
    mode_t type;                                         // of it, or of what a link leads to
    bool link = false;
};

// Renaming over a device, a FIFO or a folder would put a plain file in its place ("tk570 backup
// /dev/full" as root once replaced the device).
TEST(FileWriters, RefuseWhatIsNotARegularFileAndLeaveItAlone) {
    const SpecialTarget targets[] = {
        {"a FIFO", makeFifo, S_IFIFO},
        {"an empty folder",
         [](const QString& folder) {
             QDir(folder).mkdir(QStringLiteral("empty"));
             return folder + QStringLiteral("/empty");
         },
         S_IFDIR},
        {"the null device", nullDevice, S_IFCHR},
        {"a link to a FIFO",
         [](const QString& folder) {
             makeFifo(folder);
             QFile::link(QStringLiteral("fifo"), folder + QStringLiteral("/link"));
             return folder + QStringLiteral("/link");
         },
         S_IFIFO, true},
    };
    Writers writers;
    for (const Writer& writer : writers.all()) {
        for (const SpecialTarget& target : targets) {
            SCOPED_TRACE(std::string(writer.name) + ", " + target.what);
            const QTemporaryDir folder;
            const QString path = target.make(folder.path());
            if (path.isEmpty()) {
                continue;  // root in a container that allows no devices
            }
            const QStringList before = entriesOf(folder.path());
            // A reader, so that a writer opening a FIFO does not block, and the test sees it write.
            const int reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);

            const Outcome outcome = writer.write(path);

            EXPECT_FALSE(outcome.written);
            EXPECT_TRUE(namesPathAndCause(outcome.reason, path, QStringLiteral("not a regular file")))
                << outcome.reason.toStdString();
            EXPECT_EQ(fileType(path), target.type);
            EXPECT_EQ(QFileInfo(path).isSymLink(), target.link);
            EXPECT_EQ(entriesOf(folder.path()), before);
            if (target.type == S_IFIFO) {
                char byte = 0;
                EXPECT_LE(::read(reader, &byte, 1), 0) << "written into the FIFO";
            }
            if (reader >= 0) {
                ::close(reader);
            }
        }
    }
}

#endif

struct FailureCase {
    const char* what;
    std::function<QString(const QString& folder)> make;  // gives the path to write to
    QString cause;
};

TEST(AtomicFile, FailuresNameThePathAndTheCauseAndCreateNothing) {
    const FailureCase cases[] = {
        {"a missing folder", [](const QString& folder) { return folder + QStringLiteral("/absent/target"); },
         QStringLiteral("No such file or directory")},
        {"a loop of links",
         [](const QString& folder) {
             QFile::link(QStringLiteral("b"), folder + QStringLiteral("/a"));
             QFile::link(QStringLiteral("a"), folder + QStringLiteral("/b"));
             return folder + QStringLiteral("/a");
         },
         QStringLiteral("too many levels of symbolic links")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir folder;
        const QString path = c.make(folder.path());
        const QStringList before = entriesOf(folder.path());

        const FileWriteResult result = AtomicFile::write(path, "contents");

        EXPECT_FALSE(result);
        EXPECT_EQ(result.cause, c.cause);
        EXPECT_EQ(result.reason, QStringLiteral("cannot write %1: %2").arg(path, c.cause));
        EXPECT_EQ(entriesOf(folder.path()), before);
        EXPECT_TRUE(QFileInfo(path).isSymLink() || !QFileInfo::exists(path));
    }
}

TEST(AtomicFile, WritesThroughALinkAndKeepsItAndThePermissionBits) {
    const OldFile old;
    const QString link = old.folder.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(QStringLiteral("target"), link));
    const QFileDevice::Permissions bits =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(old.path, bits));

    ASSERT_TRUE(AtomicFile::write(link, "new"));

    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(contentsOf(old.path), QByteArray("new"));
    const QFileDevice::Permissions everyone =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    EXPECT_EQ(QFile::permissions(old.path) & everyone, bits);
    EXPECT_EQ(entriesOf(old.folder.path()), (QStringList{QStringLiteral("link"), QStringLiteral("target")}));
}

}  // namespace
