#include "gateway/CommandRunner.h"

bool CommandRunner::run(const std::function<void()>& command) {
    if (busy_) {
        return false;
    }
    busy_ = true;
    emit busyChanged(true);
    // The state is given back also when the command throws (a failed allocation, say).
    struct Ending {
        CommandRunner& runner;
        ~Ending() {
            runner.busy_ = false;
            emit runner.busyChanged(false);
        }
    } ending{*this};
    command();
    return true;
}
