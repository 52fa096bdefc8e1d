#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class Texts;

// The choice of one entry of a list (the snapshots, say), each entry shown whole on its line:
// the list is as wide as its longest entry, up to the screen's width.
class EntryChooser : public QDialog {
    Q_OBJECT
public:
    EntryChooser(const Texts& texts, const QString& caption, const QStringList& entries,
                 QWidget* parent = nullptr);

    // The index of the chosen entry, or -1 when none is chosen.
    int chosenIndex() const;
    QListWidget* list() const { return list_; }

private:
    QListWidget* list_;
};
