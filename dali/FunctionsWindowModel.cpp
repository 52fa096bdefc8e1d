/*
 * Keeps the window's copy of the function table and moves it between the gateway, function files
 * and the editor. A read joins the codes of the bridge block with the names from the EEPROM; a
 * write builds steps for both and sends those the session's image does not hold already. hasTable_
 * tells a real table from placeholders, modified_ decides whether closing or reading asks first,
 * and listed_ whether rows() gives anything. A table write that fails midway leaves its table in
 * the session, where open() finds it. Call open() first, since it fills in the placeholders.
 */
#include "dali/FunctionsWindowModel.h"

#include <QDir>

#include "dali/FunctionFile.h"
#include "device/DaliBridge.h"
#include "device/EepromMap.h"
#include "device/ProgressSection.h"
#include "files/AtomicFile.h"
#include "files/FileReader.h"
#include "gateway/GuardedTransfer.h"
#include "gateway/VerifiedWrite.h"
#include "model/FunctionNamesBlock.h"
#include "model/NameCheck.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

namespace {

// Marks a transfer as running for its whole length.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
    // Clears the flag rather than restoring its earlier value, so two scopes on one flag must not
    // be nested: the inner one would end the busy state of the outer.
    ~BusyScope() { busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& busy_;
};

}  // namespace

FunctionsWindowModel::FunctionsWindowModel(GatewaySession& session, QString startFolder,
                                           const std::array<int, 8>& usage)
    : SessionParts(session), startFolder_(std::move(startFolder)), usage_(usage) {}

void FunctionsWindowModel::open() {
    // Placeholders, so that the entries have defined codes if the read below fails; hasTable_
    // stays false for them.
    for (DaliFunction& entry : table_) {
        entry = {QStringLiteral("-1"), DaliCode::UnassignedValue, DaliCode::UnassignedAddress,
                 KeyKind::NotAssigned};
    }
    if (const std::optional<DaliFunctionTable> unfinished = s_.unfinishedFunctionTable()) {
        table_ = *unfinished;  // a write of this window was cut short: the table it meant to write
        hasTable_ = true;
        modified_ = true;
        fillRows();
        return;
    }
    readFunctionTable();
}

std::vector<FunctionsWindowModel::Row> FunctionsWindowModel::rows() const {
    std::vector<Row> rows;
    // An empty list stands for "nothing to show", as after a read that failed.
    if (!listed_) {
        return rows;
    }
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const QString name =
            isUnassignedName(table_[i].name) ? messages_.text(TextId::FunctionNotAssigned) : table_[i].name;
        rows.push_back({QString::number(i + 1), name, QStringLiteral("%1x").arg(usage_[i])});
    }
    return rows;
}

// Reads codes first, then names, and lists the rows only when both are there. A failure of either
// read clears hasTable_, which makes writeCommand() refuse. A gateway without names is no failure:
// the user is asked where the table should come from.
void FunctionsWindowModel::readFunctionTable() {
    BusyScope busy(busy_);
    Progress& progress = s_.progressWindow(TextId::Loading);
    // The bridge block, then the function names block by block.
    const int blocks = link_.eeprom().rangeBlockCount(EepromMap::FunctionNames.size());
    progress.begin(1 + blocks);
    BridgeBlock block{};
    if (const DeviceResult read = link_.bridge().readBridgeBlock(block); !read.ok()) {
        hasTable_ = false;
        progress.end();
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        return;
    }
    // The image learns what the gateway holds, which lets a later write leave out an unchanged
    // bridge block.
    s_.image().take(VerifiedWrite::bridgeStep(block));
    parseBridgeBlock(block, table_);
    QString text;
    progress.set(1);
    ProgressSection namesBlock(progress, 1);
    if (const DeviceResult read = s_.readNamesBlock(EepromMap::FunctionNames, &namesBlock, text);
        !read.ok()) {
        hasTable_ = false;
        progress.end();
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        return;
    }
    const QString names = functionNamesBeforeEnd(text);
    if (names.isEmpty()) {
        progress.end();
        // Cleared by hand, because the scope would otherwise keep the window busy during the
        // question and the file import that can follow it.
        busy_ = false;
        askForFunctionData();
        return;
    }
    const std::array<QString, 8> pieces = splitFunctionNames(names);
    hasTable_ = true;
    clearRows();
    for (std::size_t i = 0; i < table_.size(); ++i) {
        // This has to come after parseBridgeBlock(), which derived a key kind from the codes
        // alone: 0x03 and 0x7E give 0 there, and the name turns it into NotAssigned.
        if (isUnassignedName(pieces[i])) {
            table_[i].name = messages_.text(TextId::FunctionNotAssigned);
            table_[i].keyKind = KeyKind::NotAssigned;
        } else {
            table_[i].name = pieces[i];
        }
    }
    fillRows();
    progress.end();
}

// Sends the table as verified steps and stops at the first one that fails. NotStarted means that
// nothing was sent and the user has been told why, so callers show no message of their own for it.
// modified_ is cleared on success alone.
DeviceResult FunctionsWindowModel::writeFunctionTable() {
    BusyScope busy(busy_);
    std::vector<WriteStep> steps =
        VerifiedWrite::eepromSteps(EepromMap::FunctionNames.start, buildFunctionNamesText(table_));
    steps.push_back(VerifiedWrite::bridgeStep(buildBridgeBlock(table_)));
    if (link_.i2c().transferClassOf() == TransferClass::None) {
        return link_.i2c().notTransferred(Eeprom::Address, DeviceStep::WriteBytes,
                                          EepromMap::FunctionNames.start);
    }
    GuardedTransfer guard(s_);
    // Checked with the full list of steps, before the unchanged ones are taken out.
    if (!guard.fits(steps)) {
        return I2cResult::NotStarted;
    }
    steps = s_.image().changedSteps(steps);  // what the gateway holds already is not sent again
    stepsWritten_ = steps.size();
    // Nothing differs from the gateway: this counts as a success, and stepsWritten_ of 0 lets
    // writeCommand() say that there was nothing to transfer.
    if (steps.empty()) {
        modified_ = false;
        hasTable_ = true;
        s_.setUnfinishedFunctionTable(std::nullopt);
        return I2cResult::Success;
    }
    // Kept until done, so that a write cut short can be completed at the next connect.
    s_.keepSnapshot();
    // The order matters: begin() is not reached when the check of what was read fails.
    if (!guard.confirmsWhatWasRead(steps) || !guard.begin(steps)) {
        return I2cResult::NotStarted;
    }
    Progress& progress = s_.progressWindow(TextId::Writing);
    progress.begin(static_cast<int>(steps.size()));
    DeviceResult result = I2cResult::Success;
    // Moves on by whole runs, not single steps. If a run starts at step 0 and runEnd() gives 3,
    // steps 0 to 2 go out together, the callback moves the progress within them, and the loop goes
    // on at step 3.
    for (std::size_t i = 0; i < steps.size() && result.ok();) {
        std::size_t next = i + 1;
        if (steps[i].kind == WriteStep::Kind::EepromPiece) {
            next = VerifiedWrite::runEnd(steps, i);  // read back at once where that is shorter
            result = VerifiedWrite(s_).eepromRun(
                std::span(steps).subspan(i, next - i), 0,
                [&progress, i](std::size_t written) { progress.set(static_cast<int>(i + written)); });
        } else {
            result = VerifiedWrite(s_).step(steps[i]);
        }
        progress.set(static_cast<int>(next));
        i = next;
    }
    progress.end();
    if (result.ok()) {
        guard.finish();
        modified_ = false;
        hasTable_ = true;
        s_.setUnfinishedFunctionTable(std::nullopt);
    } else {
        // The gateway holds part of this table now: the window, opened again, shows it, not the
        // mix it would read, so that its next write completes this one.
        s_.setUnfinishedFunctionTable(table_);
    }
    return result;
}

// Ends with a table in either case: the imported one, or the defaults when the user says no or the
// import does not succeed. The table counts as modified, as the gateway does not hold it yet.
void FunctionsWindowModel::askForFunctionData() {
    if (messages_.show({TextId::NoFunctionData}, TextId::NoteCaption, Icon::Question, Buttons::YesNo) ==
        UserAnswer::Yes) {
        if (importFunctionFile() == Imported) {
            return;
        }
        messages_.show({TextId::ImportCancelled}, TextId::NoteCaption, Icon::Information);
    }
    loadDefaultFunctions(table_, s_.texts().language().id);
    hasTable_ = true;
    fillRows();
    modified_ = true;
}

void FunctionsWindowModel::writeCommand() {
    // After a failed read the window holds placeholders, not a table anybody chose.
    if (!hasTable_) {
        messages_.show({TextId::ReadError}, TextId::ErrorCaption, Icon::Error);
        return;
    }
    if (messages_.show({TextId::TransferQuestion}, TextId::ContinueCaption, Icon::Question, Buttons::YesNo) !=
        UserAnswer::Yes) {
        return;
    }
    const DeviceResult result = writeFunctionTable();
    // Has to be tested before ok(), or a write that was not started would be reported a second
    // time as a write error.
    if (result == I2cResult::NotStarted) {
        return;  // told why already
    }
    if (!result.ok()) {
        messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Information, result);
        return;
    }
    messages_.show({stepsWritten_ == 0 ? TextId::NothingToTransfer : TextId::DataSaved}, TextId::NoteCaption,
                   Icon::Information);
}

void FunctionsWindowModel::readCommand() {
    if (modified_ && messages_.show({TextId::UnsavedChangesContinue}, TextId::ContinueCaption, Icon::Question,
                                    Buttons::YesNo) != UserAnswer::Yes) {
        return;
    }
    // Cleared before the read, so that closing after a failed read does not ask about edits that
    // are gone.
    modified_ = false;
    s_.setUnfinishedFunctionTable(std::nullopt);  // the user wants to see what the gateway holds
    clearRows();
    readFunctionTable();
}

// Differs from writeCommand() in asking no question and staying silent on success, which suits
// closing the window.
bool FunctionsWindowModel::writeOrTell() {
    const DeviceResult result = writeFunctionTable();
    if (result.ok()) {
        return true;
    }
    if (result != I2cResult::NotStarted) {
        messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Error, result);
    }
    return false;
}

// The success notice and the defaults-restored flag only follow writes that succeeded.
void FunctionsWindowModel::factoryDefaultsCommand() {
    if (messages_.show({TextId::ResetFunctionsQuestion}, TextId::ContinueCaption, Icon::Question,
                       Buttons::OkCancel) != UserAnswer::Ok) {
        return;
    }
    loadDefaultFunctions(table_, s_.texts().language().id);
    hasTable_ = true;
    modified_ = true;
    s_.image().forgetBridgeBlock();  // written without a read-back here; the table's write checks it
    DeviceResult written = link_.bridge().writeBridgeBlock(buildBridgeBlock(table_));
    if (written.ok()) {
        written = writeFunctionTable();
    }
    // The rows show the defaults even if the write failed; modified_ is then still true, so
    // closing the window offers the transfer again.
    clearRows();
    fillRows();
    if (written == I2cResult::NotStarted) {
        return;  // told why already
    }
    if (!written.ok()) {
        messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Error, written);
        return;
    }
    messages_.show({TextId::FactorySettingsRestored}, TextId::NoteCaption, Icon::Information);
    defaultsRestored_ = true;
}

// Ok hands the table to the main window, Cancel leaves the main window's table as it is. After Yes
// the window closes only if the write succeeded; any answer other than Yes or No keeps it open.
FunctionsWindowModel::CloseResult FunctionsWindowModel::closeCommand() {
    // Without a table read or chosen, the main window keeps its own.
    if (!modified_) {
        return hasTable_ ? CloseResult::Ok : CloseResult::Cancel;
    }
    switch (messages_.show({TextId::TransferFunctionsBeforeLeaving}, TextId::ContinueCaption, Icon::Question,
                           Buttons::YesNoCancel)) {
        case UserAnswer::Yes:
            return writeOrTell() ? CloseResult::Ok : CloseResult::StayOpen;
        case UserAnswer::No:
            return CloseResult::Cancel;
        default:
            return CloseResult::StayOpen;
    }
}

// Replaces the table only once the whole file has been read and its names accepted; on a cancelled
// or failed import table_ and the flags stay as they were.
FunctionsWindowModel::ImportResult FunctionsWindowModel::importFunctionFile() {
    const std::optional<QString> path = user_.chooseFunctionFile(false, startFolder_);
    if (!path) {
        return ImportCancelled;
    }
    const QString fileName = QDir::toNativeSeparators(*path);
    // A longer file is cut, as the import always did; a FIFO or a device is refused.
    const FileReadResult read = FileReader::read(*path, FunctionFileBytesRead, FileReader::Oversize::Cut);
    if (!read) {
        messages_.showFixed(messages_.text(TextId::ConfigurationFileCannotRead).arg(fileName, read.cause),
                            messages_.text(TextId::ErrorCaption), Icon::Error);
        return ImportFailed;
    }
    // The current table is the base, so a file with three lines changes the first three entries
    // and leaves the other five.
    const FunctionFileImport imported =
        parseFunctionFile(read.bytes, table_, messages_.text(TextId::FunctionNotAssigned));
    if (!imported.storable) {
        // Which file, which line, which character: enough to find and mend it.
        const QChar bad = imported.badCharacter;
        // An unprintable character is left blank and is found by its code, padded to four digits:
        // a tab gives 0009.
        QString text = messages_.text(TextId::FunctionFileRefused)
                           .arg(fileName, QString::number(imported.badLine), imported.badName,
                                bad.isPrint() ? QString(bad) : QString(),
                                QStringLiteral("%1").arg(bad.unicode(), 4, 16, QLatin1Char('0')).toUpper());
        if (!imported.utf16) {
            text += QStringLiteral("\n\n") + messages_.text(TextId::FunctionFileNotUtf16);
        }
        messages_.showFixed(text, messages_.text(TextId::ErrorCaption), Icon::Error);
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
    const std::optional<QString> path = user_.chooseFunctionFile(true, startFolder_);
    if (!path) {
        return;
    }
    // modified_ is left alone, because a saved file does not bring the table to the gateway.
    const FileWriteResult written = AtomicFile::write(*path, formatFunctionFile(table_));
    if (!written) {
        // The error message, followed by which file and why.
        UserMessage message;
        message.textIds = {TextId::ErrorOccurred, TextId::ConfigurationFileCannotWrite};
        message.text = messages_.text(TextId::ErrorOccurred) + QLatin1Char('\n') +
                       messages_.text(TextId::ConfigurationFileCannotWrite).arg(*path, written.cause);
        message.captionId = TextId::ErrorCaption;
        message.caption = messages_.text(TextId::ErrorCaption);
        message.icon = Icon::Error;
        user_.showMessage(message);
    }
}

// A row outside the table is ignored, and an edit that changes nothing does not set modified_, so
// closing asks no needless question.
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
