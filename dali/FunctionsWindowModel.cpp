#include "dali/FunctionsWindowModel.h"

#include <QFile>

#include "dali/FunctionFile.h"
#include "device/I2cResult.h"
#include "gateway/VerifiedWrite.h"
#include "gateway/WriteJournal.h"
#include "model/FunctionNamesBlock.h"
#include "model/NameCheck.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

namespace {

// Marks a transfer as running for its whole length.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};

}  // namespace

FunctionsWindowModel::FunctionsWindowModel(GatewaySession& session, QString startFolder,
                                           const std::array<int, 8>& usage)
    : s_(session), startFolder_(std::move(startFolder)), usage_(usage) {}

void FunctionsWindowModel::open() {
    for (DaliFunction& entry : table_) {
        entry = {QStringLiteral("-1"), 0x03, 0x7E, KeyKind::NotAssigned};
    }
    readFunctionTable();
}

std::vector<FunctionsWindowModel::Row> FunctionsWindowModel::rows() const {
    std::vector<Row> rows;
    if (!listed_) {
        return rows;
    }
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const QString name = isUnassignedName(table_[i].name) ? s_.text(128) : table_[i].name;
        rows.push_back({QString::number(i + 1), name, QStringLiteral("%1x").arg(usage_[i])});
    }
    return rows;
}

void FunctionsWindowModel::readFunctionTable() {
    BusyScope busy(busy_);
    s_.user.openProgress({135, 133, s_.text(135), s_.text(133), 32});
    BridgeBlock block{};
    if (s_.bridge.readBridgeBlock(s_.activeHandle, block) != I2cResult::Success) {
        hasTable_ = false;
        s_.user.closeProgress();
        s_.message({107}, 109, Icon::Error);
        return;
    }
    parseBridgeBlock(block, table_);
    PortProgress progress(s_.user);
    QString text;
    if (s_.readEepromRange(0x1C, &progress, 1024, text) != I2cResult::Success) {
        hasTable_ = false;
        s_.user.closeProgress();
        s_.message({107}, 109, Icon::Error);
        return;
    }
    const QString names = functionNamesBeforeEnd(text);
    if (names.isEmpty()) {
        s_.user.closeProgress();
        busy_ = false;
        askForFunctionData();
        return;
    }
    const std::array<QString, 8> pieces = splitFunctionNames(names);
    hasTable_ = true;
    clearRows();
    for (std::size_t i = 0; i < table_.size(); ++i) {
        if (isUnassignedName(pieces[i])) {
            table_[i].name = s_.text(128);
            table_[i].keyKind = KeyKind::NotAssigned;
        } else {
            table_[i].name = pieces[i];
        }
    }
    fillRows();
    s_.user.closeProgress();
}

int FunctionsWindowModel::writeFunctionTable() {
    BusyScope busy(busy_);
    std::vector<WriteStep> steps = VerifiedWrite::eepromSteps(0x1C00, buildFunctionNamesText(table_));
    steps.push_back(VerifiedWrite::bridgeStep(buildBridgeBlock(table_)));
    if (s_.link.transferClassOf(s_.activeHandle) == TransferClass::None) {
        return I2cResult::NotTransferred;
    }
    // Kept until done, so that a write cut short can be completed at the next connect.
    const WriteJournal journal(s_.journalFolder);
    const QString serial = s_.interfaceSerial();
    journal.begin(serial, steps);
    s_.user.openProgress({135, 134, s_.text(135), s_.text(134), 100});
    PortProgress progress(s_.user);
    int result = I2cResult::Success;
    for (std::size_t i = 0; i < steps.size() && result == I2cResult::Success; ++i) {
        result = VerifiedWrite(s_).step(steps[i], &progress);
    }
    s_.user.closeProgress();
    if (result == I2cResult::Success) {
        journal.finish(serial);
        modified_ = false;
        hasTable_ = true;
    }
    return result;
}

void FunctionsWindowModel::askForFunctionData() {
    if (s_.message({175}, 113, Icon::Question, Buttons::YesNo) == UserAnswer::Yes) {
        if (importFunctionFile() == Imported) {
            return;
        }
        s_.message({186}, 113, Icon::Information);
    }
    loadDefaultFunctions(table_, s_.language.id);
    hasTable_ = true;
    fillRows();
    modified_ = true;
}

void FunctionsWindowModel::writeCommand() {
    // After a failed read the window holds placeholders, not a table anybody chose.
    if (!hasTable_) {
        s_.message({107}, 109, Icon::Error);
        return;
    }
    if (s_.message({124}, 125, Icon::Question, Buttons::YesNo) != UserAnswer::Yes) {
        return;
    }
    const bool written = writeFunctionTable() == I2cResult::Success;
    s_.message({written ? 129 : 106}, written ? 113 : 109, Icon::Information);
}

void FunctionsWindowModel::readCommand() {
    if (modified_ && s_.message({176}, 125, Icon::Question, Buttons::YesNo) != UserAnswer::Yes) {
        return;
    }
    modified_ = false;
    clearRows();
    readFunctionTable();
}

bool FunctionsWindowModel::writeOrTell() {
    if (writeFunctionTable() == I2cResult::Success) {
        return true;
    }
    s_.message({106}, 109, Icon::Error);
    return false;
}

// The success notice and the defaults-restored flag only follow writes that succeeded.
void FunctionsWindowModel::factoryDefaultsCommand() {
    if (s_.message({190}, 125, Icon::Question, Buttons::OkCancel) != UserAnswer::Ok) {
        return;
    }
    loadDefaultFunctions(table_, s_.language.id);
    hasTable_ = true;
    modified_ = true;
    const bool written =
        s_.bridge.writeBridgeBlock(s_.activeHandle, buildBridgeBlock(table_)) == I2cResult::Success &&
        writeFunctionTable() == I2cResult::Success;
    clearRows();
    fillRows();
    if (!written) {
        s_.message({106}, 109, Icon::Error);
        return;
    }
    s_.message({194}, 113, Icon::Information);
    defaultsRestored_ = true;
}

FunctionsWindowModel::CloseResult FunctionsWindowModel::closeCommand() {
    // Without a table read or chosen, the main window keeps its own.
    if (!modified_) {
        return hasTable_ ? CloseResult::Ok : CloseResult::Cancel;
    }
    switch (s_.message({192}, 125, Icon::Question, Buttons::YesNoCancel)) {
        case UserAnswer::Yes:
            return writeOrTell() ? CloseResult::Ok : CloseResult::StayOpen;
        case UserAnswer::No:
            return CloseResult::Cancel;
        default:
            return CloseResult::StayOpen;
    }
}

int FunctionsWindowModel::importFunctionFile() {
    const std::optional<QString> path = s_.user.chooseFunctionFile(false, startFolder_);
    if (!path) {
        return ImportCancelled;
    }
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        s_.message({105}, 109, Icon::Error);
        return ImportFailed;
    }
    const FunctionFileImport imported = parseFunctionFile(file.read(2046), table_, s_.text(128));
    if (!imported.storable) {
        s_.message({NameNotStorableText}, 109, Icon::Error);
        return ImportFailed;
    }
    table_ = imported.table;
    hasTable_ = true;
    clearRows();
    fillRows();
    modified_ = true;
    return Imported;
}

void FunctionsWindowModel::exportFunctionFile() {
    const std::optional<QString> path = s_.user.chooseFunctionFile(true, startFolder_);
    if (!path) {
        return;
    }
    QFile file(*path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(formatFunctionFile(table_)) < 0) {
        s_.message({105}, 109, Icon::Error);
    }
}

void FunctionsWindowModel::applyEdit(int row, const DaliFunction& edited) {
    if (row < 0 || row >= static_cast<int>(table_.size())) {
        return;
    }
    DaliFunction& entry = table_[static_cast<std::size_t>(row)];
    if (!(entry == edited)) {
        modified_ = true;
    }
    entry = edited;
    fillRows();
}
