#include "dali/FunctionsCommand.h"

#include "dali/FunctionChanges.h"
#include "dali/FunctionsWindowModel.h"

void FunctionsCommand::ShowFunctionsWindow() {
    s_.SetTransceiverMode(Transceiver::Receive);
    FunctionsWindowModel window(s_, settingsFolder_, UsageCounts(s_.channels, s_.listRows));
    if (s_.user.runFunctionsWindow(window)) {
        const bool notice = ApplyFunctionTable(s_.channels, s_.listRows, s_.functions, s_.savedFunctions,
                                               window.table(), window.defaultsRestored(), s_.text(128));
        s_.user.showFunctionList(s_.functions);
        s_.ClearKeyPanel();
        s_.savedFunctions = s_.functions;
        if (notice) {
            s_.user.showFunctionsNotice();
            s_.RefreshChannelList(false);
        }
        s_.user.enableKeyPanel(false);
    }
    s_.SetTransceiverMode(Transceiver::Resting);
}
