#pragma once

#include <QString>
#include <array>
#include <vector>

#include "gateway/SessionParts.h"
#include "model/DaliFunction.h"

// The functions window's work on its own copy of the DALI function table: reading it from the
// gateway, writing it, the factory defaults, function files and the edits, with the modified
// and defaults-restored flags. The window shows rows() after each command.
class FunctionsWindowModel : private SessionParts {
public:
    enum class CloseResult { Ok, Cancel, StayOpen };
    enum class ImportResult { Failed, Imported, Cancelled };
    static constexpr ImportResult ImportFailed = ImportResult::Failed;
    static constexpr ImportResult Imported = ImportResult::Imported;
    static constexpr ImportResult ImportCancelled = ImportResult::Cancelled;
    struct Row {
        QString number;
        QString name;
        QString usage;
    };

    FunctionsWindowModel(GatewaySession& session, QString startFolder, const std::array<int, 8>& usage);

    // Sets the placeholders and reads the table from the gateway.
    void open();
    void readFunctionTable();
    DeviceResult writeFunctionTable();
    void askForFunctionData();
    void writeCommand();
    void readCommand();
    void factoryDefaultsCommand();
    CloseResult closeCommand();
    ImportResult importFunctionFile();
    void exportFunctionFile();
    // Takes an editor's result into the entry of a row.
    void applyEdit(int row, const DaliFunction& edited);

    const DaliFunctionTable& table() const { return table_; }
    std::vector<Row> rows() const;
    bool modified() const { return modified_; }
    bool defaultsRestored() const { return defaultsRestored_; }
    // A transfer is running: no other command may start.
    bool busy() const { return busy_; }
    bool hasTable() const { return hasTable_; }
    QString notAssignedText() const { return messages_.text(TextId::FunctionNotAssigned); }

private:
    void fillRows() { listed_ = true; }
    void clearRows() { listed_ = false; }
    // The write, answered with TextId::WriteError when it failed; true on success.
    bool writeOrTell();
    std::size_t stepsWritten_ = 0;  // by the last table write; 0: the gateway held it all
    QString startFolder_;
    std::array<int, 8> usage_;
    DaliFunctionTable table_;
    bool listed_ = false;
    bool modified_ = false;
    bool hasTable_ = false;  // the table was read from the gateway, loaded or imported
    bool defaultsRestored_ = false;
    bool busy_ = false;
};
