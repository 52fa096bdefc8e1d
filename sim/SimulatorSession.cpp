#include "sim/SimulatorSession.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "sim/GatewayStateFile.h"

std::string SimulatorSession::open(const std::string& path) {
    path_ = path;
    SimulatorState state;
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        const GatewayStateFile::LoadResult result = GatewayStateFile::load(path, state);
        if (!result.ok) {
            return result.error;
        }
    } else {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) {
            std::filesystem::create_directories(folder, error);
            if (error) {
                return "cannot create " + folder.string() + ": " + error.message();
            }
        }
        const std::string saved = GatewayStateFile::save(path, state);
        if (!saved.empty()) {
            return saved;
        }
    }
    kit_.addInterface(state);
    loaded_ = true;
    return {};
}

std::string SimulatorSession::save() {
    if (!loaded_) {
        return "no simulated gateway was loaded from " + path_;
    }
    return GatewayStateFile::save(path_, kit_.stateOf(0));
}

std::string DefaultSimulatorStatePath() {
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
