// The template intake's message as the running program reads it from its
// local socket, fed in the pieces a sender may deliver, then the macro's
// lines and the path of the first one.
#include "core/intake/IntakeMessage.h"
#include "core/intake/TemplateMacro.h"

#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  std::string macro;
  // Every prefix is what has arrived so far; once one is complete or bad,
  // the connection is done with.
  for (std::size_t n = 0; n <= size; n += 1 + n / 8) {
    const auto read = kelvo::DecodeIntakeMessage(bytes.first(n), macro);
    if (read == kelvo::IntakeRead::NeedMore)
      continue;
    if (read == kelvo::IntakeRead::Complete && macro.size() > kelvo::kIntakeMaxMacroBytes)
      __builtin_trap();
    break;
  }
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  const auto lines = kelvo::MacroLines(macro.empty() ? text : std::string_view(macro));
  for (const std::string &line : lines)
    if (kelvo::MacroFilePath(line).size() > line.size())
      __builtin_trap();
  return 0;
}
