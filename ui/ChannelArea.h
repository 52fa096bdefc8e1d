#pragma once

#include <QWidget>
#include <vector>

#include "model/ChannelRow.h"

struct ConfigurationModel;
class GatewaySession;
class KeyPanel;
class QLabel;
class QPushButton;
class QTreeWidget;

// The main window's client area: the channel list with its title, the key panel under it with
// its title, and the hidden service button. It shows what it is given; the main window decides.
class ChannelArea : public QWidget {
    Q_OBJECT
public:
    ChannelArea(GatewaySession& session, QWidget* parent);

    QTreeWidget* list() const { return list_; }
    KeyPanel& keyPanel() const { return *keyPanel_; }
    QPushButton* cleanButton() const { return cleanButton_; }

    void setTexts();
    // Fills the list with the rows, without a selection signal.
    void showRows(const std::vector<ChannelRow>& rows);
    // The channel (index 0..31) of the selected row, or -1.
    int selectedChannel() const;
    // The row selected, or -1.
    int selectedRow() const;
    // No row selected or current, without a selection signal.
    void clearSelection();
    // Selects the row without a selection signal and scrolls it into view; false when there is none.
    bool selectQuietly(int row);
    // The rows of channels that differ from what was last read or written are bold.
    void markChangedRows(const ConfigurationModel& model);

signals:
    // The user chose a row (click, arrow key) or a command selected one.
    void rowSelected();
    // A left click on the list's space below its rows.
    void emptySpaceClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GatewaySession& session_;
    QLabel* listTitle_;
    QLabel* keysTitle_;
    QTreeWidget* list_;
    KeyPanel* keyPanel_;
    QPushButton* cleanButton_;
};
