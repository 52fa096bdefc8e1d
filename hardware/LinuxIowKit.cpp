#include "hardware/LinuxIowKit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

LinuxIowKit::~LinuxIowKit() {
    close({});
}

void LinuxIowKit::forget(LinuxChip& chip) {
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
    dropGone([this](const LinuxChip& chip) {
        IowarriorNodeInfo info;
        return calls_.info(chip.specialNode, info) == 0;
    });
    std::map<std::string, std::size_t> firstNode;  // serial -> position of its first node
    std::vector<LinuxChip> found;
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
            if ((node != -EBUSY || chips_.empty()) && openProblem() != FailureCause::PermissionDenied) {
                setProblem(cause, path + ": " + std::strerror(-node));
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
        LinuxChip chip;
        chip.serial = info.serial;
        chip.product = static_cast<std::uint16_t>(info.product);
        chip.reportSize = info.reportSize;
        chip.specialNode = node;
        found.push_back(chip);
    }
    for (LinuxChip& chip : found) {
        chip.position = firstNode[chip.serial];  // of the chip's first node among all nodes
        add(chip);
    }
    sortByPosition();
}

void LinuxIowKit::setWriteTimeout(IowHandle, unsigned) {
    // The driver's write waits for the USB transfer itself and gives up on its own.
}

std::size_t LinuxIowKit::writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                                     std::size_t length) {
    LinuxChip* chip = find(handle);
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
    LinuxChip* chip = find(handle);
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
