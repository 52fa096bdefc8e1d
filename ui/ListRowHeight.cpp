/*
 * Derives one row height from a list's font and icon size and imposes it through an item delegate.
 */
#include "ui/ListRowHeight.h"

#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace {

class OneHeightDelegate : public QStyledItemDelegate {
public:
    OneHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // The width stays as computed, so columns can still fit their contents.
        size.setHeight(height_);
        return size;
    }

private:
    int height_;
};

}  // namespace

void giveRowsOneHeight(QTreeView& list) {
    const QFontMetrics metrics(list.font());
    const int text = std::max(metrics.height(), metrics.boundingRect(QStringLiteral("ÄÖÜÉÂÅÇgjy")).height());
    const int picture = list.iconSize().isValid() ? list.iconSize().height() : 16;
    constexpr int Padding = 6;
    list.setUniformRowHeights(true);
    // The view does not own its delegate, so the list is made its parent. A text height of 17
    // beside a 16-pixel picture gives 23.
    list.setItemDelegate(new OneHeightDelegate(std::max(text, picture) + Padding, &list));
}
