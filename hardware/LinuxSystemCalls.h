/*
 * Declares the implementation of SystemCalls that IowKitFactory gives to LinuxIowKit; it has no
 * data members, so open descriptors are tracked by the caller alone.
 */
#pragma once

#include "hardware/SystemCalls.h"

// The real system calls on the kernel's iowarrior driver nodes.
class LinuxSystemCalls : public SystemCalls {
public:
    std::vector<std::string> deviceNodes() override;
    int openNode(const std::string& path) override;
    void closeNode(int descriptor) override;
    int info(int descriptor, IowarriorNodeInfo& info) override;
    int waitReadable(int descriptor, int timeoutMs) override;
    long readNode(int descriptor, std::uint8_t* buffer, std::size_t length) override;
    long writeNode(int descriptor, const std::uint8_t* buffer, std::size_t length) override;
};
