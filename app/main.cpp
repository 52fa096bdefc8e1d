#include <QApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <memory>

#include "app/CSonkariNodeDlg.h"
#include "app/Language.h"
#include "app/SettingsFolder.h"
#include "app/TextCatalog.h"
#include "device/AbsentIowKit.h"
#include "sim/SimulatorSession.h"
#include "ui/EventPumpingClock.h"
#include "ui/SimulatorWindow.h"

namespace {

struct Options {
    bool simulate = false;
    QString statePath;
};

Options ParseOptions(const QStringList& arguments) {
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("tk570-konfigurator"));
    const Options options = ParseOptions(app.arguments());
    const int languageId = Language::idOfLocale(QLocale::system());
    const TextCatalog texts(QCoreApplication::applicationDirPath());
    EventPumpingClock clock;
    CLogFile log;

    AbsentIowKit noInterfaces;
    std::unique_ptr<SimulatorSession> simulator;
    IowKit* kit = &noInterfaces;
    if (options.simulate) {
        simulator = std::make_unique<SimulatorSession>(clock);
        const QString path = options.statePath.isEmpty() ? QString::fromStdString(DefaultSimulatorStatePath())
                                                         : options.statePath;
        const std::string error = simulator->open(path.toStdString());
        if (!error.empty()) {
            QMessageBox::critical(nullptr, QStringLiteral("TK570 Konfigurator"),
                                  QString::fromStdString(error) + QStringLiteral("\n\n") + path);
            return 2;
        }
        kit = &simulator->kit();
    }

    CSonkariNodeDlg window(*kit, clock, texts, log, languageId);
    PrepareSettingsFolderAndLog(log, window,
                                QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    window.show();

    std::unique_ptr<SimulatorWindow> simulatorWindow;
    if (simulator) {
        simulatorWindow =
            std::make_unique<SimulatorWindow>(simulator->kit(), Language::forId(languageId).isGerman());
        simulatorWindow->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(simulatorWindow.get(), &SimulatorWindow::devicesChanged, &window,
                         &CSonkariNodeDlg::deviceChanged);
        window.setAfterCommand([&simulator] { simulator->save(); });
        simulatorWindow->move(window.frameGeometry().topRight() + QPoint(12, 0));
        simulatorWindow->show();
    }
    const int status = app.exec();
    if (simulator) {
        simulator->save();
    }
    return status;
}
