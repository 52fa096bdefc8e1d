#pragma once

#include <cstdint>

// An opened USB interface as the interface library hands it out. Opaque to everyone but the
// backend that issued it; a default-constructed handle means "no interface held".
class IowHandle {
public:
    constexpr IowHandle() = default;
    constexpr explicit IowHandle(std::uintptr_t value) : value_(value) {}

    constexpr std::uintptr_t value() const { return value_; }
    constexpr bool isNone() const { return value_ == 0; }
    constexpr explicit operator bool() const { return value_ != 0; }
    friend constexpr bool operator==(IowHandle, IowHandle) = default;

private:
    std::uintptr_t value_ = 0;
};
