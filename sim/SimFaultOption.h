#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/SimFaults.h"

// A fault of the simulated gateway as the programs take it from their command line, KIND@N
// (`--simulate-fault=nack@3`), counted from the start: from when the program opened the
// simulated gateway, 1 the first.
struct SimFaultOption {
    enum class Kind {
        Unplug,  // the interface is pulled just before request report N
        Nack,    // I2C transaction N is not acknowledged
        Invert,  // data byte N on the bus, written or read, arrives inverted but acknowledged
        Silent,  // request report N gets no answer
    };
    Kind kind = Kind::Nack;
    int position = 0;

    // What is wrong with the given faults: the text not of the form KIND@N, or (twice) the kind
    // given a second time, which would undo the first.
    struct Refusal {
        std::string given;
        bool twice = false;
    };

    // KIND@N with N a whole number from 1; nothing for any other text.
    static std::optional<SimFaultOption> parse(std::string_view text);
    // Parses each of the given texts into `faults`; the first wrong one is refused.
    static std::optional<Refusal> parseAll(const std::vector<std::string>& given,
                                           std::vector<SimFaultOption>& faults);
    static std::string_view nameOf(Kind kind);
    // Sets the fault's switch; counted from now on.
    void arm(SimFaults& faults) const;
};
