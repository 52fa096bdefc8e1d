/*
 * Records edits by comparing the model with current_, the state at the last step, and pushes both
 * whole states as one step. Undo and redo go through restore(), which writes a state to the model
 * and redraws. commandEnded() compares with what commandStarting() noted, so the two must be
 * called as a pair.
 */
#include "ui/EditHistory.h"

#include <QUndoCommand>

class EditHistory::Step : public QUndoCommand {
public:
    Step(EditHistory& history, Edits before, Edits after, int field)
        : history_(history), before_(std::move(before)), after_(std::move(after)), field_(field) {}

    int id() const override { return field_; }
    // QUndoStack asks this when both ids are equal and not -1. Typing "Ab" makes the steps "" to
    // "A" and "A" to "Ab"; keeping before_ and taking the newer after_ leaves "" to "Ab".
    bool mergeWith(const QUndoCommand* other) override {
        // The id says it edited the same field; a step of another field has another id.
        after_ = static_cast<const Step*>(other)->after_;
        return true;
    }
    void undo() override { history_.restore(before_); }
    void redo() override {
        if (done_) {
            history_.restore(after_);
        }
        done_ = true;  // the first redo is the edit itself, already made
    }

private:
    EditHistory& history_;
    Edits before_;
    Edits after_;
    int field_;
    bool done_ = false;
};

EditHistory::EditHistory(ConfigurationModel& model, std::function<void()> show, QObject* parent)
    : QObject(parent), model_(model), show_(std::move(show)), stack_(this), current_(edits()) {}

EditHistory::Edits EditHistory::edits() const {
    return {model_.channels, model_.functions, model_.functionTable};
}

void EditHistory::restore(const Edits& edits) {
    model_.channels = edits.channels;
    model_.functions = edits.functions;
    model_.functionTable = edits.functionTable;
    // Set before show_(), so that a view calling edited() while it redraws finds no difference and
    // adds no step.
    current_ = edits;
    show_();
}

std::vector<int> EditHistory::learnedChannels() const {
    std::vector<int> learned;
    for (const ChannelRecord& record : model_.channels) {
        learned.push_back(record.channelNumber);
    }
    return learned;
}

void EditHistory::edited(int field) {
    Edits now = edits();
    if (now == current_) {
        return;
    }
    Edits before = std::exchange(current_, now);
    stack_.push(new Step(*this, std::move(before), std::move(now), field));
}

void EditHistory::commandStarting() {
    savedChannelsBefore_ = model_.savedChannels;
    savedFunctionTableBefore_ = model_.savedFunctionTable;
    learnedBefore_ = learnedChannels();
}

void EditHistory::commandEnded() {
    // Channel numbers are compared, not names, so renaming a transmitter keeps the history.
    if (model_.savedChannels != savedChannelsBefore_ ||
        model_.savedFunctionTable != savedFunctionTableBefore_ || learnedChannels() != learnedBefore_) {
        stack_.clear();
        current_ = edits();
        return;
    }
    edited(NoMerge);
}
