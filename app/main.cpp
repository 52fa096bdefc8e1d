#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <cstdio>
#include <memory>
#include <string>

#include "gateway/SettingsFolder.h"
#include "hardware/LinuxIowKit.h"
#include "hardware/LinuxSystemCalls.h"
#include "sim/SimulatorSession.h"
#include "texts/Language.h"
#include "texts/TextCatalog.h"
#include "ui/EventPumpingClock.h"
#include "ui/MainWindow.h"
#include "ui/SimulatorWindow.h"
#include "ui/UdevDeviceMonitor.h"
#include "ui/WindowPlacement.h"

namespace {

struct Options {
    bool simulate = false;
    QString statePath;
};

Options parseOptions(const QStringList& arguments) {
    Options options;
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QStringLiteral("--simulate")) {
            options.simulate = true;
        } else if (argument.startsWith(QStringLiteral("--simulate="))) {
            options.simulate = true;
            options.statePath = argument.mid(11);
        }
    }
    return options;
}

// The language files stand beside the program in the build tree, and in the shared data folder
// once installed.
QString languageFolder() {
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (QFileInfo::exists(programFolder + QStringLiteral("/german.txt"))) {
        return programFolder;
    }
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/tk570-konfigurator"));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tk570-konfigurator"));
    const Options options = parseOptions(app.arguments());
    const int languageId = Language::idOfLocale(QLocale::system());
    const TextCatalog texts(languageFolder());
    EventPumpingClock clock;
    LogFile log;

    LinuxSystemCalls systemCalls;
    LinuxIowKit realInterfaces(systemCalls);
    std::unique_ptr<SimulatorSession> simulator;
    IowKit* kit = &realInterfaces;
    if (options.simulate) {
        simulator = std::make_unique<SimulatorSession>(clock);
        const QString path = options.statePath.isEmpty() ? QString::fromStdString(defaultSimulatorStatePath())
                                                         : options.statePath;
        const std::string error = simulator->open(path.toStdString());
        if (!error.empty()) {
            QMessageBox::critical(nullptr, QStringLiteral("TK570 Konfigurator"),
                                  QString::fromStdString(error) + QStringLiteral("\n\n") + path);
            return 2;
        }
        kit = &simulator->kit();
    }

    MainWindow window(*kit, clock, texts, log, languageId);
    // Unfinished transfers, snapshots and function files are kept in the settings folder.
    window.setSettingsFolder(prepareSettingsFolderAndLog(
        log, window, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));

    UdevDeviceMonitor deviceMonitor;
    if (!simulator) {
        QObject::connect(&deviceMonitor, &UdevDeviceMonitor::devicesChanged, &window,
                         &MainWindow::deviceChanged);
    }
    std::unique_ptr<SimulatorWindow> simulatorWindow;
    if (simulator) {
        simulatorWindow = std::make_unique<SimulatorWindow>(simulator->kit(), window.session().texts());
        simulatorWindow->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(simulatorWindow.get(), &SimulatorWindow::devicesChanged, &window,
                         &MainWindow::deviceChanged);
        // A save that fails is shown once; the next failure only after a save worked again.
        window.setAfterCommand([&simulator, &window] {
            const std::string error = simulator->saveAfterCommand();
            if (error.empty()) {
                return;
            }
            const QString text = window.session().texts().text(TextId::SimulatorNotSaved);
            QMessageBox::warning(&window, QStringLiteral("TK570 Konfigurator"),
                                 text.arg(QString::fromStdString(error)));
        });
        // Beside the main window, never over it: both are placed before either is shown.
        placeSideBySide(window, *simulatorWindow);
    }
    window.show();
    if (simulatorWindow) {
        simulatorWindow->show();
    }
    const int status = app.exec();
    if (simulator) {
        // The last changes are lost if this fails: say so, and let the exit status say so too.
        if (const std::string error = simulator->save(); !error.empty()) {
            std::fprintf(stderr, "tk570-konfigurator: %s\n", error.c_str());
            return status != 0 ? status : 1;
        }
    }
    return status;
}
