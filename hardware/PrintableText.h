#pragma once

#include <string>

// A character of a name read from a gateway (one byte each) as it may be printed on a terminal:
// printable Latin-1 characters in UTF-8, control bytes as "\xHH" and the backslash doubled, so
// that nothing read from a gateway can steer the terminal and every byte stays recognisable.
std::string printableCharacter(char16_t character);
