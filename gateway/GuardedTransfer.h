#pragma once

#include <cstdint>
#include <vector>

#include "gateway/SessionParts.h"
#include "gateway/WriteJournal.h"
#include "gateway/WriteStep.h"

// What every transfer checks before its first write and does after its last: each EEPROM piece
// must lie inside the names block it belongs to, and the writes are kept in the journal with
// what identifies the gateway, so that a transfer cut short can be completed on this gateway
// and on no other. A transfer that fails either check does not start.
class GuardedTransfer : private SessionParts {
public:
    explicit GuardedTransfer(GatewaySession& session) : SessionParts(session) {}

    // Whether every EEPROM piece of the planned steps lies inside its names block; the user is
    // told and the log written when not. Checked on the whole plan, before anything is left out.
    bool fits(const std::vector<WriteStep>& planned);
    // The bus has no checksum, and a transfer writes what the window shows, which was read: a
    // misread byte would be written back over the gateway's own. Before the first write every
    // place about to change is read once more and must hold what the program believes it holds
    // (a second read may mend a misread of the first). False, the user told and nothing
    // written, when a place reads otherwise.
    bool confirmsWhatWasRead(const std::vector<WriteStep>& steps);
    // Keeps the steps about to be written in the journal, with the channels the list shows
    // occupied; false (the user told) when that fails.
    bool begin(const std::vector<WriteStep>& steps);
    // The same with the occupied channels given: an erase step records them as what it found.
    bool begin(const std::vector<WriteStep>& steps, std::uint32_t occupied);
    // Every step was written and read back: the journal goes.
    void finish();

    // How the connected gateway stands to an unfinished transfer through its interface.
    enum class Match {
        Unfinished,  // its gateway: each target holds what it held before or what was meant
        Done,        // its gateway, and every target holds what was meant already
        Other,       // another gateway: other channels learned, or a target holds other bytes
        Unreadable,  // the gateway could not be read to tell
    };
    // Reads the occupied channels and every target of the transfer to tell. Each place must hold
    // what it held before the transfer, or what one of its writes left there; an erase must have
    // left only channels that were occupied before it. What is read is taken as known.
    Match match(const JournaledTransfer& transfer);
    // Writes, in their order, the steps of an unfinished transfer whose places do not hold what
    // the whole transfer leaves there already (as far as match() read them); stops at the first
    // step that fails and gives its result.
    DeviceResult complete(const JournaledTransfer& transfer, Progress& progress);

private:
    // Reads the steps [first, end) as they stand (a run of EEPROM pieces at once).
    DeviceResult readPlaces(const std::vector<WriteStep>& steps, std::size_t first, std::size_t end,
                            QByteArray& held);
};
