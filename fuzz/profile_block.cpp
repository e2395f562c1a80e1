// Profile blocks as the service sends them after sign-in.
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "fuzz/BuiltInText.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // The metrics and document are static, so every input is loaded into the same document that
  // earlier inputs left behind.
  static kelvo::FixedTextMetrics metrics;
  static kelvo::TUserInfo doc(kelvo::fuzz::builtInText(), metrics);
  std::string error;
  // Success or failure is ignored here, because only the limit below is checked.
  doc.LoadProfileBlock(std::span<const std::uint8_t>(data, size), &error);
  // Any profile text over kMaxDocumentText traps, and the fuzzer reports that as a crash.
  for (const auto &r : doc.Profiles())
    if (r.Text.size() > kelvo::kMaxDocumentText)
      __builtin_trap();
  return 0;
}
