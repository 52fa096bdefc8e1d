#include "ui/CommandSet.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "ui/Pictures.h"

namespace {

struct CommandInfo {
    int menuNumber;
    int germanButton;
    int englishButton;
    const char* shortcut;
    const char* picture;
    const char* germanText;
    const char* englishText;
    const char* germanTip;
    const char* englishTip;
};

// Menu texts carry the accelerator after "\t"; tooltips are the button texts after "\n".
const CommandInfo Commands[CommandSet::CommandCount] = {
    {32792, 32797, 32841, "Ctrl+I", "connect", "Verb&inden\tStrg + I", "Connect\t Ctrl + I", "Verbinden",
     "Connect"},
    {32871, 32869, 32870, "Ctrl+T", "disconnect", "Trennen\tStrg + T", "Disconnect\tCtrl + T",
     "Verbindung trennen", "Disconnect"},
    {32776, 32798, 32843, "Ctrl+W", "write-configuration", "Konfiguration übertragen\tStrg + W",
     "Write configuration\tCtrl + W", "Konfiguration übertragen", "Write configuration"},
    {32777, 32799, 32842, "Ctrl+R", "read-configuration", "Konfiguration auslesen\tStrg + R",
     "Read configuration\tCtrl + R", "Konfiguration auslesen", "Read configuration"},
    {32771, 0, 0, "Ctrl+B", "exit", "&Beenden\tStrg + B", "Exit\tCtrl + B", "", ""},
    {32784, 0, 0, "", "factory-settings", "Werkseinstellungen", "Factory settings", "", ""},
    {32833, 32793, 32845, "Ctrl+M", "functions", "Funktionen konfigurieren\tStrg + M",
     "DALI functions\tCtrl + M", "Funktionen konfigurieren", "DALI functions"},
    {32863, 32800, 32844, "Ctrl+N", "add", "Neuen Sender hinzufügen\tStrg + N", "Add transmitter\tCtrl + N",
     "Neuen Sender hinzufügen", "Add transmitter"},
    {32874, 32910, 32914, "Ctrl+U", "rename", "Sender umbenennen\tStrg + U", "Rename  transmitter\tCtrl + U",
     "Sender umbenennen", "Rename transmitter"},
    {32862, 32832, 32846, "Ctrl+F", "search", "Sender suchen\tStrg + F", "Search transmitter\tCtrl + F",
     "Sender suchen", "Search transmitter"},
    {32861, 32911, 32915, "Ctrl+D", "remove", "Sender löschen\tStrg + D", "Remove transmitter\tCtrl + D",
     "Sender löschen", "Remove transmitter"},
    {32892, 0, 0, "", "", "Deutsch", "German", "", ""},
    {32891, 0, 0, "", "", "Englisch", "English", "", ""},
    {32831, 32795, 32847, "", "about", "Über", "About", "Info", "About"},
};

// Menus and their items, in order; -1 is a separator.
struct MenuInfo {
    const char* german;
    const char* english;
    std::initializer_list<int> items;
};

const MenuInfo Menus[] = {
    {"Datei",
     "File",
     {CommandSet::Connect, CommandSet::Disconnect, -1, CommandSet::WriteConfiguration,
      CommandSet::ReadConfiguration, -1, CommandSet::Exit}},
    {"Einstellungen",
     "Settings",
     {CommandSet::FactorySettings, CommandSet::DaliFunctions, -1, CommandSet::AddTransmitter,
      CommandSet::RenameTransmitter, CommandSet::SearchTransmitter, CommandSet::RemoveTransmitter}},
    {"Sprache", "Language", {CommandSet::SelectGerman, CommandSet::SelectEnglish}},
    {"Hilfe", "Help", {CommandSet::About}},
};

const std::initializer_list<int> ToolbarButtons = {CommandSet::Connect,
                                                   CommandSet::Disconnect,
                                                   -1,
                                                   CommandSet::WriteConfiguration,
                                                   CommandSet::ReadConfiguration,
                                                   -1,
                                                   CommandSet::AddTransmitter,
                                                   CommandSet::RenameTransmitter,
                                                   CommandSet::SearchTransmitter,
                                                   CommandSet::RemoveTransmitter,
                                                   -1,
                                                   CommandSet::DaliFunctions,
                                                   CommandSet::About};

}  // namespace

CommandSet::CommandSet(QMainWindow* window, std::function<void(Command)> run)
    : QObject(window), window_(window), run_(std::move(run)) {}

QAction* CommandSet::makeAction(Command command, int number, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::number(number));
    if (*Commands[command].picture) {
        action->setIcon(picture(QString::fromLatin1(Commands[command].picture)));
    }
    connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    return action;
}

void CommandSet::build(bool german) {
    german_ = german;
    // The menu bar and its actions are replaced whole; the old ones go with it.
    auto* bar = new QMenuBar(window_);
    for (const MenuInfo& info : Menus) {
        QMenu* menu = bar->addMenu(QString::fromUtf8(german ? info.german : info.english));
        for (int item : info.items) {
            if (item < 0) {
                menu->addSeparator();
                continue;
            }
            const auto command = static_cast<Command>(item);
            const CommandInfo& c = Commands[command];
            QAction* action = makeAction(command, c.menuNumber,
                                         QString::fromUtf8(german ? c.germanText : c.englishText), menu);
            if (*c.shortcut) {
                action->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
                action->setShortcutContext(Qt::WindowShortcut);
            }
            menu->addAction(action);
            menuActions_[command] = action;
        }
    }
    window_->setMenuBar(bar);

    if (toolBar_) {
        window_->removeToolBar(toolBar_);
        toolBar_->deleteLater();
    }
    toolBar_ = new QToolBar(window_);
    toolBar_->setObjectName(german ? QStringLiteral("130") : QStringLiteral("151"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    buttons_.fill(nullptr);
    for (int item : ToolbarButtons) {
        if (item < 0) {
            toolBar_->addSeparator();
            continue;
        }
        const auto command = static_cast<Command>(item);
        const CommandInfo& c = Commands[command];
        QAction* button = makeAction(command, german ? c.germanButton : c.englishButton,
                                     QString::fromUtf8(german ? c.germanTip : c.englishTip), toolBar_);
        button->setToolTip(button->text());
        toolBar_->addAction(button);
        buttons_[command] = button;
    }
    window_->addToolBar(Qt::TopToolBarArea, toolBar_);
}

void CommandSet::setMenuEnabled(Command command, bool on) {
    if (menuActions_[command]) {
        menuActions_[command]->setEnabled(on);
    }
}

bool CommandSet::isMenuEnabled(Command command) const {
    return menuActions_[command] && menuActions_[command]->isEnabled();
}

void CommandSet::setButtonEnabled(Command command, bool on) {
    if (buttons_[command]) {
        buttons_[command]->setEnabled(on);
    }
}

bool CommandSet::isButtonEnabled(Command command) const {
    return buttons_[command] && buttons_[command]->isEnabled();
}

QMenu* CommandSet::rowMenu(bool german, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(german ? QStringLiteral("134") : QStringLiteral("168"));
    menu->addAction(makeAction(
        RenameTransmitter, 32804,
        german ? QStringLiteral("Sender umbenennen") : QStringLiteral("Rename transmitter"), menu));
    menu->addAction(
        makeAction(RemoveTransmitter, 32803,
                   german ? QStringLiteral("Sender löschen") : QStringLiteral("Delete transmitter"), menu));
    return menu;
}

QMenu* CommandSet::emptySpaceMenu(bool german, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(german ? QStringLiteral("149") : QStringLiteral("169"));
    menu->addAction(makeAction(
        AddTransmitter, 32806,
        german ? QStringLiteral("Neuen Sender Hinzufügen") : QStringLiteral("Add new transmitter"), menu));
    return menu;
}
