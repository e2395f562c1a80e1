#pragma once
// The rows built into the program: the numbered texts ("number=text") and
// the countries ("number=name"), in table order, as Windows-1252 bytes
// (TLang converts them to UTF-8 once, when it loads them).

#include <span>

namespace kelvo {

std::span<const char *const> BuiltInTextRows();
std::span<const char *const> BuiltInCountryRows();

} // namespace kelvo
