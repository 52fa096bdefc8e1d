/*
 * Lays out the channel list above the key panel and reports what the user does there. Rows carry
 * their channel index as user data in column 0, so a row's position and its channel are separate
 * things. The methods that fill the list or change its selection block its signals, and since
 * rowSelected is forwarded from the list, it stays silent too. After showRows, the selection and
 * the bold marks have to be set again through selectQuietly and markChangedRows.
 */
#include "ui/ChannelArea.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "gateway/GatewaySession.h"
#include "ui/KeyPanel.h"
#include "ui/ListRowHeight.h"
#include "ui/Pictures.h"

namespace {

// The layout rules measure from the top of a client area that holds toolbar and status line.
constexpr int ToolbarHeight = 45;
constexpr int StatusHeight = 22;

}  // namespace

ChannelArea::ChannelArea(GatewaySession& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      listTitle_(new QLabel(this)),
      keysTitle_(new QLabel(this)),
      list_(new QTreeWidget(this)),
      keyPanel_(new KeyPanel(session, this)),
      cleanButton_(new QPushButton(QStringLiteral("Clean EEPROM"), this)) {
    listTitle_->setObjectName(QStringLiteral("listTitle"));
    keysTitle_->setObjectName(QStringLiteral("keysTitle"));
    list_->setObjectName(QStringLiteral("transmitterList"));
    list_->setColumnCount(3);
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setAllColumnsShowFocus(true);
    list_->setSortingEnabled(false);
    list_->header()->setSectionsClickable(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    list_->header()->setSectionResizeMode(1, QHeaderView::Fixed);
    list_->header()->setStretchLastSection(true);
    list_->setColumnWidth(0, 25);
    list_->setColumnWidth(1, 60);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->setIconSize(QSize(16, 16));
    giveRowsOneHeight(*list_);
    // Mouse presses arrive at the viewport, not at the tree widget itself, so the filter has to
    // sit there.
    list_->viewport()->installEventFilter(this);
    connect(list_, &QTreeWidget::itemSelectionChanged, this, &ChannelArea::rowSelected);
    cleanButton_->setObjectName(QStringLiteral("cleanFunctionNamesButton"));
    cleanButton_->hide();  // a service function: nothing in the program shows it
}

void ChannelArea::setTexts() {
    const Texts& texts = session_.texts();
    listTitle_->setText(texts.text(TextId::TransmitterList));
    keysTitle_->setText(texts.text(TextId::KeyAssignment));
    keyPanel_->setTexts();
    list_->setHeaderLabels({QString(), texts.text(TextId::Channel), texts.text(TextId::Name)});
}

void ChannelArea::showRows(const std::vector<ChannelRow>& rows) {
    const QSignalBlocker blocker(list_);
    list_->clear();
    for (const ChannelRow& row : rows) {
        auto* item = new QTreeWidgetItem(list_);
        if (row.marked) {
            item->setIcon(0, picture(QStringLiteral("warning")));
        }
        // Two digits with a leading zero: channel 7 reads 07.
        item->setText(1, QStringLiteral("%1").arg(row.channelNumber, 2, 10, QChar(u'0')));
        item->setText(2, row.transmitterName);
        // The index selectedChannel and markChangedRows read back; without it they would take 0
        // for the row's channel.
        item->setData(0, Qt::UserRole, row.index);
    }
}

int ChannelArea::selectedChannel() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : selected.front()->data(0, Qt::UserRole).toInt();
}

int ChannelArea::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.front());
}

void ChannelArea::clearSelection() {
    const QSignalBlocker blocker(list_);
    list_->clearSelection();
    // Clearing the selection leaves the current item in place; resetting it keeps the arrow keys
    // from going on from the old row.
    list_->setCurrentItem(nullptr);
}

// The row is a position in the list, as selectedRow gives it, not a channel index.
bool ChannelArea::selectQuietly(int row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    if (!item) {
        return false;
    }
    {
        const QSignalBlocker blocker(list_);
        list_->setCurrentItem(item);
    }
    list_->scrollToItem(item);
    return true;
}

void ChannelArea::markChangedRows(const ConfigurationModel& model) {
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        const bool changed = model.hasUnsavedChanges(item->data(0, Qt::UserRole).toInt());
        // Column 0 holds only the icon. Setting the font on unchanged rows too takes the bold off
        // again once a channel no longer differs.
        for (int column : {1, 2}) {
            QFont font = item->font(column);
            font.setBold(changed);
            item->setFont(column, font);
        }
    }
}

void ChannelArea::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int cx = width();
    // Adds back the heights outside this widget, so cy is 67 more than its height. At height 400,
    // cy is 467: the list gets 217 and ends at 245, the key title stands at 252 and the key panel
    // at 272.
    const int cy = height() + ToolbarHeight + StatusHeight;
    listTitle_->setGeometry(10, 8, 320, 18);
    // The list keeps a height of at least 60, reached when the widget's own height falls to 243.
    list_->setGeometry(10, 28, cx - 20, std::max(60, cy - 250));
    list_->setColumnWidth(2, std::max(60, cx - 125));
    keysTitle_->setGeometry(20, cy - 170 - ToolbarHeight, 300, 18);
    keyPanel_->layout(cy - 150 - ToolbarHeight, cx);
    cleanButton_->setGeometry(525, 4, 105, 22);
}

bool ChannelArea::eventFilter(QObject* watched, QEvent* event) {
    // A disabled list (a command runs) takes no clicks.
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress && list_->isEnabled()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && !list_->itemAt(mouse->position().toPoint())) {
            emit emptySpaceClicked();
        }
    }
    // Passes the press on, so the list still handles it after the signal.
    return QWidget::eventFilter(watched, event);
}
