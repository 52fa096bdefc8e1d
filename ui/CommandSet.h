#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

#include "texts/Texts.h"

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The main window's commands: the German and English menus and toolbars with their pictures,
// tooltips and accelerators, the list's pop-up menus, and their enabled states. Every action of
// one command runs the same handler.
class CommandSet : public QObject {
    Q_OBJECT
public:
    enum Command {
        Connect,
        Disconnect,
        WriteConfiguration,
        ReadConfiguration,
        Exit,
        FactorySettings,
        DaliFunctions,
        AddTransmitter,
        RenameTransmitter,
        SearchTransmitter,
        RemoveTransmitter,
        SelectGerman,
        SelectEnglish,
        About,
        SaveConfiguration,
        LoadConfiguration,
        RestoreSnapshot,
        ReplaceGateway,
        PrintHandoverSheet,
        FixedTiming,
        Undo,
        Redo,
        CommandCount
    };

    CommandSet(QMainWindow* window, std::function<void(Command)> run);

    // Whether the command talks to the gateway (and so may take a while before it shows anything).
    static bool talksToGateway(Command command);
    // The status line's text while the command runs: its menu text without accelerator mark and
    // dots, followed by " …".
    static QString activityText(const Texts& texts, Command command);

    // Replaces the menu bar and the toolbar with those of the language.
    void build(const Texts& texts);
    // The menu item of a command (its accelerator works only while it is enabled).
    void setMenuEnabled(Command command, bool on);
    bool isMenuEnabled(Command command) const;
    // The check mark of a checkable menu item (the fixed timing, the languages).
    void setMenuChecked(Command command, bool on);
    bool isMenuChecked(Command command) const;
    // The toolbar button of a command in the current language, if it has one.
    void setButtonEnabled(Command command, bool on);
    bool isButtonEnabled(Command command) const;
    QToolBar* toolBar() const { return toolBar_; }
    // The list's pop-up menus: rename and remove for a row, add for the empty space.
    QMenu* rowMenu(const Texts& texts, QWidget* parent);
    QMenu* emptySpaceMenu(const Texts& texts, QWidget* parent);

private:
    // An action named after its command and kind.
    QAction* makeAction(Command command, const char* suffix, const QString& text, QObject* parent);

    QMainWindow* window_;
    std::function<void(Command)> run_;
    std::array<QAction*, CommandCount> menuActions_{};
    std::array<QAction*, CommandCount> buttons_{};
    QToolBar* toolBar_ = nullptr;
};
