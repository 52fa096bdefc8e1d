// tk570: the TK570 Konfigurator's command line, without windows.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "cli/CommandLineTool.h"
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
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tk570"));
    app.setApplicationVersion(QStringLiteral(TK570_VERSION));
    const TextCatalog texts(languageFolder());
    QTextStream out(stdout);
    return CommandLineTool(texts, out).run(app.arguments());
}
