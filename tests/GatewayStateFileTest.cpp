/*
 * Drives the text and disk functions of GatewayStateFile and compares the resulting states, texts
 * and error messages with exact expectations. Text tests format the fixture from sampleState,
 * change a line with the small editing helpers, and parse the outcome, so a damaged input differs
 * from a valid one in a known place. Disk tests run in a folder made anew for each test and also
 * look at what save leaves there: leftovers, links, file types and permission bits. The last text
 * tests cover the write log, which names changed items and is laid over an existing state. Text
 * and write-log channels count from 1 while the array counts from 0, so channels[4] is "channel
 * 5".
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "sim/GatewayStateFile.h"

namespace {

namespace fs = std::filesystem;

// Serves both as the name handed to parse and as the name on disk, so errors from parse and load
// can be compared with the same expected string.
const std::string FileName = "simulated-gateway.txt";

// Builds the same state on each call, so a test can call it again for the expected value instead
// of keeping a copy. Many tests edit its text by line prefix, so changing an id or a label here
// also means changing those prefixes.
SimulatorState sampleState() {
    SimulatorState state;
    state.productId = 0x15A1;  // hex letters show the case written
    state.serialNumber = "Ab-9_x";
    // Three label cases: plain, empty, and one with non-ASCII bytes, a double blank and a tab. The
    // last would come back changed if the parser split labels at blanks or joined the pieces again
    // with single ones.
    state.transmitters = {{0x00C0FFEE, "Flur links"}, {0xDEADBEEF, ""}, {0x00000001, "Küche  Tür\tOst"}};
    auto& channels = state.gateway.channels;
    channels[0] = {true, 0x00C0FFEE, 0x53, 0xF0};
    channels[1] = {false, 0, 0x12, 0x34};  // free, but the custom bytes still count
    channels[6] = {true, 0xDEADBEEF, 0xA5, 0x0F};
    channels[31] = {true, 0x00000000, 0x01, 0x02};  // id 0 is a real id, not "free"
    state.gateway.bridgeBlock = {0x03, 0x01, 0x02, 0x00, 0x06, 0x3E, 0xBE, 0xF5, 0xFF, 0xFF, 0xFF,
                                 0xFF, 0xFF, 0xFE, 0xFE, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // Row 0000 and 0020 stay erased; the rest varies so a shifted or swapped row shows.
    for (std::size_t i = 64; i < state.gateway.eeprom.size(); ++i) {
        // 31 * 256 is a multiple of 256, so i * 31 alone would repeat every 256 bytes; i / 256
        // tells those blocks apart. Byte 0x0040 becomes C0 (1984 mod 256) and byte 0x0140 becomes
        // C1. No two of the filled rows start with the same byte.
        state.gateway.eeprom[i] = static_cast<std::uint8_t>(i * 31 + i / 256);
    }
    return state;
}

// Gives the lines without their '\n'. A final '\n' adds no empty last line, while an empty line in
// the middle is kept, so index + 1 is the line number as an editor shows it. Empty text gives no
// lines.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Finds the first line that starts with prefix, or npos. Searching for "\n" + prefix keeps a match
// inside a label or a comment from counting; the first line has no '\n' before it and needs its
// own check. The prefix must be long enough to be unique: "channel 3" would also match channel 30.
std::size_t findLineStart(const std::string& text, const std::string& prefix) {
    if (text.compare(0, prefix.size(), prefix) == 0) {
        return 0;
    }
    const std::size_t pos = text.find("\n" + prefix);
    // npos is passed on as it is, since npos + 1 would wrap to 0 and look like a match on the
    // first line.
    return pos == std::string::npos ? pos : pos + 1;
}

// 1-based number of the last line starting with prefix: for a repeat, the second occurrence.
std::size_t lastLineNumber(const std::string& text, const std::string& prefix) {
    const std::vector<std::string> lines = splitLines(text);
    // Counts from size down to 1 and indexes with i - 1, because an unsigned index running down to
    // 0 would wrap instead of ending the loop. Text without such a line gives 0, which is no valid
    // line number.
    for (std::size_t i = lines.size(); i > 0; --i) {
        if (lines[i - 1].compare(0, prefix.size(), prefix) == 0) {
            return i;
        }
    }
    return 0;
}

// Swaps the content of the first matching line and leaves its '\n', so later lines keep their
// numbers. The prefix must exist: with start at npos, replace throws std::out_of_range, and a test
// with a mistyped prefix stops there.
std::string replaceLine(std::string text, const std::string& prefix, const std::string& line) {
    const std::size_t start = findLineStart(text, prefix);
    const std::size_t end = text.find('\n', start);
    return text.replace(start, end - start, line);
}

// Takes the '\n' out as well, so no empty line stays and the later lines move up by one. As in
// replaceLine, a prefix that is not found ends in std::out_of_range.
std::string removeLine(std::string text, const std::string& prefix) {
    const std::size_t start = findLineStart(text, prefix);
    return text.erase(start, text.find('\n', start) + 1 - start);
}

// The prefix must match a line that ends in '\n'. Otherwise find gives npos, npos + 1 wraps to 0,
// and the new line lands at the very start of the text.
std::string insertAfter(std::string text, const std::string& prefix, const std::string& line) {
    return text.insert(text.find('\n', findLineStart(text, prefix)) + 1, line + "\n");
}

// Appends count zero bytes as " 00" groups. An empty head gives just the groups, for use as the
// tail of a line that starts with other bytes.
std::string lineWithBytes(const std::string& head, int count) {
    std::string line = head;
    for (int i = 0; i < count; ++i) {
        line += " 00";
    }
    return line;
}

// Comment lines of exactly `bytes` bytes in all (at least 2), each as long as a line may be.
std::string commentPadding(std::size_t bytes) {
    std::string text;
    while (bytes > 0) {
        // The line content takes at most MaxLineLength bytes and its '\n' one more. With a limit
        // of 4096, 4098 bytes would leave a single byte after a full line, too few for "#\n"; so
        // the first line shrinks to 4095 + 1 bytes and 2 remain for the last.
        std::size_t length = std::min(GatewayStateFile::MaxLineLength, bytes - 1);
        if (bytes - (length + 1) == 1) {
            --length;  // leave room for a last "#\n"
        }
        text += "#" + std::string(length - 1, 'x') + "\n";
        bytes -= length + 1;
    }
    return text;
}

TEST(GatewayStateFile, RoundTripGivesTheSameStateAndText) {
    // The default state covers a file without transmitters, the sample one the unusual values.
    for (const SimulatorState& original : {SimulatorState{}, sampleState()}) {
        const std::string text = GatewayStateFile::format(original);
        // A target with content of its own: parse must replace it, not add to it.
        SimulatorState parsed;
        parsed.transmitters = {{0x11111111, "old"}};
        parsed.gateway.channels[3] = {true, 0x22222222, 1, 2};

        const auto result = GatewayStateFile::parse(text, FileName, parsed);

        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_EQ(parsed, original);
        // Formatting again also shows a difference that the comparison of the two states might not
        // look at.
        EXPECT_EQ(GatewayStateFile::format(parsed), text);
    }
}

TEST(GatewayStateFile, FormatWritesUpperCaseHexAndOneLinePerItem) {
    const std::string text = GatewayStateFile::format(sampleState());

    // The text opens with a comment line, so even the version line has a '\n' before it and the
    // searches below can include that.
    EXPECT_EQ(splitLines(text).front().front(), '#');
    // The '\n' on both sides pins the whole line: extra text before or after the expected content
    // makes the search fail.
    EXPECT_NE(text.find("\ntk570-simulator 1\n"), std::string::npos);
    EXPECT_NE(text.find("\ninterface 15A1 Ab-9_x\n"), std::string::npos);
    EXPECT_NE(text.find("\ntransmitter 00C0FFEE Flur links\n"), std::string::npos);
    EXPECT_NE(text.find("\ntransmitter DEADBEEF\n"), std::string::npos);  // no trailing blank
    EXPECT_NE(text.find("\nchannel 2 - 12 34\n"), std::string::npos);
    EXPECT_NE(text.find("\nchannel 32 00000000 01 02\n"), std::string::npos);
    // Has no closing '\n' because only the first 17 of the 32 bytes are compared here.
    EXPECT_NE(text.find("\nbridge 03 01 02 00 06 3E BE F5 FF FF FF FF FF FE FE FF 00"), std::string::npos);
    const std::vector<std::string> lines = splitLines(text);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("eeprom "); }),
              256);
    // 256 rows of 32 bytes cover 0x2000 bytes, so the last row starts at 0x2000 - 0x20 = 0x1FE0.
    EXPECT_EQ(lines.back().substr(0, 11), "eeprom 1FE0");
}

// Rewrites valid text into another permitted form and expects the same state. The version line has
// to come before the other items, so the lines up to and including it go to head and stay in
// front; the rest may be shuffled.
TEST(GatewayStateFile, AcceptsLowerCaseHexExtraBlanksCrlfAndAnyOrder) {
    const SimulatorState original = sampleState();
    std::vector<std::string> head;
    std::vector<std::string> rows;
    std::vector<std::string> rest;
    for (std::string line : splitLines(GatewayStateFile::format(original))) {
        const bool isRow = line.starts_with("eeprom") || line.starts_with("channel");
        // Only channel, eeprom and bridge lines are lower-cased and stretched. In interface and
        // transmitter lines that would change the serial number or a label, and the states would
        // rightly differ.
        if (isRow || line.starts_with("bridge")) {
            // The lambda takes unsigned char because tolower has undefined behaviour for negative
            // values, which a plain char can hold.
            std::transform(line.begin(), line.end(), line.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            std::string spaced;
            for (char c : line) {
                spaced += c == ' ' ? std::string("  ") : std::string(1, c);
            }
            line = spaced;
        }
        if (isRow) {
            rows.push_back(line);
        } else if (head.empty() || !head.back().starts_with("tk570-simulator")) {
            head.push_back(line);
        } else {
            rest.push_back(line);
        }
    }
    std::reverse(rows.begin(), rows.end());  // eeprom 1FE0 first, channel 1 last
    std::string text;
    for (const std::vector<std::string>& part : {head, rows, rest}) {
        for (const std::string& line : part) {
            // Interface and transmitter lines get the '\r' too, so a parser that kept it would
            // return a changed serial number or label.
            text += line + "\r\n";
        }
    }

    SimulatorState parsed;
    const auto result = GatewayStateFile::parse(text, FileName, parsed);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(parsed, original);
}

// One way to spoil valid text, with the place and the start of the message that parse has to
// report for it.
struct Damage {
    const char* what;
    // Gets the valid text and returns a damaged copy; the valid text is shared by all cases.
    std::function<std::string(const std::string&)> apply;
    std::string lineStart;  // the line the error must name; empty when the problem is a missing item
    std::string problem;
};

// Each case makes one edit to valid text, so the reported problem can be traced to that edit.
// Besides the message, the test checks that the target state is untouched even when the damage
// comes after many good lines.
TEST(GatewayStateFile, RejectsDamagedTextAndLeavesStateAlone) {
    using T = const std::string&;
    // Where an edit causes two problems, the expected one is what reading meets first: turning row
    // 0040 into a second 0020 also leaves 0040 missing, yet the repeat is reported. The bad hex
    // line still has 4 + 1 + 27 = 32 bytes, so only 'G1' is wrong. "cut inside a row" keeps 17
    // characters: 11 for "eeprom 1000" and two groups of 3, hence "found 2".
    const Damage damages[] = {
        {"other version", [](T t) { return replaceLine(t, "tk570-simulator", "tk570-simulator 2"); },
         "tk570-simulator", "unsupported format version 2"},
        {"no version line", [](T t) { return removeLine(t, "tk570-simulator"); }, "interface",
         "missing version line"},
        {"empty file", [](T) { return std::string(); }, "", "missing version line"},
        {"short eeprom row",
         [](T t) { return replaceLine(t, "eeprom 0120", lineWithBytes("eeprom 0120", 31)); }, "eeprom 0120",
         "expected 32 bytes after 'eeprom 0120', found 31"},
        {"bad hex byte",
         [](T t) { return replaceLine(t, "bridge", "bridge 03 01 02 00 G1" + lineWithBytes("", 27)); },
         "bridge", "bad hex byte 'G1'"},
        {"long bridge line", [](T t) { return replaceLine(t, "bridge", lineWithBytes("bridge", 33)); },
         "bridge", "expected 32 bytes after 'bridge', found 33"},
        {"missing eeprom row", [](T t) { return removeLine(t, "eeprom 01A0"); }, "",
         "eeprom row 01A0 missing"},
        {"repeated eeprom row",
         [](T t) { return replaceLine(t, "eeprom 0040", lineWithBytes("eeprom 0020", 32)); }, "eeprom 0020",
         "repeated eeprom row 0020"},
        {"eeprom address inside a row",
         [](T t) { return replaceLine(t, "eeprom 0040", lineWithBytes("eeprom 0041", 32)); }, "eeprom 0041",
         "eeprom address 0041 is not a row start"},
        {"repeated channel", [](T t) { return replaceLine(t, "channel 6 ", "channel 5 - 00 00"); },
         "channel 5 ", "repeated channel 5"},
        {"channel 33", [](T t) { return replaceLine(t, "channel 32 ", "channel 33 - 00 00"); }, "channel 33 ",
         "channel 33 out of range 1..32"},
        {"unknown keyword", [](T t) { return insertAfter(t, "interface", "lamp 1 on"); }, "lamp",
         "unknown keyword 'lamp'"},
        {"missing bridge line", [](T t) { return removeLine(t, "bridge"); }, "", "bridge line missing"},
        {"missing interface line", [](T t) { return removeLine(t, "interface"); }, "",
         "interface line missing"},
        {"serial number too long",
         [](T t) { return replaceLine(t, "interface", "interface 1501 0123456789"); }, "interface",
         "bad serial number '0123456789'"},
        {"NUL inside a label",
         [](T t) {
             // The NUL is joined on as a char, since a string built from a plain literal would end
             // at it and the label would just be short.
             return replaceLine(t, "transmitter 00C0FFEE",
                                std::string("transmitter 00C0FFEE Fl") + '\0' + "ur");
         },
         "transmitter 00C0FFEE", "control character 0x00"},
        {"cut inside a row", [](T t) { return t.substr(0, findLineStart(t, "eeprom 1000") + 17); },
         "eeprom 1000", "expected 32 bytes after 'eeprom 1000', found 2"},
        {"cut at a line end", [](T t) { return t.substr(0, findLineStart(t, "eeprom 1000")); }, "",
         "eeprom row 1000 missing"},
    };

    const std::string valid = GatewayStateFile::format(sampleState());
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string text = damage.apply(valid);
        // Stops a case whose edit changed nothing; parse would then accept the text and the
        // failure below would mislead.
        ASSERT_NE(text, valid);
        SimulatorState before;
        // The state starts with content of its own, so clearing it before a failure shows just as
        // well as filling it half-way.
        before.serialNumber = "KEEP";
        before.transmitters = {{0x0000BEEF, "keep me"}};
        SimulatorState state = before;

        const auto result = GatewayStateFile::parse(text, FileName, state);

        EXPECT_FALSE(result.ok);
        // A missing item has no line to point at, so the message then holds the file name only.
        // For a repeated item, lastLineNumber picks the second occurrence, where the repeat is
        // noticed.
        const std::string where =
            damage.lineStart.empty()
                ? FileName + ": "
                : FileName + ", line " + std::to_string(lastLineNumber(text, damage.lineStart)) + ": ";
        // Searches instead of comparing, because some expected problems are only the start of the
        // message: the one for a missing version line goes on to say what was expected.
        EXPECT_NE(result.error.find(where + damage.problem), std::string::npos) << result.error;
        EXPECT_EQ(state, before);
    }
}

// Gives each test an empty folder and removes it afterwards. The alias that ends in DeathTest
// reuses this fixture under a suite name that GoogleTest runs ahead of ordinary suites, as it
// advises for tests that start child processes.
class GatewayStateFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // The process id and the test name keep test processes that run at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() / ("tk570-state-file-" + std::to_string(::getpid()) + "-" + test);
        // A crashed run with the same process id may have left this folder behind, and its files
        // would spoil the checks on entries().
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }

    void TearDown() override {
        // With an error_code, remove_all reports a failure there instead of throwing out of the
        // teardown.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    // Lists the top level only. Comparing the result with an expected list shows both a leftover
    // temporary file and a vanished target.
    std::vector<fs::path> entries() const {
        std::vector<fs::path> paths;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            paths.push_back(entry.path());
        }
        return paths;
    }

    fs::path dir_;
};

using GatewayStateFileOnDiskDeathTest = GatewayStateFileOnDisk;

// Reads in binary so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, which differs from any saved state.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Follows links, so it reports the bits of the file behind one. The failure value 0xFFFF lies
// above the mask 07777 (0x0FFF) and therefore equals no real mode.
unsigned permissionBits(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0xFFFFu;
}

TEST_F(GatewayStateFileOnDisk, SaveReplacesTheFileAndLoadGivesTheStateBack) {
    const std::string path = (dir_ / FileName).string();
    // An empty string means success. This first save makes sure the next one has an existing file
    // to replace.
    ASSERT_EQ(GatewayStateFile::save(path, SimulatorState{}), "");

    ASSERT_EQ(GatewayStateFile::save(path, sampleState()), "");

    EXPECT_EQ(entries(), std::vector<fs::path>{fs::path(path)});  // no "<path>.tmp" left behind
    SimulatorState loaded;
    const auto result = GatewayStateFile::load(path, loaded);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(loaded, sampleState());
}

TEST_F(GatewayStateFileOnDisk, LoadErrorsNameTheFile) {
    const std::string path = (dir_ / FileName).string();
    SimulatorState state;

    const auto missing = GatewayStateFile::load(path, state);
    EXPECT_FALSE(missing.ok);
    // rfind with position 0 tests for a prefix only; the system's reason that follows is left
    // open.
    EXPECT_EQ(missing.error.rfind("cannot open " + path + ": ", 0), 0u) << missing.error;

    {
        // The inner block closes the stream, so the text is on disk before load reads it.
        std::ofstream out(path, std::ios::binary);
        out << removeLine(GatewayStateFile::format(sampleState()), "eeprom 0000");
    }
    const auto damaged = GatewayStateFile::load(path, state);
    EXPECT_FALSE(damaged.ok);
    // The file name alone: the folder would only make the message long.
    EXPECT_EQ(damaged.error, FileName + ": eeprom row 0000 missing");
    EXPECT_EQ(state, SimulatorState{});
}

// Save does not create missing parent folders. The folder "absent" must not appear either, which
// the check for no entries covers.
TEST_F(GatewayStateFileOnDisk, SaveIntoAMissingFolderFailsAndCreatesNothing) {
    const std::string path = (dir_ / "absent" / FileName).string();

    const std::string error = GatewayStateFile::save(path, sampleState());

    EXPECT_EQ(error.rfind("cannot save " + path + ": ", 0), 0u) << error;
    EXPECT_TRUE(entries().empty());
}

TEST_F(GatewayStateFileOnDisk, FailedRenameRemovesTheTemporaryFile) {
    // A folder with content in the target's place: writing the temp file works, the rename cannot.
    const fs::path target = dir_ / FileName;
    fs::create_directories(target / "inside");

    const std::string error = GatewayStateFile::save(target.string(), sampleState());

    // Any reason after the prefix will do: what matters is that save fails, the folder keeps its
    // content and no temporary file stays beside it.
    EXPECT_EQ(error.rfind("cannot save " + target.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(entries(), std::vector<fs::path>{target});
    EXPECT_TRUE(fs::is_directory(target / "inside"));
}

// The null device to write to: as root a twin of it in the folder, so that a fault cannot replace
// the real one; else the real one, which a user cannot replace. Empty when no twin can be made.
fs::path nullDevice(const fs::path& folder) {
    // Only root may normally create device nodes, and only root could replace the real one, so
    // each kind of user gets the device that suits it.
    if (::geteuid() != 0) {
        return "/dev/null";
    }
    const fs::path twin = folder / "null";
    // 1, 3 is the number of the null device on Linux. If mknod is refused, the empty path tells
    // the caller to skip the case.
    return ::mknod(twin.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? twin : fs::path();
}

struct SpecialTargetCase {
    const char* what;
    std::function<fs::path(const fs::path& folder)> make;  // makes the target, gives the path to save to
    fs::file_type type;                                    // of the target, and of what a link leads to
    // True only where the path saved to is itself a link; the other cases leave the default.
    bool link = false;
};

// Renaming over a device, a FIFO or a folder would put a plain file in its place.
TEST_F(GatewayStateFileOnDisk, SaveRefusesWhatIsNotARegularFileAndLeavesItAlone) {
    const SpecialTargetCase cases[] = {
        {"a FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "fifo").c_str(), 0644);
             return folder / "fifo";
         },
         fs::file_type::fifo},
        {"an empty folder",
         [](const fs::path& folder) {
             fs::create_directory(folder / "empty");
             return folder / "empty";
         },
         fs::file_type::directory},
        {"the null device", nullDevice, fs::file_type::character},
        {"a link to a FIFO",
         [](const fs::path& folder) {
             ::mkfifo((folder / "fifo").c_str(), 0644);
             // The link holds a relative name, which the system resolves from the link's own
             // folder and not from the working directory.
             fs::create_symlink("fifo", folder / "link.txt");
             return folder / "link.txt";
         },
         fs::file_type::fifo, true},
    };
    for (const SpecialTargetCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Two cases create the same name "fifo", so each case needs a fresh folder.
        fs::remove_all(dir_);
        fs::create_directory(dir_);
        const fs::path target = c.make(dir_);
        if (target.empty()) {
            continue;  // as root in a container that allows no devices
        }
        const std::vector<fs::path> before = entries();

        // Opening a FIFO for writing waits for a reader, so a save that opened its target before
        // checking the type would hang here.
        const std::string error = GatewayStateFile::save(target.string(), sampleState());

        // The message carries the path as given, for a link its own name and not that of the FIFO
        // behind it.
        EXPECT_EQ(error, "cannot save " + target.string() + ": not a regular file");
        // status follows a link and shows that the FIFO still exists; is_symlink looks at the link
        // itself and shows that it was not replaced.
        EXPECT_EQ(fs::status(target).type(), c.type);
        EXPECT_EQ(fs::is_symlink(target), c.link);
        EXPECT_EQ(entries(), before);
    }
}

// One edit near a size limit, and the message both parse and load must give for it.
struct SizeCase {
    const char* what;
    std::function<std::string(const std::string&)> apply;
    std::string error;  // empty when the text is accepted; else the whole message
};

// Parsed as one text and loaded from disk in pieces, the limits must give the same answer:
// lines at the limit that straddle the pieces are the case that breaks a piecewise reader.
TEST_F(GatewayStateFileOnDisk, LinesAndFilesBeyondTheLimitsAreRefused) {
    using T = const std::string&;
    constexpr std::size_t Line = GatewayStateFile::MaxLineLength;
    constexpr std::size_t File = GatewayStateFile::MaxFileSize;
    const std::string head = "transmitter 00C0FFEE ";
    const std::string valid = GatewayStateFile::format(sampleState());
    // Replacing the label keeps the line count, so the number taken from the valid text also holds
    // for the edited one.
    const std::size_t labelLine = lastLineNumber(valid, head);
    // One past the existing lines, where the appended over-long line ends up.
    const std::size_t lastLine = splitLines(valid).size() + 1;
    // The limit counts the whole line without its '\n': the head has 21 characters, so 4096 - 21 =
    // 4075 more just fit and 4076 do not. The messages spell out 4096 and 1048576 and have to be
    // kept in step with the constants.
    const SizeCase cases[] = {
        {"label up to the line limit",
         [&](T t) { return replaceLine(t, head, head + std::string(Line - head.size(), 'x')); }, ""},
        {"label one byte over the line limit",
         [&](T t) { return replaceLine(t, head, head + std::string(Line - head.size() + 1, 'x')); },
         FileName + ", line " + std::to_string(labelLine) + ": longer than 4096 bytes"},
        {"over-long last line without a line end", [&](T t) { return t + "# " + std::string(Line, 'x'); },
         FileName + ", line " + std::to_string(lastLine) + ": longer than 4096 bytes"},
        {"file up to the size limit in long lines", [&](T t) { return t + commentPadding(File - t.size()); },
         ""},
        {"file one byte over the size limit", [&](T t) { return t + commentPadding(File - t.size() + 1); },
         FileName + ": larger than 1048576 bytes"},
    };

    const std::string path = (dir_ / FileName).string();
    for (const SizeCase& size : cases) {
        SCOPED_TRACE(size.what);
        const std::string text = size.apply(valid);
        // The temporary stream is destroyed at the end of this statement, which writes out and
        // closes the file before load opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        SimulatorState parsed;
        SimulatorState loaded;

        const auto fromText = GatewayStateFile::parse(text, FileName, parsed);
        const auto fromFile = GatewayStateFile::load(path, loaded);

        EXPECT_EQ(fromText.ok, size.error.empty());
        EXPECT_EQ(fromText.error, size.error);
        EXPECT_EQ(fromFile.ok, size.error.empty());
        EXPECT_EQ(fromFile.error, size.error);
        if (size.error.empty()) {  // the label case changed a label, nothing else
            EXPECT_EQ(loaded.transmitters.size(), sampleState().transmitters.size());
            EXPECT_EQ(loaded.gateway, sampleState().gateway);
        } else {
            EXPECT_EQ(loaded, SimulatorState{});
        }
        // Holds for refused text as well: both targets are then still in their default state.
        EXPECT_EQ(parsed, loaded);
    }
}

// A sparse file of 1 GiB whose second line never ends: refused at the limit, not read whole
// (which would take the time and memory a real damaged file of that size costs).
TEST_F(GatewayStateFileOnDisk, AHugeLineIsRefusedWithoutReadingItWhole) {
    const fs::path path = dir_ / FileName;
    std::ofstream(path, std::ios::binary) << "tk570-simulator 1\ntransmitter 00C0FFEE Flur";
    fs::resize_file(path, std::uintmax_t{1} << 30);
    SimulatorState state;

    const auto result = GatewayStateFile::load(path.string(), state);

    EXPECT_FALSE(result.ok);
    // The file is also over the size limit and full of NUL bytes. Expecting the line length here
    // fixes which of the three is reported.
    EXPECT_EQ(result.error, FileName + ", line 2: longer than 4096 bytes");
}

struct LinkCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // link (below the folder) -> what it holds
    std::string target;                                      // below the folder
    // Decides whether save replaces a file or creates one, and with that which permission bits are
    // expected.
    bool targetExists;
};

// Saves through "gateway.txt" and then reads the target by its own path, so a plain file put in
// place of the link would not pass. Relative and absolute links, a chain and a link to nothing yet
// are covered.
TEST_F(GatewayStateFileOnDisk, SaveWritesThroughSymbolicLinksAndKeepsThemLinks) {
    const std::string absoluteTarget = (dir_ / "elsewhere" / "real.txt").string();
    const LinkCase cases[] = {
        {"relative link beside the target", {{"gateway.txt", "real.txt"}}, "real.txt", true},
        {"absolute link into another folder", {{"gateway.txt", absoluteTarget}}, "elsewhere/real.txt", true},
        {"link to a link",
         {{"gateway.txt", "middle.txt"}, {"middle.txt", "elsewhere/real.txt"}},
         "elsewhere/real.txt",
         true},
        {"link to a file not yet there",
         {{"gateway.txt", "elsewhere/real.txt"}},
         "elsewhere/real.txt",
         false},
    };
    for (const LinkCase& link : cases) {
        SCOPED_TRACE(link.what);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "elsewhere");
        const fs::path target = dir_ / link.target;
        if (link.targetExists) {
            ASSERT_EQ(GatewayStateFile::save(target.string(), SimulatorState{}), "");
            // 0640 differs from the 0644 that a new file gets under the mask set below, so the
            // check shows whether the old bits were kept.
            fs::permissions(target, fs::perms(0640));
        }
        for (const auto& [name, to] : link.links) {
            fs::create_symlink(to, dir_ / name);
        }

        // A fixed mask makes the bits of a new file predictable: 0666 without 022 is 0644. It is
        // put back before the first ASSERT, which could leave the test early and pass the mask on
        // to later tests.
        const mode_t oldMask = ::umask(022);
        const std::string error = GatewayStateFile::save((dir_ / "gateway.txt").string(), sampleState());
        ::umask(oldMask);

        ASSERT_EQ(error, "");
        for (const auto& [name, to] : link.links) {
            ASSERT_TRUE(fs::is_symlink(dir_ / name)) << name;
            // The link must still hold the same text, not merely lead to the same file.
            EXPECT_EQ(fs::read_symlink(dir_ / name), fs::path(to)) << name;
        }
        SimulatorState loaded;
        ASSERT_TRUE(GatewayStateFile::load(target.string(), loaded).ok);
        EXPECT_EQ(loaded, sampleState());
        EXPECT_EQ(permissionBits(target), link.targetExists ? 0640u : 0644u);
        // Goes into subfolders too, because a temporary file could be left beside the link or
        // beside the target in "elsewhere".
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir_)) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
}

TEST_F(GatewayStateFileOnDisk, SaveAlongALoopOfLinksFailsAndCreatesNothing) {
    fs::create_symlink("b.txt", dir_ / "a.txt");
    fs::create_symlink("a.txt", dir_ / "b.txt");

    const std::string error = GatewayStateFile::save((dir_ / "a.txt").string(), sampleState());

    EXPECT_EQ(error.rfind("cannot save " + (dir_ / "a.txt").string() + ": ", 0), 0u) << error;
    // Just the two links remain: no temporary file and no new target.
    EXPECT_EQ(entries().size(), 2u);
}

// Saving must not open up a file its user had closed, nor keep the mode of a stale temporary file.
TEST_F(GatewayStateFileOnDisk, SaveKeepsThePermissionBitsAndANewFileGetsTheDefault) {
    const fs::path path = dir_ / FileName;
    // Under mask 027 a new file gets 0666 without 027 = 0640. The stale temporary file below has
    // 0600, so reusing it with its old mode would show.
    const mode_t oldMask = ::umask(027);
    // A temporary file left by a crash, with bits of its own.
    std::ofstream(dir_ / (FileName + ".tmp")) << "half";
    fs::permissions(dir_ / (FileName + ".tmp"), fs::perms(0600));
    const std::string created = GatewayStateFile::save(path.string(), SimulatorState{});
    const unsigned newBits = permissionBits(path);
    ::umask(oldMask);
    ASSERT_EQ(created, "");
    EXPECT_EQ(newBits, 0640u);

    // These modes cannot all come from the process mask: under 022 a file created with 0660 would
    // end as 0640, and 0755 has execute bits that a default of 0666 lacks. Save has to carry them
    // over from the old file.
    for (const unsigned bits : {0600u, 0644u, 0604u, 0660u, 0755u}) {
        SCOPED_TRACE(bits);
        fs::permissions(path, fs::perms(bits));
        ASSERT_EQ(GatewayStateFile::save(path.string(), sampleState()), "");
        EXPECT_EQ(permissionBits(path), bits);
    }
    // Also shows that the stale temporary file is gone.
    EXPECT_EQ(entries(), std::vector<fs::path>{path});
}

// The write log names only what changed, each item whole as the state file has it: the row of a
// changed EEPROM byte, a changed channel, the bridge block.
TEST(GatewayStateFile, TheWritesBetweenTwoStatesAreTheChangedItemsWhole) {
    GatewayState before;
    GatewayState after = before;
    // Equal states give no text at all, not even a header.
    EXPECT_EQ(GatewayStateFile::formatWrites(before, after), "");
    // The changes pick places that are easy to get wrong: 0x0123 is offset 3 of row 0120, 0x1FFF
    // is the last byte of the last row, and channels[2] must be written as channel 3.
    after.eeprom[0x0123] = 0x41;
    after.eeprom[0x1FFF] = 0x00;
    after.channels[2] = {true, 0x00C0FFEE, 0x53, 0xF0};
    after.bridgeBlock[1] = 0x07;
    const auto repeated = [](const std::string& byte, int count) {
        std::string bytes;
        for (int i = 0; i < count; ++i) {
            bytes += " " + byte;
        }
        return bytes;
    };
    // 3 + 1 + 28 = 32 bytes: the unchanged neighbours are written too, with the FF of erased
    // memory.
    const std::string row0120 = "eeprom 0120 FF FF FF 41" + repeated("FF", 28);
    const std::string row1FE0 = "eeprom 1FE0" + repeated("FF", 31) + " 00";
    const std::string bridge = "bridge 00 07" + repeated("00", 30);
    // The order is channels, bridge, then rows by address, although the rows were changed first.
    EXPECT_EQ(GatewayStateFile::formatWrites(before, after),
              "channel 3 00C0FFEE 53 F0\n" + bridge + "\n" + row0120 + "\n" + row1FE0 + "\n");
}

// A write log lays its lines over the state, a later line of an item over an earlier one. Its
// last line, cut off while it was appended, is a write never acknowledged: left out. A damaged
// line is refused with its place, and the state stays as it was.
TEST(GatewayStateFile, AWriteLogIsLaidOverTheStateAndItsCutLastLineLeftOut) {
    const std::string header = GatewayStateFile::writesHeader();
    const std::string rowA = lineWithBytes("eeprom 0100", 32);  // 32 bytes 00
    // Differs from rowA in its first byte only, so the value at 0x0100 tells which of the two rows
    // came last.
    const std::string rowB = "eeprom 0100 42" + lineWithBytes("", 31);
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: accepted
        // Expected byte at 0x0100: FF if no row was applied, 00 after rowA, 42 after rowB.
        std::uint8_t at0100;
        bool channel5Learned;
    };
    // The final '\n' decides between cut and damaged. rowB.substr(0, 20) keeps "eeprom 0100" and 3
    // bytes; without '\n' it is left out and rowA counts, with '\n' it is refused with "found 3".
    // In that refused case 0x0100 stays FF although the rowA line before it was good, so a log is
    // applied whole or not at all.
    const Case cases[] = {
        {"an empty log", "", "", 0xFF, false},
        {"the header alone", header, "", 0xFF, false},
        {"a header cut off", header.substr(0, 10), "", 0xFF, false},
        {"one row", header + rowA + "\n", "", 0x00, false},
        {"the later row counts", header + rowA + "\n" + rowB + "\n", "", 0x42, false},
        {"a cut last row is left out", header + rowA + "\n" + rowB.substr(0, 20), "", 0x00, false},
        {"a channel", header + "channel 5 0BADF00D 00 00\n", "", 0xFF, true},
        {"a channel learned and erased", header + "channel 5 0BADF00D 00 00\nchannel 5 - 00 00\n", "", 0xFF,
         false},
        {"no header", rowA + "\n",
         "writes.txt, line 1: missing version line, expected 'tk570-simulator-writes 1' before anything else",
         0xFF, false},
        {"the state file's header", "tk570-simulator 1\n" + rowA + "\n",
         "writes.txt, line 1: missing version line, expected 'tk570-simulator-writes 1' before anything else",
         0xFF, false},
        {"a damaged row", header + rowA + "\n" + rowB.substr(0, 20) + "\n",
         "writes.txt, line 3: expected 32 bytes after 'eeprom 0100', found 3", 0xFF, false},
        {"an interface line", header + "interface 1501 00001A2B\n",
         "writes.txt, line 2: 'interface' is not written over the bus", 0xFF, false},
        {"another version", "tk570-simulator-writes 2\n", "writes.txt, line 1: unsupported format version 2",
         0xFF, false},
    };
    for (const Case& c : cases) {
        SimulatorState state;
        // A value of its own shows that laying a log over the state does not reset what the log
        // cannot carry.
        state.serialNumber = "0000BEEF";
        const GatewayStateFile::LoadResult result =
            GatewayStateFile::parseWrites(c.text, "writes.txt", state);
        EXPECT_EQ(result.ok, c.error.empty()) << c.what;
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(state.gateway.eeprom[0x0100], c.at0100) << c.what;
        // The neighbour byte becomes 00 with either row, which shows that the whole row is laid
        // over and not just its first byte.
        EXPECT_EQ(state.gateway.eeprom[0x0101], c.at0100 == 0xFF ? 0xFF : 0x00) << c.what;
        EXPECT_EQ(state.gateway.channels[4].learned, c.channel5Learned) << c.what;
        EXPECT_EQ(state.serialNumber, "0000BEEF") << c.what;
    }
}

// A full disk: writing stops part-way (here at a file size limit), the old file stays whole.
TEST_F(GatewayStateFileOnDiskDeathTest, AWriteThatFailsPartWayKeepsTheOldFile) {
    const fs::path path = dir_ / FileName;
    ASSERT_EQ(GatewayStateFile::save(path.string(), SimulatorState{}), "");
    // Kept as raw bytes, so even a partly overwritten file would differ.
    const std::string old = contents(path);

    // In a child process: the limit and the ignored signal must not reach the other tests.
    const auto saveUnderLimit = [&path] {
        rlimit limit{};
        // The sample state needs far more than 4096 bytes, as its 256 eeprom lines of 108 bytes
        // alone make 27648. The write therefore starts well and fails part-way.
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // By default SIGXFSZ ends the process at the limit. Ignored, it lets the write fail with
        // an error that save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const std::string error = GatewayStateFile::save(path.string(), sampleState());
        // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to go
        // there.
        std::fprintf(stderr, "%s\n", error.c_str());
        // Exit code 0 stands for the expected failure of save, 1 for an unexpected success. _Exit
        // skips the exit handlers and static destructors that the child shares with the test
        // program.
        std::_Exit(error.empty() ? 1 : 0);
    };
    EXPECT_EXIT(saveUnderLimit(), ::testing::ExitedWithCode(0), "cannot save .*: File too large");

    // Checked in the parent, after the child has ended: the old bytes are whole and the
    // half-written temporary file is gone.
    EXPECT_EQ(contents(path), old);
    EXPECT_EQ(entries(), std::vector<fs::path>{path});
}

}  // namespace
