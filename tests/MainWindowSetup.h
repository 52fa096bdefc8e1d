#pragma once

#include <QApplication>
#include <QtTest>
#include <functional>
#include <memory>

#include "CoreFixture.h"
#include "ui/KeyPanel.h"
#include "ui/MainWindow.h"
#include "ui/PictureComboBox.h"

// The names block of the test gateway: channel 2 "Flur" with key A "Licht", 5 "Küche", 9 "Bad".
inline QString TestNamesBlock(const QString& flurName = QStringLiteral("Flur"),
                              const QString& flurKeyA = QStringLiteral("Licht")) {
    return QStringLiteral(
               "1;;;;;\\2;%1;%2;;;\\3;;;;;\\4;;;;;\\5;Küche;;;;\\6;;;;;\\7;;;;;\\8;;;;;\\9;Bad;;;;\\END")
        .arg(flurName, flurKeyA);
}

// Channels 2, 5 and 9 learned; channel 5's key B holds the two-key function 2 while its key A
// holds function 3 (one-key).
inline GatewayState TestGateway(const QString& names = TestNamesBlock()) {
    GatewayState state = configuredGateway();
    learnChannel(state, 2, 0x00, 0x00);
    learnChannel(state, 5, 0x34, 0x00);
    learnChannel(state, 9, 0x00, 0x00);
    putText(state, 0x0000, names);
    return state;
}

// A virtual clock that calls back after every wait, so that a test can act while a command runs.
using HookedClock = VirtualClock;

// The main window on the simulated test gateway, shown and active.
struct MainWindowSetup {
    explicit MainWindowSetup(int languageId = Language::GermanId,
                             const QString& languageFolder = TK570_LANGUAGE_DIR,
                             const GatewayState& gateway = TestGateway())
        : texts(languageFolder) {
        kit.addInterface(0x1501, "00001A2B", gateway);
        window = std::make_unique<MainWindow>(kit, clock, texts, log, languageId);
        window->setProgramEnd([this](int status) { endedWith = status; });
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        QCoreApplication::processEvents();
    }
    void connect() {
        window->run(CommandSet::Connect);
        QCoreApplication::processEvents();
    }
    // Accelerators reach only the active window; message boxes take the activation with them.
    void activate() {
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void selectRow(int row) {
        window->channelList()->setCurrentItem(window->channelList()->topLevelItem(row));
    }
    PictureComboBox* combo(int key) { return window->keyPanel().combo(key); }
    void choose(int key, int item) {
        combo(key)->setCurrentIndex(item);
        Q_EMIT combo(key)->activated(item);
    }
    ChannelRecord& record(int index) {
        return window->session().model().channels[static_cast<std::size_t>(index)];
    }
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    GatewayState& gateway() { return kit.simInterface(0).gateway()->state(); }

    HookedClock clock;
    SimulatedIowKit kit{clock};
    TextCatalog texts;
    LogFile log;
    std::unique_ptr<MainWindow> window;
    int endedWith = -1;
};
