/*
 * Turns the simulator's state into line-based text and back, and does the same for a write log
 * that carries changed items on top of a saved state. Parser takes text in pieces of any size,
 * cuts it into lines and fills its own copy of the state, which finish hands over when no problem
 * was found. Both kinds of file share the same channel, bridge and eeprom lines, so a change to
 * one of these touches the format functions and the parser together. load reads a bounded regular
 * file into parse; save writes a temporary file and renames it over the target.
 */
#include "sim/GatewayStateFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "device/SystemFile.h"

namespace {

constexpr std::string_view VersionKeyword = "tk570-simulator";
constexpr std::string_view VersionLine = "tk570-simulator 1";
constexpr std::string_view WritesVersionKeyword = "tk570-simulator-writes";
constexpr std::string_view WritesVersionLine = "tk570-simulator-writes 1";
constexpr std::size_t RowSize = 32;
constexpr std::size_t EepromSize = std::tuple_size_v<decltype(GatewayState::eeprom)>;
constexpr std::size_t RowCount = EepromSize / RowSize;
constexpr std::size_t ChannelCount = std::tuple_size_v<decltype(GatewayState::channels)>;
constexpr std::size_t BridgeSize = std::tuple_size_v<decltype(GatewayState::bridgeBlock)>;
constexpr std::size_t MaxSerialLength = 9;

constexpr char HexDigits[] = "0123456789ABCDEF";

// Highest digit first, cut to the given number of digits: 0x1A2B with two digits gives "2B". shift
// is signed, since it ends the loop by falling below zero.
void appendHex(std::string& out, std::uint32_t value, int digits) {
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out.push_back(HexDigits[(value >> shift) & 0xF]);
    }
}

std::string hex(std::uint32_t value, int digits) {
    std::string out;
    appendHex(out, value, digits);
    return out;
}

void appendBytes(std::string& out, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(' ');
        appendHex(out, bytes[i], 2);
    }
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Exactly `digits` hex digits: a shorter or longer token is as wrong as a bad digit.
bool parseHex(std::string_view token, std::size_t digits, std::uint32_t& value) {
    if (token.size() != digits) {
        return false;
    }
    // Callers ask for at most eight digits, so value cannot overflow its 32 bits: "1A" runs 1,
    // then 1 * 16 + 10 = 26. After a bad digit it holds a part of the number and must not be used.
    value = 0;
    for (char c : token) {
        const int digit = hexValue(c);
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The tokens are views into the line and last no longer than its storage. parseTransmitter also
// relies on that to find where a token ends in the line.
std::vector<std::string_view> splitTokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line[pos])) {
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos])) {
            ++pos;
        }
        if (pos > start) {
            tokens.push_back(line.substr(start, pos - start));
        }
    }
    return tokens;
}

// Signs and trailing letters are refused, so from_chars in parseChannel consumes the whole token
// and its end pointer needs no check.
bool isDecimal(std::string_view token) {
    if (token.empty()) {
        return false;
    }
    for (char c : token) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Well-formed UTF-8 without control characters (tab allowed): a stray NUL or a half-written
// multi-byte sequence means the file was damaged, even inside a label.
std::string checkCharacters(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size()) {
        const auto byte = static_cast<unsigned char>(line[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
                return "control character 0x" + hex(byte, 2);
            }
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // The lead byte sets the length and gives the top bits. 0xC0 and 0xC1 could only start
        // overlong forms, 0x80 to 0xBF are continuation bytes, and 0xF5 and above lie beyond
        // U+10FFFF, so all of them fall through to the error.
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
            code = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            code = byte & 0x0F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            code = byte & 0x07;
        } else {
            return "invalid UTF-8";
        }
        // A sequence cut off by the line end is caught before the loop reads past it.
        if (i + length > line.size()) {
            return "invalid UTF-8";
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(line[i + k]);
            if ((next & 0xC0) != 0x80) {
                return "invalid UTF-8";
            }
            // Six bits from each continuation byte: C3 A4 starts as 3 and becomes (3 << 6) | 0x24
            // = 0xE4.
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return "invalid UTF-8";
        }
        i += length;
    }
    return {};
}

// The index counts from 0, the file from 1. A channel not learned still keeps its custom bytes:
// index 2 with 0x04 and 0x05 gives "channel 3 - 04 05", the five tokens parseChannel asks for.
void appendChannelLine(std::string& out, const GatewayState& gateway, std::size_t index) {
    const TransceiverChannel& channel = gateway.channels[index];
    out += "channel ";
    out += std::to_string(index + 1);
    out += ' ';
    if (channel.learned) {
        appendHex(out, channel.transmitterId, 8);
    } else {
        out += '-';
    }
    const std::uint8_t custom[] = {channel.customByte1, channel.customByte2};
    appendBytes(out, custom, 2);
    out += '\n';
}

void appendBridgeLine(std::string& out, const GatewayState& gateway) {
    out += "bridge";
    appendBytes(out, gateway.bridgeBlock.data(), BridgeSize);
    out += '\n';
}

// Reads RowSize bytes from address on, so the address must be a row start within the EEPROM.
void appendEepromRow(std::string& out, const GatewayState& gateway, std::size_t address) {
    out += "eeprom ";
    appendHex(out, static_cast<std::uint32_t>(address), 4);
    appendBytes(out, gateway.eeprom.data() + address, RowSize);
    out += '\n';
}

// Used once: feed until the text is used up or it returns false, then finish, or error() after a
// failure. Items go into state_, the parser's own copy, and a problem found halfway leaves them
// there half done; the caller never sees them.
class Parser {
public:
    // A state file names every item once; a write log (`writes`) holds the items written since
    // the state file was saved, on top of `state`, the later line of an item counting.
    explicit Parser(std::string fileName, bool writes = false, SimulatorState state = {})
        : fileName_(std::move(fileName)),
          writes_(writes),
          versionKeyword_(writes ? WritesVersionKeyword : VersionKeyword),
          versionLine_(writes ? WritesVersionLine : VersionLine),
          state_(std::move(state)) {}

    // Takes the next piece of the file, in any size; false once a problem was found.
    bool feed(std::string_view chunk) {
        // One turn for each line or rest of a line: "ab", a line end and "cd" give a complete "ab"
        // and an incomplete "cd", which waits in partial_ for the next call. A text ending in a
        // line end adds no empty line.
        while (!chunk.empty()) {
            const std::size_t newline = chunk.find('\n');
            const bool complete = newline != std::string_view::npos;
            const std::string_view piece = chunk.substr(0, complete ? newline : chunk.size());
            chunk.remove_prefix(complete ? newline + 1 : chunk.size());
            if (!take(piece, complete)) {
                return false;
            }
        }
        return true;
    }

    // The last line may lack its line end; then every item must have been there. In a write log
    // such a line is a write the program did not finish appending: it was never acknowledged.
    GatewayStateFile::LoadResult finish(SimulatorState& target) {
        if (!partial_.empty() && !writes_) {
            std::string line;
            line.swap(partial_);
            if (!completeLine(line)) {
                return {false, error_};
            }
        }
        // A write log may leave out any item, since the state it started from supplies the rest;
        // an empty log is valid and changes nothing.
        if (!writes_ && !checkComplete()) {
            return {false, error_};
        }
        // The one place the target is assigned, so a failed parse leaves the caller's state as it
        // was. state_ is moved out, so finish must not run twice.
        target = std::move(state_);
        return {true, {}};
    }

    const std::string& error() const { return error_; }

private:
    // A piece of a line, up to its line end if complete. The limits are checked byte by byte, so
    // the error is the same however the file was cut into pieces, and a line is kept only up to
    // the limit.
    bool take(std::string_view piece, bool complete) {
        // Neither difference can wrap: the checks below keep partial_ and bytesRead_ within their
        // limits.
        const std::size_t lineRoom = GatewayStateFile::MaxLineLength - partial_.size();
        const std::size_t fileRoom = GatewayStateFile::MaxFileSize - bytesRead_;
        const std::size_t bytes = piece.size() + (complete ? 1 : 0);
        // Reports the limit that is met first: with room for 10 bytes in the line and 5 in the
        // file, 20 more bytes are a file too large, not a line too long.
        if (piece.size() > lineRoom && lineRoom <= fileRoom) {
            ++lineNumber_;
            return fail("longer than " + std::to_string(GatewayStateFile::MaxLineLength) + " bytes");
        }
        if (bytes > fileRoom) {
            return failFile("larger than " + std::to_string(GatewayStateFile::MaxFileSize) + " bytes");
        }
        bytesRead_ += bytes;
        if (!complete) {
            partial_.append(piece);
            return true;
        }
        if (partial_.empty()) {
            return completeLine(piece);
        }
        partial_.append(piece);
        std::string line;
        // partial_ is emptied for the next line while line keeps the bytes alive for the views
        // taken during parsing.
        line.swap(partial_);
        return completeLine(line);
    }

    bool completeLine(std::string_view line) {
        ++lineNumber_;
        // Editors on other systems may add a byte order mark or CR line ends; neither changes content.
        constexpr std::string_view Bom = "\xEF\xBB\xBF";
        if (lineNumber_ == 1 && line.substr(0, Bom.size()) == Bom) {
            line.remove_prefix(Bom.size());
        }
        // Has to come before checkCharacters, which rejects a CR as a control character.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return parseLine(line);
    }

    bool fail(const std::string& problem) {
        error_ = fileName_ + ", line " + std::to_string(lineNumber_) + ": " + problem;
        return false;
    }

    bool failFile(const std::string& problem) {
        error_ = fileName_ + ": " + problem;
        return false;
    }

    std::string alreadyOn(std::size_t line) const {
        return " (already on line " + std::to_string(line) + ")";
    }

    // Characters are checked before comments are skipped, so damage inside a comment also fails
    // the file. Content that is not blank yields at least one token, which makes tokens.front()
    // valid.
    bool parseLine(std::string_view line) {
        const std::string problem = checkCharacters(line);
        if (!problem.empty()) {
            return fail(problem);
        }
        const std::string_view content = trim(line);
        if (content.empty() || content.front() == '#') {
            return true;
        }
        const std::vector<std::string_view> tokens = splitTokens(content);
        const std::string_view keyword = tokens.front();
        // Line numbers start at 1, so 0 means that no version line was seen; before it, nothing
        // but blank lines and comments is accepted.
        if (versionSeenOn_ == 0) {
            if (keyword != versionKeyword_) {
                return fail("missing version line, expected '" + std::string(versionLine_) +
                            "' before anything else");
            }
            return parseVersion(tokens);
        }
        if (keyword == versionKeyword_) {
            return fail("repeated version line" + alreadyOn(versionSeenOn_));
        }
        // A log changes channels, bridge block and EEPROM; the interface and the transmitters stay
        // those of the state it is laid over.
        if (writes_ && (keyword == "interface" || keyword == "transmitter")) {
            return fail("'" + std::string(keyword) + "' is not written over the bus");
        }
        if (keyword == "interface") {
            return parseInterface(tokens);
        }
        if (keyword == "transmitter") {
            return parseTransmitter(content, tokens);
        }
        if (keyword == "channel") {
            return parseChannel(tokens);
        }
        if (keyword == "bridge") {
            return parseBridge(tokens);
        }
        if (keyword == "eeprom") {
            return parseEepromRow(tokens);
        }
        return fail("unknown keyword '" + std::string(keyword) + "'");
    }

    bool parseVersion(const std::vector<std::string_view>& tokens) {
        if (tokens.size() != 2 || !isDecimal(tokens[1])) {
            return fail("bad version line, expected '" + std::string(versionLine_) + "'");
        }
        // Compared as text, so "01" is refused like "2". The separate message tells a well-formed
        // but unknown version from a garbled line.
        if (tokens[1] != "1") {
            return fail("unsupported format version " + std::string(tokens[1]));
        }
        versionSeenOn_ = lineNumber_;
        return true;
    }

    bool parseInterface(const std::vector<std::string_view>& tokens) {
        if (interfaceLine_ != 0) {
            return fail("repeated interface line" + alreadyOn(interfaceLine_));
        }
        if (tokens.size() != 3) {
            return fail("expected 'interface <product id> <serial number>'");
        }
        std::uint32_t productId = 0;
        if (!parseHex(tokens[1], 4, productId)) {
            return fail("bad product id '" + std::string(tokens[1]) + "', expected 4 hex digits");
        }
        const std::string_view serial = tokens[2];
        // Tokens hold no blanks, and control characters were rejected for the whole line.
        if (serial.size() > MaxSerialLength || !isPrintableAscii(serial)) {
            return fail("bad serial number '" + std::string(serial) + "', expected 1 to " +
                        std::to_string(MaxSerialLength) + " printable ASCII characters");
        }
        state_.productId = static_cast<std::uint16_t>(productId);
        state_.serialNumber = std::string(serial);
        interfaceLine_ = lineNumber_;
        return true;
    }

    // From '!' to '~' leaves out the blank. Bytes from 0x80 up fail whether char is signed
    // (negative, below '!') or not (above '~').
    static bool isPrintableAscii(std::string_view text) {
        for (char c : text) {
            if (c < '!' || c > '~') {
                return false;
            }
        }
        return true;
    }

    bool parseTransmitter(std::string_view content, const std::vector<std::string_view>& tokens) {
        if (tokens.size() < 2) {
            return fail("expected 'transmitter <id> [label]'");
        }
        std::uint32_t id = 0;
        if (!parseHex(tokens[1], 8, id)) {
            return fail("bad transmitter id '" + std::string(tokens[1]) + "', expected 8 hex digits");
        }
        for (const auto& [knownId, line] : transmitterLines_) {
            if (knownId == id) {
                return fail("repeated transmitter " + hex(id, 8) + alreadyOn(line));
            }
        }
        // The label is the rest of the line as written, so blanks inside it survive.
        const auto idEnd = static_cast<std::size_t>(tokens[1].data() + tokens[1].size() - content.data());
        // content and the tokens share the same storage, so the pointer difference is an offset:
        // in "transmitter 0012ABCD Hall  left" the id ends at 12 + 8 = 20, and the label keeps
        // both inner blanks. Without a label the rest is empty.
        state_.transmitters.push_back({id, std::string(trim(content.substr(idEnd)))});
        transmitterLines_.emplace_back(id, lineNumber_);
        return true;
    }

    bool parseChannel(const std::vector<std::string_view>& tokens) {
        if (tokens.size() != 5) {
            return fail("expected 'channel <number> <transmitter id or -> <byte> <byte>'");
        }
        const std::string_view numberText = tokens[1];
        if (!isDecimal(numberText)) {
            return fail("bad channel number '" + std::string(numberText) + "'");
        }
        std::size_t number = 0;
        const auto parsed = std::from_chars(numberText.data(), numberText.data() + numberText.size(), number);
        // A number too large for size_t sets ec, so it too is reported as out of range.
        if (parsed.ec != std::errc() || number < 1 || number > ChannelCount) {
            return fail("channel " + std::string(numberText) + " out of range 1.." +
                        std::to_string(ChannelCount));
        }
        // A reference, so that the line is noted below after everything on it was accepted. The
        // range check above keeps number - 1 within the array.
        std::size_t& seenOn = channelLines_[number - 1];
        if (seenOn != 0 && !writes_) {
            return fail("repeated channel " + std::to_string(number) + alreadyOn(seenOn));
        }
        // Filled aside and stored once the whole line is read. With '-' it stays not learned with
        // id 0, whereas "00000000" is a learned transmitter whose id is zero.
        TransceiverChannel channel;
        if (tokens[2] != "-") {
            if (!parseHex(tokens[2], 8, channel.transmitterId)) {
                return fail("bad transmitter id '" + std::string(tokens[2]) +
                            "', expected 8 hex digits or '-'");
            }
            channel.learned = true;
        }
        std::uint8_t custom[2] = {};
        for (std::size_t i = 0; i < 2; ++i) {
            if (!parseByte(tokens[3 + i], custom[i])) {
                return false;
            }
        }
        channel.customByte1 = custom[0];
        channel.customByte2 = custom[1];
        state_.gateway.channels[number - 1] = channel;
        seenOn = lineNumber_;
        return true;
    }

    bool parseBridge(const std::vector<std::string_view>& tokens) {
        if (bridgeLine_ != 0 && !writes_) {
            return fail("repeated bridge line" + alreadyOn(bridgeLine_));
        }
        // Writes straight into state_: a bad byte leaves the block half changed, but then the
        // parser fails as a whole and state_ is not handed over.
        if (!parseByteList(tokens, 1, "bridge", state_.gateway.bridgeBlock.data(), BridgeSize)) {
            return false;
        }
        bridgeLine_ = lineNumber_;
        return true;
    }

    bool parseEepromRow(const std::vector<std::string_view>& tokens) {
        if (tokens.size() < 2) {
            return fail("expected 'eeprom <address> <" + std::to_string(RowSize) + " bytes>'");
        }
        std::uint32_t address = 0;
        if (!parseHex(tokens[1], 4, address)) {
            return fail("bad eeprom address '" + std::string(tokens[1]) + "', expected 4 hex digits");
        }
        // Keeps the row index and the 32 bytes written below within their arrays: 0030 is 48, and
        // 48 % 32 = 16 fails; 0040 is 64 and gives row 2.
        if (address % RowSize != 0 || address >= EepromSize) {
            return fail("eeprom address " + hex(address, 4) + " is not a row start (0000, 0020, ... " +
                        hex(EepromSize - RowSize, 4) + ")");
        }
        std::size_t& seenOn = rowLines_[address / RowSize];
        if (seenOn != 0 && !writes_) {
            return fail("repeated eeprom row " + hex(address, 4) + alreadyOn(seenOn));
        }
        if (!parseByteList(tokens, 2, "eeprom " + hex(address, 4), state_.gateway.eeprom.data() + address,
                           RowSize)) {
            return false;
        }
        seenOn = lineNumber_;
        return true;
    }

    bool parseByte(std::string_view token, std::uint8_t& byte) {
        std::uint32_t value = 0;
        if (!parseHex(token, 2, value)) {
            return fail("bad hex byte '" + std::string(token) + "'");
        }
        byte = static_cast<std::uint8_t>(value);
        return true;
    }

    // The count is checked first: a short row most likely lost its tail, which says more than
    // a complaint about one of its bytes.
    bool parseByteList(const std::vector<std::string_view>& tokens, std::size_t first,
                       const std::string& what, std::uint8_t* out, std::size_t count) {
        // Callers make sure of at least first tokens, as the unsigned difference would wrap
        // otherwise. A full EEPROM row has 2 + 32 = 34 tokens, so 32 are found.
        const std::size_t found = tokens.size() - first;
        if (found != count) {
            return fail("expected " + std::to_string(count) + " bytes after '" + what + "', found " +
                        std::to_string(found));
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (!parseByte(tokens[first + i], out[i])) {
                return false;
            }
        }
        return true;
    }

    // Reached for state files alone, hence the plain VersionLine. Transmitters are not asked for,
    // as a state may have none; the first missing item in this order is the one reported.
    bool checkComplete() {
        if (versionSeenOn_ == 0) {
            return failFile("missing version line '" + std::string(VersionLine) + "'");
        }
        if (interfaceLine_ == 0) {
            return failFile("interface line missing");
        }
        for (std::size_t i = 0; i < ChannelCount; ++i) {
            if (channelLines_[i] == 0) {
                return failFile("channel " + std::to_string(i + 1) + " missing");
            }
        }
        if (bridgeLine_ == 0) {
            return failFile("bridge line missing");
        }
        for (std::size_t row = 0; row < RowCount; ++row) {
            if (rowLines_[row] == 0) {
                return failFile("eeprom row " + hex(row * RowSize, 4) + " missing");
            }
        }
        return true;
    }

    const std::string fileName_;
    const bool writes_;
    const std::string_view versionKeyword_;
    const std::string_view versionLine_;
    std::string error_;
    std::size_t lineNumber_ = 0;
    std::size_t bytesRead_ = 0;
    std::string partial_;  // the line read so far, never longer than MaxLineLength
    SimulatorState state_;
    // Line numbers where each item was seen, 0 for not yet: they detect repeats and name the
    // earlier line in the message.
    std::size_t versionSeenOn_ = 0;
    std::size_t interfaceLine_ = 0;
    std::size_t bridgeLine_ = 0;
    std::array<std::size_t, ChannelCount> channelLines_{};
    std::array<std::size_t, RowCount> rowLines_{};
    std::vector<std::pair<std::uint32_t, std::size_t>> transmitterLines_;
};

}  // namespace

GatewayStateFile::LoadResult GatewayStateFile::parse(const std::string& text, const std::string& fileName,
                                                     SimulatorState& state) {
    Parser parser(fileName);
    if (!parser.feed(text)) {
        return {false, parser.error()};
    }
    return parser.finish(state);
}

std::string GatewayStateFile::format(const SimulatorState& state) {
    std::string out;
    // A row takes 7 characters for "eeprom ", 4 for the address, 3 a byte and 1 for the line end,
    // so RowSize * 3 + 12 = 108. The 4096 is room for the other lines; text beyond it just makes
    // the string grow.
    out.reserve(RowCount * (RowSize * 3 + 12) + 4096);
    out += "# TK570 simulated gateway (format: docs/simulated-gateway.md)\n";
    out += "# Values are hex; '#' starts a comment. channel: number, learned transmitter or '-',\n";
    out += "# two custom bytes. eeprom: row address, then 32 bytes.\n";
    out += VersionLine;
    out += "\n\n";

    out += "interface ";
    appendHex(out, state.productId, 4);
    out += ' ';
    out += state.serialNumber;
    out += "\n\n";

    for (const SimTransmitter& transmitter : state.transmitters) {
        out += "transmitter ";
        appendHex(out, transmitter.id, 8);
        if (!transmitter.label.empty()) {
            out += ' ';
            out += transmitter.label;
        }
        out += '\n';
    }
    if (!state.transmitters.empty()) {
        out += '\n';
    }

    for (std::size_t i = 0; i < ChannelCount; ++i) {
        appendChannelLine(out, state.gateway, i);
    }
    out += '\n';
    appendBridgeLine(out, state.gateway);
    out += '\n';
    for (std::size_t address = 0; address < EepromSize; address += RowSize) {
        appendEepromRow(out, state.gateway, address);
    }
    return out;
}

// Has to stand at the start of a log, before what formatWrites returns, since the parser accepts
// no item ahead of the version line.
std::string GatewayStateFile::writesHeader() {
    return std::string(WritesVersionLine) + "\n";
}

// Compares item by item and writes the whole line of an item that differs, with its new values:
// one byte changed at 0x0025 gives the full row 0020. Replaying needs no old values, and a later
// line simply wins. No change gives an empty text.
std::string GatewayStateFile::formatWrites(const GatewayState& before, const GatewayState& after) {
    std::string out;
    for (std::size_t i = 0; i < ChannelCount; ++i) {
        if (before.channels[i] != after.channels[i]) {
            appendChannelLine(out, after, i);
        }
    }
    if (before.bridgeBlock != after.bridgeBlock) {
        appendBridgeLine(out, after);
    }
    for (std::size_t address = 0; address < EepromSize; address += RowSize) {
        const auto row = static_cast<std::ptrdiff_t>(address);
        if (!std::equal(before.eeprom.begin() + row, before.eeprom.begin() + row + RowSize,
                        after.eeprom.begin() + row)) {
            appendEepromRow(out, after, address);
        }
    }
    return out;
}

GatewayStateFile::LoadResult GatewayStateFile::parseWrites(const std::string& text,
                                                           const std::string& fileName,
                                                           SimulatorState& state) {
    // Here state is both base and result: the parser works on a copy of it with the log's items
    // laid over, and assigns it back in finish. After an error the base is still what it was.
    Parser parser(fileName, true, state);
    if (!parser.feed(text)) {
        return {false, parser.error()};
    }
    return parser.finish(state);
}

GatewayStateFile::LoadResult GatewayStateFile::load(const std::string& path, SimulatorState& state) {
    // A FIFO or a device at the path is refused, never waited on or read without end. One byte
    // past the limit lets the parser tell a file too large, or a line too long before that.
    const SystemFile::Contents contents =
        SystemFile::readRegular(path, MaxFileSize + 1, SystemFile::Oversize::Cut);
    if (!contents.ok()) {
        const char* verb =
            contents.refusal == SystemFile::Contents::Refusal::CannotOpen ? "cannot open " : "cannot read ";
        return {false, verb + path + ": " + contents.cause()};
    }
    return parse(contents.bytes, std::filesystem::path(path).filename().string(), state);
}

// Resolves links by hand so that save can rename over the file itself instead of over the link. A
// name that does not exist is no symlink, so it ends the search and becomes the target; that also
// covers a link to a file not yet created.
bool GatewayStateFile::followLinks(const std::string& path, std::string& target, std::string& error) {
    namespace fs = std::filesystem;
    fs::path current = path;
    // As many links as the kernel itself follows before it gives up.
    for (int hops = 0; hops <= 40; ++hops) {
        std::error_code statusError;
        if (!fs::is_symlink(fs::symlink_status(current, statusError))) {
            target = current.string();
            return true;
        }
        std::error_code readError;
        const fs::path link = fs::read_symlink(current, readError);
        if (readError) {
            error = "cannot follow " + current.string() + ": " + readError.message();
            return false;
        }
        // A relative link counts from the folder that holds it: /a/state pointing to b/real gives
        // /a/b/real.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    error = "cannot follow " + path + ": " +
            std::make_error_code(std::errc::too_many_symbolic_link_levels).message();
    return false;
}

// Returns an empty string on success, else the message. The text goes to a temporary file beside
// the target, is synced and then renamed over it, so the old file stays whole until the new one is
// complete.
std::string GatewayStateFile::save(const std::string& path, const SimulatorState& state) {
    namespace fs = std::filesystem;
    std::string target;
    std::string linkError;
    if (!followLinks(path, target, linkError)) {
        return "cannot save " + path + ": " + linkError;
    }
    const std::string text = format(state);
    // Built from the resolved target, so both names lie in one folder and the rename does not
    // cross file systems.
    const std::string tempPath = target + ".tmp";
    // For use once the temporary file is ours, because it removes it.
    const auto failure = [&](int error) {
        SystemFile::removeFile(tempPath);
        return "cannot save " + path + ": " + SystemFile::errorText(error);
    };

    std::error_code statusError;
    const fs::file_status old = fs::status(target, statusError);
    const bool replacing = !statusError && fs::exists(old);
    // Renaming over a device, a FIFO or a folder would replace it with a plain file.
    if (replacing && !fs::is_regular_file(old)) {
        return "cannot save " + path + ": not a regular file";
    }
    // A temporary file left by a crash is ours; creating afresh gives a new file the default mode.
    SystemFile::removeFile(tempPath);
    SystemFile file = SystemFile::createNew(tempPath);
    if (!file.isOpen()) {
        // Nothing was created; whatever blocks the name is not ours to remove.
        return "cannot save " + path + ": " + SystemFile::errorText(file.error());
    }
    // The new file takes over the old one's owner and permission bits, so saving does not open up
    // a file its user had closed.
    const bool written =
        (!replacing || file.copyOwnerAndModeOf(target)) && file.writeAll(text) && file.sync();
    // Read before close, so that the cause of a failed write is the one reported. The chain above
    // stops at the first failure and sets the owner and mode before any content goes in.
    const int writeError = file.error();
    const bool closed = file.close();
    if (!written || !closed) {
        return failure(written ? file.error() : writeError);
    }
    int renameError = 0;
    if (!SystemFile::replace(tempPath, target, renameError)) {
        return failure(renameError);
    }
    // The rename is an entry in the folder, so the folder is synced as well for it to outlast a
    // power cut.
    SystemFile::syncFolder(fs::path(target).parent_path());
    return {};
}
