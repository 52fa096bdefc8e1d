// tk570: the TK570 Konfigurator's command line, without windows.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/CommandLineTool.h"
#include "device/StopRequest.h"
#include "hardware/StopSignals.h"
#include "texts/TextCatalog.h"

namespace {

// The language files stand beside the programs in the build tree, and in the shared data folder
// once installed.
QString languageFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    for (const QString& folder : {programFolder, programFolder + QStringLiteral("/../app"),
                                  programFolder + QStringLiteral("/../share/tk570-konfigurator")}) {
        if (QFileInfo::exists(folder + QStringLiteral("/german.txt"))) {
            return QDir::cleanPath(folder);
        }
    }
    return programFolder;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the handover sheet paints (fonts need Qt Gui); it needs no display.
    bool painting = false;
    for (int i = 1; i < argc; ++i) {
        painting = painting || std::strcmp(argv[i], "report") == 0;
    }
    if (painting && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const std::unique_ptr<QCoreApplication> app = painting ? std::make_unique<QGuiApplication>(argc, argv)
                                                           : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tk570"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TK570_VERSION));
    const TextCatalog texts(languageFolder());
    QTextStream out(stdout);
    static StopRequest stop;  // lives as long as the signal handlers that set it
    StopSignals::install(stop);
    CommandLineTool tool(texts, out);
    tool.setStopRequest(&stop);
    const int status = tool.run(QCoreApplication::arguments());
    // Output that did not arrive is a failure, whatever the command did (a full disk, say).
    out.flush();
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        QTextStream(stderr) << "tk570: standard output cannot be written" << Qt::endl;
        return status == 0 ? 1 : status;
    }
    return status;
}
