#include "sim/SimulatorSession.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "sim/GatewayStateFile.h"

SimulatorSession::~SimulatorSession() {
    unlock();
}

void SimulatorSession::unlock() {
    lock_.close();
}

std::string SimulatorSession::open(const std::string& path) {
    unlock();
    loaded_ = false;
    path_ = path;
    std::string error;
    if (!GatewayStateFile::followLinks(path, target_, error)) {
        return error;
    }
    std::error_code fsError;
    const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, fsError);
        if (fsError) {
            return "cannot create " + folder.string() + ": " + fsError.message();
        }
    }

    // The lock sits on a file of its own: the state file is replaced at every save. The lock
    // belongs to the open file, so the system drops it when the program ends in any way, and a
    // lock file left behind by a crash stops nobody.
    const std::string lockPath = target_ + ".lock";
    lock_ = SystemFile::openOrCreate(lockPath);
    if (!lock_.isOpen()) {
        return "cannot create " + lockPath + ": " + SystemFile::errorText(lock_.error());
    }
    if (const SystemFile::Lock taken = lock_.tryLock(); taken != SystemFile::Lock::Taken) {
        const int lockError = lock_.error();
        unlock();
        if (taken == SystemFile::Lock::HeldElsewhere) {
            return "the simulated gateway " + path + " is in use by another program";
        }
        return "cannot lock " + lockPath + ": " + SystemFile::errorText(lockError);
    }

    SimulatorState state;
    const std::filesystem::file_status status = std::filesystem::status(target_, fsError);
    if (fsError && fsError != std::errc::no_such_file_or_directory) {
        unlock();
        return "cannot open " + path + ": " + fsError.message();
    }
    if (std::filesystem::exists(status)) {
        const GatewayStateFile::LoadResult result = GatewayStateFile::load(target_, state);
        if (!result.ok) {
            unlock();
            return result.error;
        }
    } else {
        error = GatewayStateFile::save(target_, state);
        if (!error.empty()) {
            unlock();
            return error;
        }
    }
    // A session runs for hours: its report log keeps the newest entries only.
    kit_.addInterface(state).setLogLimit(LogLimit);
    loaded_ = true;
    lastSaveFailed_ = false;
    return {};
}

std::string SimulatorSession::save() {
    std::string error = loaded_ ? GatewayStateFile::save(target_, kit_.stateOf(0))
                                : "no simulated gateway was loaded from " + path_;
    lastSaveFailed_ = !error.empty();
    return error;
}

std::string SimulatorSession::saveAfterCommand() {
    const bool failedBefore = lastSaveFailed_;
    std::string error = save();
    return failedBefore ? std::string() : error;
}

std::string defaultSimulatorStatePath() {
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / "tk570-konfigurator" / "simulated-gateway.txt").string();
}
