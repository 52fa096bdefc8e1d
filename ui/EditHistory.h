#pragma once

#include <QObject>
#include <QUndoStack>
#include <functional>
#include <vector>

#include "model/ConfigurationModel.h"

// The edits since the configuration was last read or transferred, to undo and redo: key names,
// key functions, transmitter names and the function table. A step keeps the editable part of
// the configuration before and after it, so that undoing restores it whole, the two-key rule's
// changes of a key's partner included. Typing one name is one step.
class EditHistory : public QObject {
    Q_OBJECT
public:
    // What the user edits; the rest of the model is what the gateway holds and is never undone.
    struct Edits {
        ChannelTable channels;
        FunctionList functions;
        DaliFunctionTable functionTable{};
        friend bool operator==(const Edits&, const Edits&) = default;
    };

    // The views follow the model through show() after an undo or redo.
    EditHistory(ConfigurationModel& model, std::function<void()> show, QObject* parent);

    QUndoStack& stack() { return stack_; }
    // A field was edited (the key panel's name field, say): one step, merged with the step
    // before when that edited the same field.
    void edited(int field);
    static constexpr int NoMerge = -1;
    // Before and after a command: a command that changed what was read or transferred, or
    // which channels are learned, ends the history; one that only edited (a rename, the
    // functions window closed with OK) is one step.
    void commandStarting();
    void commandEnded();

private:
    class Step;
    Edits edits() const;
    void restore(const Edits& edits);
    // What a read or transfer sets: the saved tables and the learned channels.
    std::vector<int> learnedChannels() const;

    ConfigurationModel& model_;
    std::function<void()> show_;
    QUndoStack stack_;
    Edits current_;  // the edits as of the last step
    ChannelTable savedChannelsBefore_;
    DaliFunctionTable savedFunctionTableBefore_{};
    std::vector<int> learnedBefore_;
};
