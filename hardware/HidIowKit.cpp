#include "hardware/HidIowKit.h"

#include <algorithm>

#include "device/WireProtocol.h"

namespace {

// The chips have no numbered reports: every output report goes with report id 0.
constexpr std::uint8_t UnnumberedReport = 0;

}  // namespace

HidIowKit::~HidIowKit() {
    close({});
    calls_.finish();
}

std::size_t HidIowKit::reportSizeOf(std::uint16_t product) {
    switch (product) {
        case Wire::IoWarrior24:
        case Wire::IoWarrior40:
            return Wire::EightByteReport;
        case Wire::IoWarrior56:
            return Wire::WideReport;
        default:
            return 0;
    }
}

void HidIowKit::forget(HidChip& chip) {
    if (chip.device != 0) {
        calls_.close(chip.device);
        chip.device = 0;
    }
    chip.present = false;
}

// Opens the special-mode interfaces not held yet; chips already open keep their handle, so a
// rescan after a device change can tell whether the interface in use is still there.
void HidIowKit::scan() {
    const std::vector<HidInterfaceInfo> listed = calls_.enumerate(Vendor);
    dropGone([&listed](const HidChip& chip) {
        return std::any_of(listed.begin(), listed.end(),
                           [&chip](const HidInterfaceInfo& info) { return info.path == chip.path; });
    });
    for (std::size_t position = 0; position < listed.size(); ++position) {
        const HidInterfaceInfo& info = listed[position];
        const std::size_t reportSize = reportSizeOf(info.product);
        if (info.vendor != Vendor || info.interfaceNumber != SpecialModeInterface || reportSize == 0) {
            continue;  // the pin interface, or a product this backend does not drive
        }
        const auto held = std::find_if(chips_.begin(), chips_.end(),
                                       [&info](const HidChip& chip) { return chip.path == info.path; });
        if (held != chips_.end()) {
            held->position = position;
            continue;
        }
        const HidCalls::Device device = calls_.open(info.path);
        if (device == 0) {
            setProblem(FailureCause::SystemError, info.path + ": " + calls_.lastError());
            continue;
        }
        HidChip chip;
        chip.device = device;
        chip.path = info.path;
        chip.serial = calls_.serialNumber(device).substr(0, SerialLength);
        chip.product = info.product;
        chip.reportSize = reportSize;
        chip.position = position;  // in the library's list of interfaces
        add(chip);
    }
    sortByPosition();
}

void HidIowKit::setWriteTimeout(IowHandle, unsigned) {
    // The library's write gives up on its own after about a second.
}

std::size_t HidIowKit::writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                                   std::size_t length) {
    HidChip* chip = find(handle);
    if (!chip || pipe != SpecialModePipe || length != chip->reportSize) {
        return 0;  // the chip takes exactly one report of its size
    }
    output_.assign(1, UnnumberedReport);
    output_.insert(output_.end(), buffer, buffer + length);
    const int written = calls_.write(chip->device, output_.data(), output_.size());
    // The count includes the report id, which is no byte of the report.
    return written > 1 ? std::min(static_cast<std::size_t>(written - 1), length) : 0;
}

std::size_t HidIowKit::readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) {
    HidChip* chip = find(handle);
    if (!chip || pipe != SpecialModePipe) {
        return 0;
    }
    const int timeout = chip->readTimeoutMs > 0 ? static_cast<int>(chip->readTimeoutMs)
                                                : static_cast<int>(Waits::ReportTimeoutMs);
    const int read = calls_.read(chip->device, buffer, length, timeout);
    if (read < 0) {
        forget(*chip);  // the library reads no more from a device that failed: it is gone
        return 0;
    }
    return std::min(static_cast<std::size_t>(read), length);
}
