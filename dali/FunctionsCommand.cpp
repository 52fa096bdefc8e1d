/*
 * Runs the functions window on a model made for this one call and, when the window is accepted,
 * carries its table over to the model and the key panel. The transceiver is set to Receive before
 * and to Resting afterwards, whatever the window's outcome.
 */
#include "dali/FunctionsCommand.h"

#include "dali/FunctionChanges.h"
#include "dali/FunctionsWindowModel.h"

void FunctionsCommand::showFunctionsWindow() {
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    FunctionsWindowModel window(s_, settingsFolder_, usageCounts(model_.channels, model_.rows()));
    if (user_.runFunctionsWindow(window)) {
        // Takes savedFunctions as they were before the window, so it has to run before they are
        // overwritten below.
        const bool notice = applyFunctionTable(
            model_.channels, model_.rows(), model_.functions, model_.savedFunctions, window.table(),
            window.defaultsRestored(), messages_.text(TextId::FunctionNotAssigned));
        user_.showFunctionList(model_.functions);
        s_.clearKeyPanel();
        model_.savedFunctions = model_.functions;
        model_.functionTable = model_.savedFunctionTable = window.table();
        if (notice) {
            user_.showFunctionsNotice();
            ignoreResult(s_.refreshChannelList(false), "the list read shows its failure");
        }
        user_.enableKeyPanel(false);
    }
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
}
