// Walks the program's windows on a simulated gateway and photographs each as the desktop shows it
// (run under an X server with a window manager; tools/screenshots.sh does that): the interface
// chooser with three interfaces, the main window online, the About box, the functions window, both
// editors, the snapshot list and a restore's preview, the replace assistant's questions and its last
// message, and the progress window halfway through a factory reset.
//
// tk570-screenshot-tour STATE-FILE LANGUAGE-FOLDER OUT-FOLDER de|en
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>

#include "device/VirtualClock.h"
#include "model/ConfigurationFile.h"
#include "sim/SimGateway.h"
#include "sim/SimulatorSession.h"
#include "texts/Language.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"
#include "ui/AboutDialog.h"
#include "ui/DaliFunctionEditor.h"
#include "ui/EntryChooser.h"
#include "ui/FixedLevelEditor.h"
#include "ui/InterfaceChooser.h"
#include "ui/MainWindow.h"
#include "ui/ProgressDialog.h"

namespace {

class Tour {
public:
    Tour(QString outFolder, QString language)
        : outFolder_(std::move(outFolder)), language_(std::move(language)) {}

    // Lets the window manager map and draw, then takes the window with its frame from the screen.
    // A pop-up shown over the window is taken with it.
    void shoot(QWidget* window, const QString& name, QWidget* popup = nullptr) {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(25);
        }
        QRect frame = window->frameGeometry();
        if (popup) {
            frame = frame.united(popup->frameGeometry());
        }
        const QString file =
            QDir(outFolder_).filePath(name + QStringLiteral("-") + language_ + QStringLiteral(".png"));
        const QString crop = QStringLiteral("%1x%2+%3+%4")
                                 .arg(frame.width())
                                 .arg(frame.height())
                                 .arg(frame.x())
                                 .arg(frame.y());
        if (QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                         QStringLiteral("-crop"), crop, file}) != 0) {
            std::fprintf(stderr, "could not take %s\n", qPrintable(file));
            failed_ = true;
        }
        std::printf("%s\n", qPrintable(file));
    }
    bool failed() const { return failed_; }

private:
    QString outFolder_;
    QString language_;
    bool failed_ = false;
};

// Answers each message box with its accepting button, after the given look at it.
void answerMessageBoxes() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        for (QAbstractButton* button : box->buttons()) {
            const QMessageBox::ButtonRole role = box->buttonRole(button);
            if (role == QMessageBox::AcceptRole || role == QMessageBox::YesRole) {
                button->click();
                return;
            }
        }
        box->buttons().front()->click();
    }
}

// The button of a message box with the role, or null.
QAbstractButton* buttonWithRole(QMessageBox* box, QMessageBox::ButtonRole role) {
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            return button;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 5) {
        std::fprintf(stderr, "usage: tk570-screenshot-tour STATE-FILE LANGUAGE-FOLDER OUT-FOLDER de|en\n");
        return 2;
    }
    const QString language = arguments[4];
    const int languageId = language == QStringLiteral("de") ? Language::GermanId : Language::EnglishId;
    VirtualClock clock;  // instant; it looks at the windows after every wait
    SimulatorSession simulator(clock);
    if (const std::string error = simulator.open(arguments[1].toStdString()); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    // Two more interfaces, so that the chooser is asked.
    simulator.kit().addInterface(0x1503, "00002C3D");
    simulator.kit().addInterface(0x1501, "00003E4F");
    const TextCatalog texts(arguments[2]);
    LogFile log;
    MainWindow window(simulator.kit(), clock, texts, log, languageId);
    window.setDialogTickMs(0);
    // A settings folder of its own, so that the snapshot list holds only this run's snapshots.
    QTemporaryDir settings;
    if (!settings.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 2;
    }
    window.setSettingsFolder(settings.path());
    window.move(60, 40);
    window.show();
    Tour tour(arguments[3], language);

    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, &answerMessageBoxes);

    QTimer::singleShot(300, [&] {
        // The chooser: photographed, then the first interface taken.
        QTimer chooserWatch;
        QObject::connect(&chooserWatch, &QTimer::timeout, [&] {
            if (auto* chooser = qobject_cast<InterfaceChooser*>(QApplication::activeModalWidget())) {
                chooserWatch.stop();
                auto* list = chooser->findChild<QComboBox*>(QStringLiteral("interfaceList"));
                list->setCurrentIndex(0);
                tour.shoot(chooser, QStringLiteral("interface-chooser"));
                list->showPopup();
                tour.shoot(chooser, QStringLiteral("interface-chooser-list"), list->view()->window());
                list->hidePopup();
                chooser->findChild<QPushButton*>(QStringLiteral("selectButton"))->click();
            }
        });
        chooserWatch.start(50);
        boxes.start(50);
        window.run(CommandSet::Connect);
        chooserWatch.stop();
        window.channelList()->setCurrentItem(window.channelList()->topLevelItem(0));
        tour.shoot(&window, QStringLiteral("main-window"));
        AboutDialog about(&window);
        about.show();
        tour.shoot(&about, QStringLiteral("about"));
        about.close();

        // The functions window and its two editors over it.
        QTimer functionsWatch;
        QObject::connect(&functionsWatch, &QTimer::timeout, [&] {
            QWidget* functions = QApplication::activeModalWidget();
            if (!functions || functions->objectName() != QStringLiteral("functionsWindow")) {
                return;
            }
            functionsWatch.stop();
            tour.shoot(functions, QStringLiteral("functions-window"));
            const DaliFunctionTable& table = window.session().model().functionTable;
            DaliFunctionEditor dali(window.session().texts(), table[7], functions);
            dali.move(functions->frameGeometry().topLeft() + QPoint(60, 60));
            dali.show();
            tour.shoot(&dali, QStringLiteral("dali-function-editor"));
            dali.close();
            FixedLevelEditor level(window.session().texts(), table[5], functions);
            level.move(functions->frameGeometry().topLeft() + QPoint(60, 60));
            level.show();
            tour.shoot(&level, QStringLiteral("fixed-level-editor"));
            level.close();
            functions->findChild<QAction*>(QStringLiteral("closeAction"))->trigger();
        });
        functionsWatch.start(50);
        window.run(CommandSet::DaliFunctions);
        functionsWatch.stop();

        // Two writes, each keeping the configuration before it as a snapshot; then the snapshot
        // list and the preview of a restore of the older one, which is cancelled.
        bool restoreTaken = false;
        const QString configurationPath = settings.filePath(QStringLiteral("Anlage.json"));
        ConfigurationFileProblem problem;
        if (!ConfigurationFile::save(configurationPath, window.session().configuration(false), problem)) {
            std::fprintf(stderr, "could not save %s\n", qPrintable(configurationPath));
            QCoreApplication::exit(1);
            return;
        }
        ChannelRecord& hall = window.session().model().channels[0];
        hall.transmitterName = QStringLiteral("Flur OG");
        window.run(CommandSet::WriteConfiguration);
        hall.transmitterName = QStringLiteral("Treppenhaus");
        hall.keyNames[1] = QStringLiteral("Licht Treppe");
        window.run(CommandSet::WriteConfiguration);
        boxes.stop();
        bool shooting = false;
        QTimer restoreWatch;
        QObject::connect(&restoreWatch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (shooting || !modal) {
                return;
            }
            shooting = true;
            if (auto* chooser = qobject_cast<EntryChooser*>(modal)) {
                chooser->list()->setCurrentRow(chooser->list()->count() - 1);  // the oldest
                tour.shoot(chooser, QStringLiteral("snapshot-list"));
                chooser->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (QAbstractButton* cancel = buttonWithRole(box, QMessageBox::RejectRole)) {
                    tour.shoot(box, QStringLiteral("snapshot-restore-preview"));
                    restoreTaken = true;
                    cancel->click();
                } else {
                    box->buttons().front()->click();
                }
            }
            shooting = false;
        });
        restoreWatch.start(50);
        window.run(CommandSet::RestoreSnapshot);
        restoreWatch.stop();

        // The replace assistant on a gateway whose transceiver knows no transmitter: it takes the
        // saved file, asks, finds no key pressed within each learning window, asks whether to try
        // again (skipped each time), writes and checks, and tells what came of it.
        for (std::size_t index = 0; index < simulator.kit().interfaceCount(); ++index) {
            if (SimGateway* gateway = simulator.kit().simInterface(index).gateway()) {
                gateway->state().channels.fill(TransceiverChannel{});
            }
        }
        bool replaceQuestionTaken = false;
        bool retryTaken = false;
        bool replaceEndTaken = false;
        QTimer replaceWatch;
        QObject::connect(&replaceWatch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (shooting || !modal) {
                return;
            }
            shooting = true;
            if (auto* files = qobject_cast<QFileDialog*>(modal)) {
                files->selectFile(configurationPath);
                static_cast<QDialog*>(files)->accept();  // QFileDialog::accept checks the name
            } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                if (QAbstractButton* skip = buttonWithRole(box, QMessageBox::NoRole)) {
                    if (!retryTaken) {
                        tour.shoot(box, QStringLiteral("replace-gateway-retry"));
                        retryTaken = true;
                    }
                    skip->click();
                } else if (box->buttons().size() > 1) {
                    if (!replaceQuestionTaken) {
                        tour.shoot(box, QStringLiteral("replace-gateway-question"));
                        replaceQuestionTaken = true;
                    }
                    answerMessageBoxes();
                } else {
                    tour.shoot(box, QStringLiteral("replace-gateway-result"));
                    replaceEndTaken = true;
                    box->buttons().front()->click();
                }
            }
            shooting = false;
        });
        replaceWatch.start(50);
        window.run(CommandSet::ReplaceGateway);
        replaceWatch.stop();
        boxes.start(50);
        const bool ownTaken = restoreTaken && replaceQuestionTaken && retryTaken && replaceEndTaken;

        // The progress window halfway through a factory reset.
        bool progressTaken = false;
        clock.afterWait = [&] {
            ProgressDialog* progress = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<ProgressDialog*>(top); dialog && dialog->isVisible()) {
                    progress = dialog;
                }
            }

            auto* bar = progress ? progress->findChild<QProgressBar*>() : nullptr;
            if (!progressTaken && bar && progress->isVisible() && bar->value() * 2 >= bar->maximum()) {
                progressTaken = true;
                tour.shoot(progress, QStringLiteral("factory-reset-progress"));
            }
        };
        window.run(CommandSet::FactorySettings);
        clock.afterWait = nullptr;
        boxes.stop();
        QCoreApplication::exit(tour.failed() || !progressTaken || !ownTaken ? 1 : 0);
    });
    return app.exec();
}
