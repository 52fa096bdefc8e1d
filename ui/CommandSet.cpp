/*
 * Turns one table of commands into the window's menu bar, toolbar and context menus. An action
 * from any of them ends in makeAction's lambda, which calls run_ with the command, so it is
 * handled the same way wherever it was chosen. build fills menuActions_ and buttons_, indexed by
 * command, and the enable and check methods work through those two arrays. Menu item and toolbar
 * button are separate actions, so their states have to be set one by one.
 */
#include "ui/CommandSet.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <iterator>

#include "ui/Pictures.h"

namespace {

struct CommandInfo {
    const char* name;  // of its menu item (name + "Action") and toolbar button (name + "Button")
    // An empty string means no shortcut, as an empty picture means no icon; build and makeAction
    // test the first character.
    const char* shortcut;
    const char* picture;
    TextId item;  // the menu text; the menu shows the shortcut in the language of Qt's texts
    // None for a command without a toolbar button; one added to ToolbarButtons needs a text here.
    TextId tip;   // the toolbar button's text and tooltip
};

// Looked up as Commands[command], so the rows must stand in the order of the Command enumeration.
const CommandInfo Commands[] = {
    {"connect", "Ctrl+I", "connect", TextId::ConnectItem, TextId::ConnectTip},
    {"disconnect", "Ctrl+T", "disconnect", TextId::DisconnectItem, TextId::DisconnectTip},
    {"writeConfiguration", "Ctrl+W", "write-configuration", TextId::WriteConfigurationItem,
     TextId::WriteConfigurationTip},
    {"readConfiguration", "Ctrl+R", "read-configuration", TextId::ReadConfigurationItem,
     TextId::ReadConfigurationTip},
    {"exit", "Ctrl+B", "exit", TextId::ExitItem, TextId::None},
    {"factorySettings", "", "factory-settings", TextId::FactorySettingsItem, TextId::None},
    {"daliFunctions", "Ctrl+M", "functions", TextId::DaliFunctionsItem, TextId::DaliFunctionsTip},
    {"addTransmitter", "Ctrl+N", "add", TextId::AddTransmitterItem, TextId::AddTransmitterTip},
    {"renameTransmitter", "Ctrl+U", "rename", TextId::RenameTransmitterItem, TextId::RenameTransmitterTip},
    {"searchTransmitter", "Ctrl+F", "search", TextId::SearchTransmitterItem, TextId::SearchTransmitterTip},
    {"removeTransmitter", "Ctrl+D", "remove", TextId::RemoveTransmitterItem, TextId::RemoveTransmitterTip},
    {"selectGerman", "", "", TextId::GermanItem, TextId::None},
    {"selectEnglish", "", "", TextId::EnglishItem, TextId::None},
    {"about", "", "about", TextId::AboutItem, TextId::AboutTip},
    {"saveConfiguration", "Ctrl+S", "export-file", TextId::SaveConfigurationItem, TextId::None},
    {"loadConfiguration", "Ctrl+K", "import-file", TextId::LoadConfigurationItem, TextId::None},
    {"restoreSnapshot", "Ctrl+G", "", TextId::RestoreSnapshotItem, TextId::None},
    {"replaceGateway", "", "", TextId::ReplaceGatewayItem, TextId::None},
    {"printHandoverSheet", "Ctrl+P", "", TextId::PrintHandoverItem, TextId::None},
    {"fixedTiming", "", "", TextId::FixedTimingItem, TextId::None},
    {"undo", "Ctrl+Z", "", TextId::UndoItem, TextId::None},
    {"redo", "Ctrl+Y", "", TextId::RedoItem, TextId::None},
};

// Catches a missing or surplus row, but not two rows in the wrong order.
static_assert(std::size(Commands) == CommandSet::CommandCount, "every command has its row");

// Menus and their items, in order; -1 is a separator.
struct MenuInfo {
    TextId title;
    // Plain int, so that -1 fits beside the commands.
    std::initializer_list<int> items;
};

// A command belongs in one menu at most: build keeps a single action per command, and a second
// would replace the first in menuActions_, out of reach of setMenuEnabled.
const MenuInfo Menus[] = {
    {TextId::MenuFile,
     {CommandSet::Connect, CommandSet::Disconnect, -1, CommandSet::WriteConfiguration,
      CommandSet::ReadConfiguration, -1, CommandSet::SaveConfiguration, CommandSet::LoadConfiguration,
      CommandSet::RestoreSnapshot, CommandSet::PrintHandoverSheet, -1, CommandSet::Exit}},
    {TextId::MenuEdit, {CommandSet::Undo, CommandSet::Redo}},
    {TextId::MenuSettings,
     {CommandSet::FactorySettings, CommandSet::DaliFunctions, -1, CommandSet::AddTransmitter,
      CommandSet::RenameTransmitter, CommandSet::SearchTransmitter, CommandSet::RemoveTransmitter, -1,
      CommandSet::ReplaceGateway, -1, CommandSet::FixedTiming}},
    {TextId::MenuLanguage, {CommandSet::SelectGerman, CommandSet::SelectEnglish}},
    {TextId::MenuHelp, {CommandSet::About}},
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

// A command not listed counts as one that leaves the gateway alone, so a new one that talks to it
// has to be added here.
bool CommandSet::talksToGateway(Command command) {
    switch (command) {
        case Connect:
        case Disconnect:
        case WriteConfiguration:
        case ReadConfiguration:
        case FactorySettings:
        case DaliFunctions:
        case AddTransmitter:
        case RenameTransmitter:
        case SearchTransmitter:
        case RemoveTransmitter:
        case RestoreSnapshot:
        case ReplaceGateway:
            return true;
        default:
            return false;
    }
}

// Makes a progress text from a menu text. "&Connect..." followed by a tab and "Ctrl+I" loses the
// ampersand, then the tab and what follows it, then the three dots one by one, and comes out as
// "Connect …".
QString CommandSet::activityText(const Texts& texts, Command command) {
    QString text = texts.text(Commands[command].item).remove(QLatin1Char('&'));
    text = text.section(QLatin1Char('\t'), 0, 0).trimmed();  // no shortcut column
    while (text.endsWith(QLatin1Char('.')) || text.endsWith(QChar(0x2026))) {
        text.chop(1);
    }
    return text + QStringLiteral(u" …");
}

CommandSet::CommandSet(QMainWindow* window, std::function<void(Command)> run)
    : QObject(window), window_(window), run_(std::move(run)) {}

// The parent owns the action, so it disappears with its menu or toolbar. The object name joins the
// table name and the suffix, such as connectAction or connectButton, and keeps the actions of one
// command apart.
QAction* CommandSet::makeAction(Command command, const char* suffix, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(Commands[command].name) + QString::fromLatin1(suffix));
    if (*Commands[command].picture) {
        action->setIcon(picture(QString::fromLatin1(Commands[command].picture)));
    }
    // With this as the context object the connection ends when the command set is destroyed, so
    // the lambda cannot use a run_ that is gone.
    connect(action, &QAction::triggered, this, [this, command] { run_(command); });
    return action;
}

// Can be called again, for instance with texts in another language. The new actions start enabled
// and FixedTiming unchecked, so the caller has to set the states anew.
void CommandSet::build(const Texts& texts) {
    const bool german = texts.language().isGerman();
    // The menu bar and its actions are replaced whole; the old ones go with it.
    auto* bar = new QMenuBar(window_);
    for (const MenuInfo& info : Menus) {
        QMenu* menu = bar->addMenu(texts.text(info.title));
        for (int item : info.items) {
            if (item < 0) {
                menu->addSeparator();
                continue;
            }
            const auto command = static_cast<Command>(item);
            const CommandInfo& c = Commands[command];
            // An older language file may still give the shortcut after a tab: it is shown from
            // the key sequence instead, in the language of Qt's texts ("Strg+I").
            const QString text = texts.text(c.item).section(QLatin1Char('\t'), 0, 0).trimmed();
            QAction* action = makeAction(command, "Action", text, menu);
            if (*c.shortcut) {
                // Only the menu action gets the key sequence. The same one on the toolbar button
                // would be ambiguous to Qt, and the key would then trigger neither.
                action->setShortcut(QKeySequence(QString::fromLatin1(c.shortcut)));
                action->setShortcutContext(Qt::WindowShortcut);
            }
            if (command == SelectGerman || command == SelectEnglish) {
                action->setCheckable(true);  // the language in use is checked
                // True for the item whose language is in use: when german is false, SelectEnglish
                // compares false with false and is checked, while SelectGerman compares true with
                // false and is not.
                action->setChecked((command == SelectGerman) == german);
            }
            if (command == FixedTiming) {
                action->setCheckable(true);
            }
            menu->addAction(action);
            menuActions_[command] = action;
        }
    }
    window_->setMenuBar(bar);

    if (toolBar_) {
        // removeToolBar only hides the toolbar and takes it out of the window's layout, so it is
        // deleted separately, and not before control is back in the event loop.
        window_->removeToolBar(toolBar_);
        toolBar_->deleteLater();
    }
    toolBar_ = new QToolBar(window_);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    // The old pointers belong to the toolbar being deleted. Commands without a button stay null,
    // which setButtonEnabled and isButtonEnabled check for.
    buttons_.fill(nullptr);
    for (int item : ToolbarButtons) {
        if (item < 0) {
            toolBar_->addSeparator();
            continue;
        }
        const auto command = static_cast<Command>(item);
        const CommandInfo& c = Commands[command];
        QAction* button = makeAction(command, "Button", texts.text(c.tip), toolBar_);
        button->setToolTip(button->text());
        toolBar_->addAction(button);
        buttons_[command] = button;
    }
    window_->addToolBar(Qt::TopToolBarArea, toolBar_);
}

// The shortcut hangs on the menu action, so disabling it turns the key off as well; the toolbar
// button stays as it was.
void CommandSet::setMenuEnabled(Command command, bool on) {
    if (menuActions_[command]) {
        menuActions_[command]->setEnabled(on);
    }
}

bool CommandSet::isMenuEnabled(Command command) const {
    return menuActions_[command] && menuActions_[command]->isEnabled();
}

// Changing the mark emits toggled, not triggered, so it does not run the command.
void CommandSet::setMenuChecked(Command command, bool on) {
    if (menuActions_[command]) {
        menuActions_[command]->setChecked(on);
    }
}

bool CommandSet::isMenuChecked(Command command) const {
    return menuActions_[command] && menuActions_[command]->isChecked();
}

void CommandSet::setButtonEnabled(Command command, bool on) {
    if (buttons_[command]) {
        buttons_[command]->setEnabled(on);
    }
}

bool CommandSet::isButtonEnabled(Command command) const {
    return buttons_[command] && buttons_[command]->isEnabled();
}

// Builds a new menu on each call, owned by the parent. Its actions are not recorded in
// menuActions_, so setMenuEnabled does not reach them, and they start enabled.
QMenu* CommandSet::rowMenu(const Texts& texts, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("rowMenu"));
    menu->addAction(makeAction(RenameTransmitter, "RowAction", texts.text(TextId::RenameRowItem), menu));
    menu->addAction(makeAction(RemoveTransmitter, "RowAction", texts.text(TextId::DeleteRowItem), menu));
    return menu;
}

// Made like rowMenu, with the same ownership and the same independence from setMenuEnabled, but
// offers only adding, which needs no row.
QMenu* CommandSet::emptySpaceMenu(const Texts& texts, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("emptySpaceMenu"));
    menu->addAction(makeAction(AddTransmitter, "RowAction", texts.text(TextId::AddRowItem), menu));
    return menu;
}
