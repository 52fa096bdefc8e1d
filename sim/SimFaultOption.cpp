/*
 * Turns fault texts into countdowns of SimFaults. parseAll runs each text through parse and admits
 * a kind once; arm then writes an accepted option's position into the switch for its kind. The
 * Kinds table serves both directions, name to kind in parse and kind to name in nameOf.
 */
#include "sim/SimFaultOption.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

constexpr std::array<std::pair<std::string_view, SimFaultOption::Kind>, 4> Kinds{{
    {"unplug", SimFaultOption::Kind::Unplug},
    {"nack", SimFaultOption::Kind::Nack},
    {"invert", SimFaultOption::Kind::Invert},
    {"silent", SimFaultOption::Kind::Silent},
}};

}  // namespace

std::optional<SimFaultOption> SimFaultOption::parse(std::string_view text) {
    const std::size_t at = text.find('@');
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // The first '@' splits the text, so "nack@3@4" leaves "3@4" as the count, which the digit
    // check refuses.
    const std::string_view name = text.substr(0, at);
    const std::string_view count = text.substr(at + 1);
    SimFaultOption option;
    bool known = false;
    for (const auto& [kindName, kind] : Kinds) {
        if (name == kindName) {
            option.kind = kind;
            known = true;
        }
    }
    // Digits only: from_chars alone would take a sign, and stop quietly at "3x".
    if (!known || count.empty() || count.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto parsed = std::from_chars(count.data(), count.data() + count.size(), option.position);
    // A number too large for an int comes back as an error code. "nack@0" converts without one and
    // needs the lower bound, as a countdown of 0 means switched off.
    if (parsed.ec != std::errc() || option.position < 1) {
        return std::nullopt;
    }
    return option;
}

std::optional<SimFaultOption::Refusal> SimFaultOption::parseAll(const std::vector<std::string>& given,
                                                                std::vector<SimFaultOption>& faults) {
    // After a refusal the list still holds the options accepted before the wrong one.
    faults.clear();
    for (const std::string& text : given) {
        const std::optional<SimFaultOption> fault = parse(text);
        if (!fault) {
            return Refusal{text, false};
        }
        for (const SimFaultOption& earlier : faults) {
            // Positions don't matter here: "nack@3" then "nack@5" is refused as "nack" with twice
            // set, because both would write the same countdown.
            if (earlier.kind == fault->kind) {
                return Refusal{std::string(nameOf(fault->kind)), true};
            }
        }
        faults.push_back(*fault);
    }
    return std::nullopt;
}

std::string_view SimFaultOption::nameOf(Kind kind) {
    for (const auto& [kindName, each] : Kinds) {
        if (each == kind) {
            return kindName;
        }
    }
    return {};
}

// Touches only its own kind's switch, so options of different kinds can be armed on one SimFaults.
void SimFaultOption::arm(SimFaults& faults) const {
    switch (kind) {
        case Kind::Unplug:
            faults.unplugBeforeReport = position;
            break;
        case Kind::Nack:
            faults.nackTransaction = position;
            break;
        case Kind::Invert:
            faults.invertedByte = position;
            break;
        case Kind::Silent:
            faults.silentReport = position;
            break;
    }
}
