#pragma once

// Every fixed wait and time-out of the program, in milliseconds, named once. The waits go
// through Clock::sleepMs(), so tests see each of them.
namespace Waits {

// Connecting.
constexpr int BetweenProbesMs = 50;         // between the probes of the bridge, EEPROM and transceiver
constexpr unsigned ReportTimeoutMs = 1000;  // read and write time-out of every report while connected
constexpr unsigned DiscardTimeoutMs = 100;  // how long a left-over answer may take when answers are read away
// At connect the answers a program cut off before us left in the driver are there already: a
// short look reads them away (two reports' way of the slowest interface).
constexpr unsigned StaleAnswerTimeoutMs = 20;

// The transceiver.
constexpr int BeforeRegisterReadMs = 10;  // before each occupancy register and each key-byte read
constexpr int AfterModeChangeMs = 100;
constexpr int AfterModeZeroMs = 1000;
constexpr int BeforeChannelEraseMs = 10;   // before each channel of the erase of all channels
constexpr int LearnScanPerChannelMs = 10;  // per channel while the learn looks for a free one
constexpr int DialogTickMs = 100;          // the learn and search dialogs ask the status this often

// The EEPROM.
constexpr int BeforeBlockReadMs = 10;    // before each block of a range read
constexpr int PerReportBuiltMs = 10;     // per report while a write transaction is put together
constexpr int BeforeWriteReportMs = 10;  // before each report of an 8-byte write
constexpr int AfterWriteAnswerMs = 5;    // after each answer of a write
constexpr int UnsettledAnswerMs = 10;    // between the answers of a 64-byte write not yet settled
constexpr int WriteCyclePollMs = 1;      // between the fast timing's asks for the acknowledge
constexpr int MaxWriteCycleMs = 8;       // an ask refused this long after a write: a chip beyond its 5 ms
constexpr int BeforeReadBackMs = 10;     // before a piece written with the fixed timing is read back

// Transfers.
constexpr int BeforeNamesPieceMs = 50;   // before each piece of the channel names
constexpr int AfterKeyBytesMs = 50;      // after each channel's key bytes
constexpr int AfterTransferMs = 100;     // after a transfer, before the list is read again
constexpr int FactoryResetStepMs = 250;  // after each stage of the factory reset
constexpr int ClearPiecePauseMs = 1;     // before each piece of the cleared EEPROM

}  // namespace Waits
