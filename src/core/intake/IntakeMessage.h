#pragma once
// The bytes that carry a template macro from a second start of the program
// to the running one over the user's local socket: a 4-byte tag, the
// macro's length as a little-endian 32-bit integer, then the macro in UTF-8.
// The running program answers one byte once it has taken the macro.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelvo {

inline constexpr std::string_view kIntakeTag = "KTPL";
inline constexpr std::size_t kIntakeHeaderBytes = 8;
// A macro names one file path; nothing longer is ever sent.
inline constexpr std::size_t kIntakeMaxMacroBytes = 64 * 1024;
inline constexpr char kIntakeAcknowledge = 'A';

// The message for a macro; empty when the macro is longer than the limit.
std::string EncodeIntakeMessage(std::string_view macro);

enum class IntakeRead {
  NeedMore, // the bytes so far are a correct beginning
  Complete, // `macro` holds the macro; `used` bytes were consumed
  Bad,      // wrong tag, a length over the limit, or bytes after the macro
};
// Reads the bytes received so far on one connection. One connection carries
// one message, so bytes beyond it make the message bad.
IntakeRead DecodeIntakeMessage(std::span<const std::uint8_t> bytes, std::string &macro);

} // namespace kelvo
