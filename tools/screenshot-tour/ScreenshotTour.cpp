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
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>
#include <cstdio>
#include <functional>
#include <optional>

#include "device/VirtualClock.h"
#include "device/WireProtocol.h"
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

// The tour's own pace on the wall clock (it photographs real windows under a window manager), not
// the program's waits.
constexpr int HelperTimeoutMs = 5000;  // for xwininfo and xprop
constexpr int FramePollMs = 25;        // between the looks for a window's frame
constexpr int WatchMs = 50;            // between the looks for a dialog to photograph or answer
constexpr int FirstCommandAfterMs = 300;

// The output of a program, or an empty text.
QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(HelperTimeoutMs) ? QString::fromLocal8Bit(process.readAllStandardOutput())
                                                    : QString();
}

// The window's frame on the screen as the X server has it (xwininfo and xprop), once the window
// manager has framed it.
bool frameOnScreen(QWidget& window, QRect& frame) {
    const QString id = QString::number(window.winId());
    const QString info = outputOf(QStringLiteral("xwininfo"), {QStringLiteral("-id"), id});
    const QString extents =
        outputOf(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_FRAME_EXTENTS")});
    auto value = [&](const QString& label) {
        const QRegularExpressionMatch match =
            QRegularExpression(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"))
                .match(info);
        return match.hasMatch() ? std::optional<int>(match.captured(1).toInt()) : std::nullopt;
    };
    const std::optional<int> x = value(QStringLiteral("Absolute upper-left X"));
    const std::optional<int> y = value(QStringLiteral("Absolute upper-left Y"));
    const std::optional<int> width = value(QStringLiteral("Width"));
    const std::optional<int> height = value(QStringLiteral("Height"));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QRegularExpressionMatch margins =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(extents);
    if (!x || !y || !width || !height || !margins.hasMatch() || margins.captured(3).toInt() == 0) {
        return false;
    }
    frame = QRect(*x, *y, *width, *height)
                .marginsAdded(QMargins(margins.captured(1).toInt(), margins.captured(3).toInt(),
                                       margins.captured(2).toInt(), margins.captured(4).toInt()));
    return true;
}

class Tour {
public:
    Tour(QString outFolder, QString language)
        : outFolder_(std::move(outFolder)), language_(std::move(language)) {}

    // Lets the window manager map and draw, then takes the window with its frame from the screen.
    // A pop-up shown over the window is taken with it.
    void shoot(QWidget* window, const QString& name, QWidget* popup = nullptr) {
        // Half a second at least; longer while the window manager has not framed it yet, up to
        // five seconds. The frame is asked of the X server: Qt's idea of it can lag behind.
        QRect frame;
        for (int i = 0; i < 200; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(FramePollMs);
            if (i >= 20 && window->isVisible() && frameOnScreen(*window, frame)) {
                break;
            }
        }
        if (frame.isEmpty()) {
            std::fprintf(stderr, "%s has no frame\n", qPrintable(name));
            failed_ = true;
            frame = window->frameGeometry();
        }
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

// Tells of each widget shown.
class ShowWatch : public QObject {
public:
    explicit ShowWatch(std::function<void(QObject*)> shown) : shown_(std::move(shown)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            shown_(watched);
        }
        return false;
    }

private:
    std::function<void(QObject*)> shown_;
};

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
    simulator.kit().addInterface(Wire::IoWarrior56, "00002C3D");
    simulator.kit().addInterface(Wire::IoWarrior24, "00003E4F");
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

    QTimer::singleShot(FirstCommandAfterMs, [&] {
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
        chooserWatch.start(WatchMs);
        boxes.start(WatchMs);
        window.run(CommandSet::Connect);
        chooserWatch.stop();
        window.channelList()->setCurrentItem(window.channelList()->topLevelItem(0));
        tour.shoot(&window, QStringLiteral("main-window"));
        AboutDialog about(window.session().texts(), &window);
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
        functionsWatch.start(WatchMs);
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
        restoreWatch.start(WatchMs);
        window.run(CommandSet::RestoreSnapshot);
        restoreWatch.stop();

        // The replace assistant on a gateway whose transceiver knows no transmitter: it takes the
        // saved file and asks; the first transmitter's key is pressed in its learning window, the
        // others' windows pass without a key, and each of these is skipped when it asks whether to
        // try again; then it writes and checks, and tells what came of it.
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
                // The name typed, as selectFile() leaves a focused name field as it is.
                if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    name->setText(configurationPath);
                }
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
        bool learnPressed = false;
        ShowWatch learnWatch([&](QObject* shown) {
            if (!learnPressed && shown->objectName() == QStringLiteral("learnDialog")) {
                learnPressed = true;
                simulator.kit().pressKey(0x00A10001, 0);  // "Flur EG", key A
            }
        });
        app.installEventFilter(&learnWatch);
        replaceWatch.start(WatchMs);
        window.run(CommandSet::ReplaceGateway);
        replaceWatch.stop();
        app.removeEventFilter(&learnWatch);
        boxes.start(WatchMs);
        const bool ownTaken =
            restoreTaken && replaceQuestionTaken && learnPressed && retryTaken && replaceEndTaken;

        // The progress window halfway through a factory reset.
        bool progressTaken = false;
        // Looked at after each wait and each report: after a write has found the fast timing, the
        // EEPROM is cleared without waits.
        const std::function<void()> lookAtProgress = [&] {
            if (progressTaken) {
                return;
            }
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
        clock.afterWait = lookAtProgress;
        clock.onEventsRun = lookAtProgress;
        window.run(CommandSet::FactorySettings);
        clock.afterWait = nullptr;
        clock.onEventsRun = nullptr;
        boxes.stop();
        QCoreApplication::exit(tour.failed() || !progressTaken || !ownTaken ? 1 : 0);
    });
    return app.exec();
}
