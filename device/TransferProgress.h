#pragma once

// Receives the progress messages of a long transfer, synchronously, before the transfer goes on.
class TransferProgress {
public:
    enum Code { Close = 0, SetPosition = 1, Step = 2, StepBy = 3 };

    virtual ~TransferProgress() = default;
    virtual void progressMessage(int code, int value) = 0;
};
