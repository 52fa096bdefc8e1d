#pragma once

#include <vector>

#include "gateway/SessionParts.h"
#include "gateway/WriteStep.h"

// Finds what a write that did not read back may have left elsewhere. The bus has no checksum: a
// byte of the request can arrive inverted and still be acknowledged, so an EEPROM piece whose
// address byte was hit lands at another address, and key bytes whose channel select was hit
// land in another channel. Each place such a write can reach is read, and where it no longer
// holds what the program knows it held, a step that puts those bytes back is given.
class StrayWrites : private SessionParts {
public:
    // A place the chip writes to: a run of bytes inside one page.
    struct Run {
        int address = 0;
        int length = 0;
        int offset = 0;  // where in the piece the run's first byte comes from
    };

    explicit StrayWrites(GatewaySession& session) : SessionParts(session) {}

    // Where a piece written to the address lands when its high or its low address byte arrives
    // inverted: the chip ignores the bits above its size and wraps a write inside its page.
    static std::vector<Run> misdirectedRuns(int address, int length);
    // The steps that restore the known bytes of every place the piece may have gone to instead.
    std::vector<WriteStep> eepromRepairs(const WriteStep& piece);
    // The steps that restore the key bytes of every other channel whose bytes are known.
    std::vector<WriteStep> keyBytesRepairs(int channelIndex);
};
