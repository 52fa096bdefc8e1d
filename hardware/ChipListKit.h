#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "device/IowKit.h"
#include "device/Waits.h"

// What a backend knows of each chip it opened, whatever it reaches the chip through.
struct ListedChip {
    std::uintptr_t handle = 0;
    std::string serial;
    std::uint16_t product = 0;
    std::size_t reportSize = 0;
    unsigned readTimeoutMs = Waits::ReportTimeoutMs;
    std::size_t position = 0;  // where the system lists the chip
    bool present = true;
};

// The part of the interface library both real backends share: the chips opened, numbered
// 1..count() in the order the system lists them. Each keeps its handle while it stays attached,
// so a rescan after a device change can tell whether the interface in use is still there; a chip
// forgotten (pulled) fails its transfers from then on. Chip is a ListedChip with what the backend
// talks to it through; the backend scans and forgets.
template <class Chip>
class ChipListKit : public IowKit {
public:
    IowHandle openAll() override {
        scan();
        return chips_.empty() ? IowHandle() : IowHandle(chips_.front().handle);
    }
    FailureCause openProblem() const override { return problem_; }
    std::string openProblemText() const override { return problemText_; }
    void close(IowHandle) override {
        for (Chip& chip : chips_) {
            forget(chip);
        }
        chips_.clear();
    }
    unsigned count() override { return static_cast<unsigned>(chips_.size()); }
    IowHandle interfaceByNumber(unsigned number) override {
        return number >= 1 && number <= chips_.size() ? IowHandle(chips_[number - 1].handle) : IowHandle();
    }
    std::uint16_t productId(IowHandle handle) override {
        const Chip* chip = find(handle);
        return chip ? chip->product : 0;
    }
    std::string serialNumber(IowHandle handle) override {
        const Chip* chip = find(handle);
        return chip ? chip->serial : std::string();
    }
    void setReadTimeout(IowHandle handle, unsigned milliseconds) override {
        if (Chip* chip = find(handle)) {
            chip->readTimeoutMs = milliseconds;
        }
    }

protected:
    // Opens the chips not held yet, with add(); forgets those gone, with dropGone().
    virtual void scan() = 0;
    // Lets go of what the chip was opened through, and marks it gone.
    virtual void forget(Chip& chip) = 0;

    Chip* find(IowHandle handle) {
        for (Chip& chip : chips_) {
            if (chip.handle == handle.value() && chip.present) {
                return &chip;
            }
        }
        return nullptr;
    }
    // Forgets the chips for which stillThere is false, and drops every chip gone.
    template <class StillThere>
    void dropGone(StillThere stillThere) {
        for (Chip& chip : chips_) {
            if (chip.present && !stillThere(chip)) {
                forget(chip);  // unplugged since the last look
            }
        }
        chips_.erase(
            std::remove_if(chips_.begin(), chips_.end(), [](const Chip& chip) { return !chip.present; }),
            chips_.end());
        problemText_.clear();
        problem_ = FailureCause::None;
    }
    // Takes a newly opened chip under a handle of its own.
    void add(Chip chip) {
        chip.handle = nextHandle_++;
        chips_.push_back(chip);
    }
    // Interface numbers follow the order in which the system lists the chips.
    void sortByPosition() {
        std::stable_sort(chips_.begin(), chips_.end(),
                         [](const Chip& a, const Chip& b) { return a.position < b.position; });
    }
    void setProblem(FailureCause cause, std::string text) {
        problem_ = cause;
        problemText_ = std::move(text);
    }

    std::vector<Chip> chips_;

private:
    std::uintptr_t nextHandle_ = 1;
    std::string problemText_;
    FailureCause problem_ = FailureCause::None;
};
