#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// The main window's commands: the German and English menus and toolbars with their command
// numbers, pictures, tooltips and accelerators, the list's pop-up menus, and their enabled
// states. Every command number of one operation runs the same handler.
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
        CommandCount
    };

    CommandSet(QMainWindow* window, std::function<void(Command)> run);

    // Replaces the menu bar and the toolbar with those of the language.
    void build(bool german);
    // The menu item of a command (its accelerator works only while it is enabled).
    void setMenuEnabled(Command command, bool on);
    bool isMenuEnabled(Command command) const;
    // The toolbar button of a command in the current language, if it has one.
    void setButtonEnabled(Command command, bool on);
    bool isButtonEnabled(Command command) const;
    QToolBar* toolBar() const { return toolBar_; }
    // The list's pop-up menus: rename and remove for a row, add for the empty space.
    QMenu* rowMenu(bool german, QWidget* parent);
    QMenu* emptySpaceMenu(bool german, QWidget* parent);

private:
    QAction* makeAction(Command command, int number, const QString& text, QObject* parent);

    QMainWindow* window_;
    std::function<void(Command)> run_;
    std::array<QAction*, CommandCount> menuActions_{};
    std::array<QAction*, CommandCount> buttons_{};
    QToolBar* toolBar_ = nullptr;
    bool german_ = true;
};
