// tk570-vm-gadget: a USB function in user space (FunctionFS) that the kernel's iowarrior driver
// takes for an IO-Warrior24 (0x1501) or IO-Warrior56 (0x1503), and that answers the special-mode
// reports with the project's simulated gateway, on real time (the EEPROM's write cycle must pass
// while the program waits). Runs inside the test machine, after the caller has made the gadget in
// configfs and mounted its FunctionFS; prints "READY" once the descriptors are written, so the
// caller may bind it to the virtual controller.
//
// Usage: tk570-vm-gadget <functionfs-folder> <product-hex> <serial>
// Environment: IOW_GADGET_INTERVAL_MS (pace of the answers, default 8 for the 24, 1 for the 56),
// IOW_GADGET_MISSING ("A0,C4": bus devices that do not answer), IOW_GADGET_LOST_ANSWER (the n-th
// answer is lost), IOW_GADGET_WRITE_CYCLE_MS (the EEPROM's write cycle, 5 by default),
// IOW_GADGET_VERBOSE (every report to stderr). SIGUSR1 prints the counters, among them the EEPROM
// writes that carried data (an address set alone is none).
//
// What the driver expects (learned against it): the 24 sends requests as SET_REPORT on interface
// 1, the 56 through an interrupt-OUT endpoint; answers go out on interface 1's interrupt-IN
// endpoint; the virtual controller ignores bInterval, so the gadget paces itself.
// Both interfaces are HID interfaces, as on the real chips, each with its HID descriptor and a
// report descriptor of unnumbered reports of the interface's size: a HID library over libusb
// lists and opens them once the driver is unbound, and speaks the same requests.
#include <endian.h>
#include <fcntl.h>
#include <linux/usb/ch9.h>
#include <linux/usb/functionfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "VmGateway.h"
#include "device/SystemClock.h"
#include "device/WireProtocol.h"
#include "sim/SimEeprom.h"
#include "sim/SimGateway.h"
#include "sim/SimInterface.h"

namespace {

constexpr std::uint8_t SetReport = 0x09;
constexpr std::uint8_t SetIdle = 0x0A;
constexpr std::uint8_t GetReport = 0x01;
constexpr std::uint8_t GetDescriptor = 0x06;
constexpr std::uint8_t HidDescriptorType = 0x21;
constexpr std::uint8_t ReportDescriptorType = 0x22;

using Bytes = std::vector<std::uint8_t>;

// The simulated chip and the answers waiting for the IN endpoint, shared by the threads.
struct Chip {
    std::mutex mutex;
    std::condition_variable answerReady;
    std::deque<Bytes> answers;
    SimInterface* sim = nullptr;
    int intervalMs = 8;
    bool wide = false;
    bool verbose = false;
    std::atomic<unsigned> requests{0};
    std::atomic<unsigned> queued{0};
    std::atomic<unsigned> sent{0};
    std::atomic<unsigned> eepromWrites{0};
};

Chip chip;

void printCounters(int) {
    char line[128];
    const int n = std::snprintf(
        line, sizeof line, "[gadget] counters: requests %u answers queued %u sent %u eeprom writes %u\n",
        chip.requests.load(), chip.queued.load(), chip.sent.load(), chip.eepromWrites.load());
    if (n > 0) {
        (void)!write(2, line, static_cast<std::size_t>(n));
    }
}

void log(const std::string& text) {
    std::fprintf(stderr, "[gadget] %s\n", text.c_str());
}

std::string hex(const Bytes& bytes) {
    std::string text;
    char digits[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    return text;
}

// A write request that starts an EEPROM transaction carrying data: more than the device address
// and the two address bytes, or more than one report. An address set (an acknowledge poll, the
// pointer before a read) is none.
bool startsEepromWrite(const std::uint8_t* data, std::size_t length) {
    constexpr int AddressSetBytes = 3;
    if (length <= Wire::FirstBusByte || data[Wire::IdByte] != Wire::WriteReport ||
        (data[Wire::StatusByte] & Wire::StartFlag) == 0 || data[Wire::FirstBusByte] != Wire::EepromAddress) {
        return false;
    }
    const int count = data[Wire::StatusByte] & (chip.wide ? Wire::WideCountMask : Wire::EightByteCountMask);
    return (data[Wire::StatusByte] & Wire::StopFlag) == 0 || count > AddressSetBytes;
}

// One request report of interface 1: the simulated chip carries it out and queues its answers.
void request(const std::uint8_t* data, std::size_t length) {
    ++chip.requests;
    if (startsEepromWrite(data, length)) {
        ++chip.eepromWrites;
    }
    const std::lock_guard<std::mutex> lock(chip.mutex);
    if (chip.verbose) {
        log("request " + hex(Bytes(data, data + length)));
    }
    chip.sim->writeReport(data, length);
    while (chip.sim->hasAnswer()) {
        Bytes answer(chip.sim->reportSize());
        answer.resize(chip.sim->readReport(answer.data(), answer.size()));
        if (answer.empty()) {
            continue;  // a lost answer: nothing goes on the wire
        }
        if (chip.verbose) {
            log("answer  " + hex(answer));
        }
        chip.answers.push_back(std::move(answer));
        ++chip.queued;
    }
    chip.answerReady.notify_all();
}

// The report size of an interface: the pins' 4 or 8 bytes, the special modes' 8 or 64.
std::uint8_t reportSizeOf(int interface, bool wide) {
    return interface == 0 ? (wide ? 8 : 4) : (wide ? 64 : 8);
}

// A vendor-defined collection with one input and one output report of `size` bytes, no report id.
Bytes reportDescriptor(std::uint8_t size) {
    return {0x06, 0x00, 0xFF,                    // usage page: vendor defined
            0x09, 0x01,                          // usage 1
            0xA1, 0x01,                          // collection: application
            0x15, 0x00,                          // logical minimum 0
            0x26, 0xFF, 0x00,                    // logical maximum 255
            0x75, 0x08,                          // report size: 8 bits
            0x95, size, 0x09, 0x01, 0x81, 0x02,  // `size` of them, usage 1, input (data, variable)
            0x95, size, 0x09, 0x01, 0x91, 0x02,  // the same as output
            0xC0};
}

// The descriptors of both interfaces at full and high speed: interface 0 (pins) and interface 1
// (special modes) each a HID interface with an interrupt-IN endpoint, and on the 56 an
// interrupt-OUT one too.
Bytes descriptors(std::uint16_t product, int intervalMs) {
    const bool wide = product == Wire::IoWarrior56;
    Bytes out;
    auto put = [&out](const void* data, std::size_t length) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), bytes, bytes + length);
    };
    usb_functionfs_descs_head_v2 head{};
    head.magic = htole32(FUNCTIONFS_DESCRIPTORS_MAGIC_V2);
    head.flags = htole32(FUNCTIONFS_HAS_FS_DESC | FUNCTIONFS_HAS_HS_DESC);
    put(&head, sizeof head);
    const std::uint32_t perSpeed = htole32(wide ? 8 : 6);
    put(&perSpeed, 4);
    put(&perSpeed, 4);
    for (int highSpeed = 0; highSpeed < 2; ++highSpeed) {
        std::uint8_t endpoint = 1;
        for (std::uint8_t interface = 0; interface < 2; ++interface) {
            usb_interface_descriptor id{};
            id.bLength = sizeof id;
            id.bDescriptorType = USB_DT_INTERFACE;
            id.bInterfaceNumber = interface;
            id.bNumEndpoints = wide ? 2 : 1;
            id.bInterfaceClass = USB_CLASS_HID;
            put(&id, sizeof id);
            const std::size_t reportLength = reportDescriptor(reportSizeOf(interface, wide)).size();
            const auto low = static_cast<std::uint8_t>(reportLength & 0xFF);
            const auto high = static_cast<std::uint8_t>(reportLength >> 8);
            // The HID descriptor: HID 1.10, no country code, one report descriptor.
            const std::uint8_t hid[9] = {9, HidDescriptorType,    0x10, 0x01, 0,
                                         1, ReportDescriptorType, low,  high};
            put(hid, sizeof hid);
            usb_endpoint_descriptor_no_audio ep{};
            ep.bLength = sizeof ep;
            ep.bDescriptorType = USB_DT_ENDPOINT;
            ep.bEndpointAddress = USB_DIR_IN | endpoint++;
            ep.bmAttributes = USB_ENDPOINT_XFER_INT;
            ep.wMaxPacketSize = htole16(reportSizeOf(interface, wide));
            ep.bInterval = static_cast<std::uint8_t>(highSpeed ? 4 : intervalMs);
            put(&ep, sizeof ep);
            if (wide) {
                ep.bEndpointAddress = USB_DIR_OUT | endpoint++;
                put(&ep, sizeof ep);
            }
        }
    }
    reinterpret_cast<usb_functionfs_descs_head_v2*>(out.data())->length =
        htole32(static_cast<std::uint32_t>(out.size()));
    return out;
}

Bytes noStrings() {
    usb_functionfs_strings_head head{};
    head.magic = htole32(FUNCTIONFS_STRINGS_MAGIC);
    head.length = htole32(sizeof head);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&head);
    return Bytes(bytes, bytes + sizeof head);
}

bool writeAll(int fd, const Bytes& data) {
    if (write(fd, data.data(), data.size()) != static_cast<ssize_t>(data.size())) {
        log(std::string("descriptor write: ") + std::strerror(errno));
        return false;
    }
    return true;
}

// Sends the queued answers one per interval, as a chip answers on its interrupt endpoint.
void answerWriter(int fd) {
    for (;;) {
        if (chip.intervalMs > 1) {
            usleep(static_cast<useconds_t>(chip.intervalMs) * 1000);
        }
        Bytes answer;
        {
            std::unique_lock<std::mutex> lock(chip.mutex);
            chip.answerReady.wait(lock, [] { return !chip.answers.empty(); });
            answer = std::move(chip.answers.front());
            chip.answers.pop_front();
        }
        if (write(fd, answer.data(), answer.size()) < 0) {
            log(std::string("IN write: ") + std::strerror(errno));
            usleep(100000);
        } else {
            ++chip.sent;
        }
    }
}

// The 56's requests arrive on its interrupt-OUT endpoint.
void requestReader(int fd) {
    Bytes buffer(64);
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            usleep(100000);
            continue;
        }
        request(buffer.data(), static_cast<std::size_t>(n));
    }
}

int openEndpoint(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR);
    if (fd < 0) {
        log("open " + path + ": " + std::strerror(errno));
    }
    return fd;
}

// Answers the control requests on ep0: SET_REPORT carries the 24's requests for interface 1;
// SET_IDLE is acknowledged; GET_REPORT reads the pins (all high); GET_DESCRIPTOR gives an
// interface's report descriptor; anything else is stalled.
void serveControl(int ep0, bool wide) {
    usb_functionfs_event events[4];
    for (;;) {
        const ssize_t n = read(ep0, events, sizeof events);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            log(std::string("ep0 read: ") + std::strerror(errno));
            return;
        }
        for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof events[0]); ++i) {
            if (events[i].type != FUNCTIONFS_SETUP) {
                continue;
            }
            const usb_ctrlrequest& setup = events[i].u.setup;
            const std::uint16_t index = le16toh(setup.wIndex);
            const std::uint16_t length = le16toh(setup.wLength);
            const bool in = setup.bRequestType & USB_DIR_IN;
            const bool classInterface = (setup.bRequestType & (USB_TYPE_MASK | USB_RECIP_MASK)) ==
                                        (USB_TYPE_CLASS | USB_RECIP_INTERFACE);
            if (classInterface && !in && setup.bRequest == SetReport) {
                Bytes data(length);
                const ssize_t got = read(ep0, data.data(), data.size());
                if (got >= 0 && index == 1) {
                    request(data.data(), static_cast<std::size_t>(got));
                }
            } else if (classInterface && !in && setup.bRequest == SetIdle) {
                (void)!read(ep0, nullptr, 0);
            } else if (in && setup.bRequest == GetDescriptor &&
                       (setup.bRequestType & (USB_TYPE_MASK | USB_RECIP_MASK)) == USB_RECIP_INTERFACE &&
                       le16toh(setup.wValue) >> 8 == ReportDescriptorType && index < 2) {
                Bytes report = reportDescriptor(reportSizeOf(index, wide));
                report.resize(std::min<std::size_t>(report.size(), length));
                (void)!write(ep0, report.data(), report.size());
            } else if (classInterface && in && setup.bRequest == GetReport) {
                const Bytes pins(length, 0xFF);
                (void)!write(ep0, pins.data(), pins.size());
            } else if (in) {
                (void)!read(ep0, nullptr, 0);  // a transfer against the request's direction stalls
            } else {
                (void)!write(ep0, nullptr, 0);
            }
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <functionfs-folder> <product-hex> <serial>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const auto product = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 16));
    if (product != Wire::IoWarrior24 && product != Wire::IoWarrior56) {
        std::fprintf(stderr, "the product must be 1501 or 1503\n");
        return 2;
    }
    const bool wide = product == Wire::IoWarrior56;
    chip.wide = wide;
    chip.verbose = std::getenv("IOW_GADGET_VERBOSE") != nullptr;
    const char* interval = std::getenv("IOW_GADGET_INTERVAL_MS");
    const int pace = interval ? std::atoi(interval) : (wide ? 1 : 8);
    chip.intervalMs = pace >= 1 && pace <= 255 ? pace : 1;

    SystemClock clock;
    SimInterface sim(product, argv[3], clock);
    sim.attachGateway(vmStartGateway());
    if (const char* missing = std::getenv("IOW_GADGET_MISSING")) {
        for (const char* p = missing; *p;) {
            char* end = nullptr;
            const unsigned long address = std::strtoul(p, &end, 16);
            if (end == p) {
                break;
            }
            sim.faults().missingDevices.insert(static_cast<std::uint8_t>(address));
            p = *end ? end + 1 : end;
        }
    }
    if (const char* lost = std::getenv("IOW_GADGET_LOST_ANSWER")) {
        sim.faults().readTimeout = std::atoi(lost);
    }
    if (const char* cycle = std::getenv("IOW_GADGET_WRITE_CYCLE_MS")) {
        sim.gateway()->eeprom().setWriteCycleMs(std::atoi(cycle));
    }
    chip.sim = &sim;
    std::signal(SIGUSR1, printCounters);

    const int ep0 = openEndpoint(folder + "/ep0");
    if (ep0 < 0 || !writeAll(ep0, descriptors(product, chip.intervalMs)) || !writeAll(ep0, noStrings())) {
        return 1;
    }
    // The endpoint files follow the order of the endpoints in the descriptors.
    const int answersIn = openEndpoint(folder + (wide ? "/ep3" : "/ep2"));
    const int requestsOut = wide ? openEndpoint(folder + "/ep4") : -1;
    if (answersIn < 0 || (wide && requestsOut < 0)) {
        return 1;
    }
    std::thread(answerWriter, answersIn).detach();
    if (wide) {
        std::thread(requestReader, requestsOut).detach();
    }
    std::printf("READY\n");
    std::fflush(stdout);
    serveControl(ep0, wide);
    return 1;
}
