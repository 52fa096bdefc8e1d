#include "sim/GatewayWriteLog.h"

#include <filesystem>
#include <vector>

#include "sim/GatewayStateFile.h"

std::string GatewayWriteLog::fold(const std::string& path, SimulatorState& state) {
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing))) {
        return {};
    }
    SystemFile file = SystemFile::openWithoutWaiting(path);
    if (!file.isOpen()) {
        return "cannot open " + path + ": " + SystemFile::errorText(file.error());
    }
    if (!file.isRegularFile()) {
        return "cannot read " + path + ": not a regular file";
    }
    // One byte beyond the limit is enough for the parser to refuse the file by its size.
    std::string text;
    std::vector<char> buffer(64 * 1024);
    while (text.size() <= GatewayStateFile::MaxFileSize) {
        const long count = file.read(buffer.data(), buffer.size());
        if (count < 0) {
            return "cannot read " + path + ": " + SystemFile::errorText(file.error());
        }
        if (count == 0) {
            break;
        }
        text.append(buffer.data(), static_cast<std::size_t>(count));
    }
    const GatewayStateFile::LoadResult result =
        GatewayStateFile::parseWrites(text, std::filesystem::path(path).filename().string(), state);
    return result.ok ? std::string() : result.error;
}

std::string GatewayWriteLog::start(const std::string& path, const GatewayState& kept) {
    path_ = path;
    file_.close();
    kept_ = kept;  // also without a log: a write that changes nothing needs none
    size_ = 0;
    // Removed first: the new log must not begin with the end of a line cut short in the old one.
    SystemFile::removeFile(path);
    file_ = SystemFile::openForAppending(path);
    const std::string header = GatewayStateFile::writesHeader();
    if (file_.isOpen() && !file_.isRegularFile()) {
        file_.close();
        error_ = "cannot write " + path + ": not a regular file";
        return error_;
    }
    if (!file_.isOpen() || !file_.writeAll(header) || !file_.sync()) {
        error_ = "cannot write " + path + ": " + SystemFile::errorText(file_.error());
        file_.close();
        return error_;
    }
    SystemFile::syncFolder(std::filesystem::path(path).parent_path());
    size_ = header.size();
    error_.clear();
    return {};
}

bool GatewayWriteLog::keep(const GatewayState& now) {
    if (now == kept_) {
        return true;
    }
    if (!file_.isOpen()) {
        if (error_.empty()) {
            error_ = "cannot write " + path_ + ": not open";
        }
        return false;
    }
    const std::string lines = GatewayStateFile::formatWrites(kept_, now);
    if (!file_.writeAll(lines) || !file_.sync()) {
        error_ = "cannot write " + path_ + ": " + SystemFile::errorText(file_.error());
        file_.close();  // a line cut short stays the last one, which the fold leaves out
        return false;
    }
    kept_ = now;
    size_ += lines.size();
    return true;
}
