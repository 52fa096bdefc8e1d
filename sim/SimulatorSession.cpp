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
    const bool exists = std::filesystem::exists(status);
    if (exists) {
        const GatewayStateFile::LoadResult result = GatewayStateFile::load(target_, state);
        if (!result.ok) {
            unlock();
            return result.error;
        }
    }
    // The writes of a program that ended without its last save (killed, say) are kept; the
    // state file takes them in before the log starts afresh. Without its state file a log is
    // of a gateway removed for a factory-new one: it is dropped.
    const SimulatorState saved = state;
    if (exists) {
        error = GatewayWriteLog::fold(GatewayWriteLog::pathFor(target_), state);
    }
    if (error.empty() && (!exists || !(state == saved))) {
        error = GatewayStateFile::save(target_, state);
    }
    if (!error.empty()) {
        unlock();
        return error;
    }
    keepError_.clear();
    startWriteLog(state.gateway);
    // A session runs for hours: its report log keeps the newest entries only.
    SimInterface& device = kit_.addInterface(state);
    device.setLogLimit(LogLimit);
    device.setKeeper([this](const GatewayState& gateway) { return keep(gateway); });
    loaded_ = true;
    lastSaveFailed_ = false;
    return {};
}

void SimulatorSession::startWriteLog(const GatewayState& gateway) {
    // Without a write log the gateway still reads, but acknowledges no write that changes it.
    const std::string error = writeLog_.start(GatewayWriteLog::pathFor(target_), gateway);
    if (!error.empty() && keepError_.empty()) {
        keepError_ = error + " (writes are not acknowledged)";
    }
}

bool SimulatorSession::keep(const GatewayState& gateway) {
    if (!writeLog_.keep(gateway)) {
        if (keepError_.empty()) {
            keepError_ = writeLog_.error() + " (the write was not acknowledged)";
        }
        return false;
    }
    // A functions window open for long writes without a command ending: the log stays small.
    // Should the state file not take it, the log goes on growing and the next save tells.
    if (writeLog_.size() > WriteLogFoldSize) {
        const SimulatorState state = kit_.stateOf(0);
        if (GatewayStateFile::save(target_, state).empty()) {
            startWriteLog(state.gateway);
        }
    }
    return true;
}

std::string SimulatorSession::save() {
    if (!loaded_) {
        lastSaveFailed_ = true;
        return "no simulated gateway was loaded from " + path_;
    }
    const SimulatorState state = kit_.stateOf(0);
    std::string error = GatewayStateFile::save(target_, state);
    if (error.empty()) {
        startWriteLog(state.gateway);
        error.swap(keepError_);
    }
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
    } else if (const char* local = std::getenv("LOCALAPPDATA"); local && *local) {
        base = local;  // Windows
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = std::filesystem::temp_directory_path();
    }
    return (base / "tk570-konfigurator" / "simulated-gateway.txt").string();
}
