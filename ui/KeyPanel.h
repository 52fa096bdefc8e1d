#pragma once

#include <QObject>

#include <array>
#include "gateway/SessionParts.h"

#include "config/KeyPanelRules.h"

class PictureComboBox;
class NameEdit;
class QLabel;
class QWidget;

// The key panel under the channel list: per key A..D a label, a name field, a function combo
// and a mark picture. Edits go straight into the current channel's record; the two-key rule
// comes from the core.
class KeyPanel : public QObject, private SessionParts {
    Q_OBJECT
public:
    KeyPanel(GatewaySession& session, QWidget* parent);

    void setTexts();
    // Places the rows for a client area of the given height (pixels).
    // The rows from their top on; the function lists reach to the right edge, less a margin.
    void layout(int keyRowsTop, int width);
    void fillFunctions(const FunctionList& functions);
    void showChannel(int index);
    void clear();
    void empty();
    void setEnabled(bool on);
    void hideMarks();
    bool isEnabled() const;

    NameEdit* nameField(int key) const { return names_[static_cast<std::size_t>(key)]; }
    PictureComboBox* combo(int key) const { return combos_[static_cast<std::size_t>(key)]; }
    QLabel* mark(int key) const { return marks_[static_cast<std::size_t>(key)]; }
    // A left mouse press anywhere lets combos open only when clicked.
    void resetAutoOpen() { autoOpen_.fill(true); }

signals:
    // The user changed the shown channel's record: a name field (numbered channel * 4 + key)
    // or, with -1, a key's function.
    void edited(int field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply(const KeyPanelView& view);
    // The labels of the keys whose name or function differs from what was last read or written
    // are bold.
    void markChangedKeys();
    void comboChosen(int key, int item);
    void nameChanged(int key, const QString& text);
    ChannelRecord* currentRecord();
    std::array<QLabel*, 4> labels_{};
    std::array<NameEdit*, 4> names_{};
    std::array<PictureComboBox*, 4> combos_{};
    std::array<QLabel*, 4> marks_{};
    std::array<bool, 4> autoOpen_{true, true, true, true};
    KeyPanelView view_;
    int shownChannel_ = -1;  // the channel whose keys are shown, index 0..31
    bool enabled_ = false;
    bool filling_ = false;
};
