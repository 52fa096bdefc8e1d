/*
 * Lists the measured flows as pairs of steps that work on one CaseRun. The first step brings the
 * run to its starting state and sets the flags the floor is worked out from; the second is the one
 * that is timed. It relies on what the first left behind, so the two must run in that order on the
 * same run.
 */
#include "bench/TransferCase.h"

#include <array>
#include <stdexcept>

#include "bench/BenchGateway.h"

const std::vector<TransferCase>& TransferCase::all() {
    static const std::vector<TransferCase> cases{
        {"connect-read", [](CaseRun& run) { run.connects = true; }, [](CaseRun& run) { run.connect(); }},
        // Right after the connect, with no write in between: the transfer only is measured.
        {"connect-one-key-name-transfer", [](CaseRun& run) { run.connect(); },
         [](CaseRun& run) {
             QString& name = run.session().model().channels[7].keyNames[2];
             // Padding to the old length keeps the amount of text the same: a 32-character name
             // becomes "Licht " and 26 times z. A name under 6 characters would grow, since
             // leftJustified does not cut.
             name = QStringLiteral("Licht ").leftJustified(static_cast<int>(name.size()), u'z');  // as long
             run.transfer();
         }},
        {"connect-one-key-code-transfer", [](CaseRun& run) { run.connect(); },
         [](CaseRun& run) {
             run.session().model().channels[7].keyCodes[2] = 2 * 2;  // key C on the third function
             run.transfer();
         }},
        {"nothing-changed", [](CaseRun& run) { run.connectWritten(); }, [](CaseRun& run) { run.transfer(); }},
        {"full-write",
         [](CaseRun& run) {
             run.connectWritten();
             BenchGateway::renameAll(run.session());
         },
         [](CaseRun& run) { run.transfer(); }},
        {"factory-reset", [](CaseRun& run) { run.connect(); }, [](CaseRun& run) { run.factoryReset(); }},
        {"functions-write",
         [](CaseRun& run) {
             run.connect();
             // Keeps the two mode changes and their waits out of the floor, although this flow
             // writes data.
             run.changesModes = false;
             run.functions =
                 std::make_unique<FunctionsWindowModel>(run.session(), QString(), std::array<int, 8>{});
             // The edits are made here, outside the timing; the run owns the window model so that
             // the operation can still reach it.
             run.functions->open();
             for (int row = 0; row < 8; ++row) {
                 DaliFunction edited = run.functions->table()[static_cast<std::size_t>(row)];
                 edited.name = QStringLiteral("Funktion %1").arg(row + 1);
                 run.functions->applyEdit(row, edited);
             }
         },
         [](CaseRun& run) {
             // A failed write must not pass for a fast one, so it throws instead of giving a
             // figure.
             if (!run.functions->writeFunctionTable().ok()) {
                 throw std::runtime_error("the function table was not written");
             }
         }},
    };
    return cases;
}
