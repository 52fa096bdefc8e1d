#include "hardware/LinuxIowKit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

LinuxIowKit::~LinuxIowKit() {
    close({});
}

LinuxIowKit::Chip* LinuxIowKit::find(IowHandle handle) {
    for (Chip& chip : chips_) {
        if (chip.handle == handle.value() && chip.present) {
            return &chip;
        }
    }
    return nullptr;
}

void LinuxIowKit::forget(Chip& chip) {
    if (chip.specialNode >= 0) {
        calls_.closeNode(chip.specialNode);
        chip.specialNode = -1;
    }
    chip.present = false;
}

// Opens the nodes not held yet, pairs them by serial number and keeps each chip's special-mode
// node; chips already open keep their handle, so a rescan after a device change can tell
// whether the interface in use is still there.
void LinuxIowKit::scan() {
    for (Chip& chip : chips_) {
        IowarriorNodeInfo info;
        if (chip.present && calls_.info(chip.specialNode, info) != 0) {
            forget(chip);  // unplugged since the last look
        }
    }
    chips_.erase(std::remove_if(chips_.begin(), chips_.end(), [](const Chip& chip) { return !chip.present; }),
                 chips_.end());
    lastProblem_.clear();
    problem_ = FailureCause::None;
    std::map<std::string, std::size_t> firstNode;  // serial -> position of its first node
    std::vector<Chip> found;
    std::size_t position = 0;
    for (const std::string& path : calls_.deviceNodes()) {
        ++position;
        const int node = calls_.openNode(path);
        if (node < 0) {
            // EBUSY is also what the nodes of the chips held here answer.
            // A missing access right is what the user can mend: it is told before the others.
            const FailureCause cause = node == -EACCES || node == -EPERM ? FailureCause::PermissionDenied
                                       : node == -EBUSY                  ? FailureCause::InterfaceBusy
                                                                         : FailureCause::SystemError;
            if ((node != -EBUSY || chips_.empty()) && problem_ != FailureCause::PermissionDenied) {
                lastProblem_ = path + ": " + std::strerror(-node);
                problem_ = cause;
            }
            continue;
        }
        IowarriorNodeInfo info;
        if (calls_.info(node, info) != 0 || info.vendor != Vendor) {
            calls_.closeNode(node);
            continue;
        }
        firstNode.emplace(info.serial, position);
        if (info.interfaceNumber != 1) {
            calls_.closeNode(node);  // the pin interface is not needed
            continue;
        }
        Chip chip;
        chip.serial = info.serial;
        chip.product = static_cast<std::uint16_t>(info.product);
        chip.reportSize = info.reportSize;
        chip.specialNode = node;
        found.push_back(chip);
    }
    for (Chip& chip : found) {
        chip.handle = nextHandle_++;
        chip.position = firstNode[chip.serial];
        chips_.push_back(chip);
    }
    // Interface numbers follow the order of the chips' first nodes.
    std::stable_sort(chips_.begin(), chips_.end(),
                     [](const Chip& a, const Chip& b) { return a.position < b.position; });
}

IowHandle LinuxIowKit::openAll() {
    scan();
    return chips_.empty() ? IowHandle() : IowHandle(chips_.front().handle);
}

void LinuxIowKit::close(IowHandle) {
    for (Chip& chip : chips_) {
        forget(chip);
    }
    chips_.clear();
}

unsigned LinuxIowKit::count() {
    return static_cast<unsigned>(chips_.size());
}

IowHandle LinuxIowKit::interfaceByNumber(unsigned number) {
    return number >= 1 && number <= chips_.size() ? IowHandle(chips_[number - 1].handle) : IowHandle();
}

std::uint16_t LinuxIowKit::productId(IowHandle handle) {
    const Chip* chip = find(handle);
    return chip ? chip->product : 0;
}

std::string LinuxIowKit::serialNumber(IowHandle handle) {
    const Chip* chip = find(handle);
    return chip ? chip->serial : std::string();
}

void LinuxIowKit::setReadTimeout(IowHandle handle, unsigned milliseconds) {
    if (Chip* chip = find(handle)) {
        chip->readTimeoutMs = milliseconds;
    }
}

void LinuxIowKit::setWriteTimeout(IowHandle, unsigned) {
    // The driver's write waits for the USB transfer itself and gives up on its own.
}

std::size_t LinuxIowKit::writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                                     std::size_t length) {
    Chip* chip = find(handle);
    if (!chip || pipe != SpecialModePipe || length != chip->reportSize) {
        return 0;  // the driver takes exactly one report of the report size
    }
    const long written = calls_.writeNode(chip->specialNode, buffer, length);
    if (written == -ENODEV) {
        forget(*chip);
    }
    return written > 0 ? static_cast<std::size_t>(written) : 0;
}

std::size_t LinuxIowKit::readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) {
    Chip* chip = find(handle);
    if (!chip || pipe != SpecialModePipe) {
        return 0;
    }
    const int timeout = chip->readTimeoutMs > 0 ? static_cast<int>(chip->readTimeoutMs)
                                                : static_cast<int>(Waits::ReportTimeoutMs);
    const int ready = calls_.waitReadable(chip->specialNode, timeout);
    if (ready <= 0) {
        if (ready == -ENODEV) {
            forget(*chip);
        }
        return 0;
    }
    const long read = calls_.readNode(chip->specialNode, buffer, length);
    if (read == -ENODEV) {
        forget(*chip);
    }
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}
