#include "dali/FunctionsCommand.h"

#include "dali/FunctionChanges.h"
#include "dali/FunctionsWindowModel.h"

void FunctionsCommand::showFunctionsWindow() {
    s_.setTransceiverMode(Transceiver::Receive);
    FunctionsWindowModel window(s_, settingsFolder_, usageCounts(s_.channels, s_.listRows));
    if (s_.user.runFunctionsWindow(window)) {
        const bool notice = applyFunctionTable(s_.channels, s_.listRows, s_.functions, s_.savedFunctions,
                                               window.table(), window.defaultsRestored(), s_.text(128));
        s_.user.showFunctionList(s_.functions);
        s_.clearKeyPanel();
        s_.savedFunctions = s_.functions;
        if (notice) {
            s_.user.showFunctionsNotice();
            s_.refreshChannelList(false);
        }
        s_.user.enableKeyPanel(false);
    }
    s_.setTransceiverMode(Transceiver::Resting);
}
