#pragma once

#include <QDialog>
#include <functional>

#include "texts/Texts.h"

class FunctionsWindowModel;
class QTreeWidget;

// The functions window: the gateway's eight DALI functions with their usage, a menu bar, a
// toolbar and a right-click menu to edit one function in either editor.
class FunctionsWindow : public QDialog {
    Q_OBJECT
public:
    FunctionsWindow(FunctionsWindowModel& model, const Texts& texts, QWidget* parent = nullptr);

    // Reads the table from the gateway, then shows the window modally; true when closed with OK.
    bool run();
    QTreeWidget* list() const { return list_; }
    // Runs a command unless a transfer is running; the rows follow.
    void runCommand(const std::function<void()>& command);
    void editRow(int row, bool asDaliFunction);
    void tryClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenusAndToolbar(class QVBoxLayout* layout);
    void showRows();
    void showRowMenu(const QPoint& position);
    QString text(TextId id) const { return texts_.text(id); }

    FunctionsWindowModel& model_;
    const Texts& texts_;
    QTreeWidget* list_;
    bool closing_ = false;
};
