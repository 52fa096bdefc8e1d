/*
 * Lists the functions of a FunctionsWindowModel and turns menu, toolbar and pop-up choices into
 * calls on it. The model holds the data: after a command or an accepted edit showRows() builds the
 * list anew, and a row's position in the list is its index in the model's table. Commands run
 * through runCommand(), which greys the window while they last and turns away a second one. The
 * ways to close meet in tryClose(), where the model decides whether the window goes. Callers start
 * with run(), since it opens the model before the first rows are shown.
 */
#include "ui/FunctionsWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dali/FunctionsWindowModel.h"
#include "ui/BusyLook.h"
#include "ui/CommandKeyGuard.h"
#include "ui/DaliFunctionEditor.h"
#include "ui/FixedLevelEditor.h"
#include "ui/ListRowHeight.h"
#include "ui/Mnemonics.h"
#include "ui/Pictures.h"
#include "ui/TitleWidth.h"

FunctionsWindow::FunctionsWindow(FunctionsWindowModel& model, const Texts& texts, QWidget* parent)
    : QDialog(parent), model_(model), texts_(texts), list_(new QTreeWidget) {
    setObjectName(QStringLiteral("functionsWindow"));
    setWindowTitle(text(TextId::DaliFunctions));
    keepTitleWhole(*this);
    auto* layout = new QVBoxLayout(this);
    buildMenusAndToolbar(layout);
    new CommandKeyGuard(this);
    auto* title = new QLabel(text(TextId::BridgeFunctions));
    title->setObjectName(QStringLiteral("titleLabel"));
    list_->setObjectName(QStringLiteral("functionList"));
    list_->setColumnCount(3);
    list_->setHeaderLabels({QStringLiteral("#"), text(TextId::Name), text(TextId::Used)});
    list_->setRootIsDecorated(false);
    list_->setAllColumnsShowFocus(true);
    list_->setColumnWidth(0, 50);
    list_->setColumnWidth(1, 300);
    list_->header()->setStretchLastSection(true);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    giveRowsOneHeight(*list_);
    connect(list_, &QWidget::customContextMenuRequested, this, &FunctionsWindow::showRowMenu);
    auto* close = new QPushButton(text(TextId::Close));
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &FunctionsWindow::tryClose);
    layout->addWidget(title);
    layout->addWidget(list_);
    layout->addWidget(close, 0, Qt::AlignRight);
    giveMnemonics(*this);
    resize(520, 400);
}

void FunctionsWindow::buildMenusAndToolbar(QVBoxLayout* layout) {
    struct Item {
        const char* name;  // of its menu item (name + "Action") and toolbar button (name + "Button")
        TextId text;
        const char* shortcut;
        const char* picture;
        std::function<void()> run;
    };
    const Item exportItem{"exportFunctions", TextId::ExportFunctionsItem, "Ctrl+O", "export-file",
                          [this] { model_.exportFunctionFile(); }};
    const Item importItem{"importFunctions", TextId::ImportFunctionsItem, "Ctrl+L", "import-file",
                          [this] { model_.importFunctionFile(); }};
    const Item writeItem{"writeFunctions", TextId::WriteFunctionsItem, "Ctrl+J", "write-configuration",
                         [this] { model_.writeCommand(); }};
    const Item readItem{"readFunctions", TextId::ReadFunctionsItem, "Ctrl+H", "read-configuration",
                        [this] { model_.readCommand(); }};
    // One item gives two actions, for example "exportFunctionsAction" in the menu and
    // "exportFunctionsButton" on the toolbar. The accelerator goes to the menu's alone: Qt treats
    // one key sequence on two enabled actions of a window as ambiguous and triggers neither.
    auto makeAction = [this](const Item& item, QObject* parent, bool asMenuItem) {
        auto* action = new QAction(picture(QString::fromLatin1(item.picture)), text(item.text), parent);
        action->setObjectName(QString::fromLatin1(item.name) +
                              (asMenuItem ? QStringLiteral("Action") : QStringLiteral("Button")));
        if (asMenuItem) {
            action->setShortcut(QKeySequence(QString::fromLatin1(item.shortcut)));
        }
        // run is copied because the items are gone when this function returns.
        connect(action, &QAction::triggered, this, [this, run = item.run] { runCommand(run); });
        return action;
    };
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(text(TextId::MenuFile));
    file->addAction(makeAction(exportItem, file, true));
    file->addAction(makeAction(importItem, file, true));
    file->addSeparator();
    QAction* close = file->addAction(text(TextId::CloseItem));
    close->setObjectName(QStringLiteral("closeAction"));
    connect(close, &QAction::triggered, this, &FunctionsWindow::tryClose);
    QMenu* functions = bar->addMenu(text(TextId::MenuFunctions));
    functions->addAction(makeAction(writeItem, functions, true));
    functions->addAction(makeAction(readItem, functions, true));
    QAction* defaults = functions->addAction(text(TextId::FactoryDefaultsItem));
    defaults->setObjectName(QStringLiteral("factoryDefaultsAction"));
    connect(defaults, &QAction::triggered, this,
            [this] { runCommand([this] { model_.factoryDefaultsCommand(); }); });
    layout->setMenuBar(bar);

    auto* toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("toolBar"));
    toolbar->setIconSize(QSize(24, 24));
    // The null pointer stands for a separator; the cast gives the list a single element type to
    // deduce.
    for (const Item* item :
         {&exportItem, &importItem, static_cast<const Item*>(nullptr), &writeItem, &readItem}) {
        if (!item) {
            toolbar->addSeparator();
            continue;
        }
        QAction* button = makeAction(*item, toolbar, false);
        button->setToolTip(button->text());
        toolbar->addAction(button);
    }
    layout->addWidget(toolbar);
}

bool FunctionsWindow::run() {
    model_.open();
    showRows();
    return exec() == QDialog::Accepted;
}

void FunctionsWindow::runCommand(const std::function<void()>& command) {
    // A command can let events run while it waits, so another trigger may arrive before it ends.
    if (model_.busy()) {
        return;  // a transfer is running
    }
    {
        // Disabling a widget disables what it contains, so direct children suffice, while the
        // actions sit deeper, under their menus and the toolbar. Both lists are taken before the
        // command starts, so a dialog it opens is not among them. The block ends busyLook before
        // the rows are shown again.
        const BusyLook busyLook(this, findChildren<QWidget*>(Qt::FindDirectChildrenOnly),
                                findChildren<QAction*>());
        command();
        // Input that came while the command ran meets the disabled window and goes.
        QCoreApplication::processEvents();
    }
    showRows();
}

// clear() deletes the items, so no item pointer may be kept across this call. The list stays
// unsorted because editRow() takes the position as table index.
void FunctionsWindow::showRows() {
    list_->clear();
    for (const FunctionsWindowModel::Row& row : model_.rows()) {
        new QTreeWidgetItem(list_, {row.number, row.name, row.usage});
    }
}

void FunctionsWindow::showRowMenu(const QPoint& position) {
    QTreeWidgetItem* item = list_->itemAt(position);
    if (!item) {
        return;
    }
    // The row is kept as a number, not as the item: popup() returns at once, and a refresh could
    // delete the item before a choice is made.
    const int row = list_->indexOfTopLevelItem(item);
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("functionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* dali =
        menu->addAction(picture(QStringLiteral("dali-function")), text(TextId::EditAsDaliFunction));
    dali->setObjectName(QStringLiteral("editAsDaliFunctionAction"));
    QAction* level = menu->addAction(picture(QStringLiteral("fixed-level")), text(TextId::EditAsFixedLevel));
    level->setObjectName(QStringLiteral("editAsFixedLevelAction"));
    connect(dali, &QAction::triggered, this, [this, row] { editRow(row, true); });
    connect(level, &QAction::triggered, this, [this, row] { editRow(row, false); });
    // The position counts from the viewport's corner, below the header, hence the mapping through
    // it.
    menu->popup(list_->viewport()->mapToGlobal(position));
}

void FunctionsWindow::editRow(int row, bool asDaliFunction) {
    // Checked here too, since the menu may have been opened before a transfer began or the table
    // changed.
    if (model_.busy() || row < 0 || row >= static_cast<int>(model_.table().size())) {
        return;
    }
    const DaliFunction& entry = model_.table()[static_cast<std::size_t>(row)];
    std::unique_ptr<FunctionEditorBase> editor;
    // A row can go to either editor, whatever it held before; Cancel leaves the table as it is.
    if (asDaliFunction) {
        editor = std::make_unique<DaliFunctionEditor>(texts_, entry, this);
    } else {
        editor = std::make_unique<FixedLevelEditor>(texts_, entry, this);
    }
    if (editor->exec() == QDialog::Accepted) {
        model_.applyEdit(row, editor->result());
        showRows();
    }
}

void FunctionsWindow::tryClose() {
    if (model_.busy()) {
        return;
    }
    switch (model_.closeCommand()) {
        case FunctionsWindowModel::CloseResult::Ok:
            // Set before accept(), so that a close event coming from it passes closeEvent()
            // instead of asking the model a second time.
            closing_ = true;
            accept();
            break;
        case FunctionsWindowModel::CloseResult::Cancel:
            closing_ = true;
            reject();
            break;
        case FunctionsWindowModel::CloseResult::StayOpen:
            showRows();
            break;
    }
}

// Left to QDialog, Escape would reject past tryClose(), and Enter would click Close, since push
// buttons in a dialog are auto-default.
void FunctionsWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        return;  // neither closes the window
    }
    QDialog::keyPressEvent(event);
}

// The title bar's close comes here with closing_ unset: the event is refused, and tryClose()
// closes the window itself if the model agrees.
void FunctionsWindow::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    event->ignore();
    tryClose();
}
