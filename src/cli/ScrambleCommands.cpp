// kelvo-cli scramble / unscramble: the request scrambler from the command
// line. The key is taken as given (callers pass the normalised user name).

#include "cli/Command.h"
#include "core/service/Hex.h"
#include "core/service/Scrambler.h"
#include "core/text/Cp1252.h"
#include "core/text/Utf8.h"

namespace {

using kelvo::cli::Args;

// Reads --key and the one remaining argument; returns 0 or an exit code.
int takeKeyAndValue(Args &args, const char *what, std::string &key, std::string &value) {
  bool missing = false;
  const auto k = kelvo::cli::takeOption(args, "--key", missing);
  if (missing)
    return kelvo::cli::usageError("--key needs a value");
  if (!k)
    return kelvo::cli::usageError("--key is required");
  for (const auto &a : args)
    if (a.size() > 1 && a[0] == '-' && a[1] == '-')
      return kelvo::cli::usageError("unknown option '" + a + "'");
  if (args.size() != 1)
    return kelvo::cli::usageError(std::string("expected exactly one ") + what);
  key = kelvo::ToCp1252OrMarkedUtf8(*k);
  if (kelvo::Utf8Length(*k) < kelvo::kMinScrambleKeyLength)
    return kelvo::cli::usageError("the key needs at least 3 characters");
  value = args.front();
  return 0;
}

} // namespace

KELVO_CLI_COMMAND(scrambleCommand, "scramble", "scramble --key K [--hex-in] TEXT",
                  "scramble TEXT (or hex bytes) with key K; prints upper-case hex") {
  Args rest = args;
  const bool hexIn = kelvo::cli::takeFlag(rest, "--hex-in");
  std::string key, text;
  if (int rc = takeKeyAndValue(rest, "TEXT", key, text))
    return rc;
  std::string bytes;
  if (hexIn) {
    if (!kelvo::StrictHexToBytes(text, bytes))
      return kelvo::cli::usageError("--hex-in needs an even number of hexadecimal digits");
  } else {
    bytes = kelvo::ToCp1252OrMarkedUtf8(text);
  }
  const std::string hex = kelvo::ScrambleHex(bytes, key);
  if (hex.empty())
    return kelvo::cli::failure("the text cannot be scrambled");
  kelvo::cli::writeOut(hex + "\n");
  return 0;
}

KELVO_CLI_COMMAND(unscrambleCommand, "unscramble", "unscramble --key K [--hex-out] HEX",
                  "unscramble HEX with key K; prints the text (or its bytes as hex)") {
  Args rest = args;
  const bool hexOut = kelvo::cli::takeFlag(rest, "--hex-out");
  std::string key, hex;
  if (int rc = takeKeyAndValue(rest, "HEX", key, hex))
    return rc;
  const std::string bytes = kelvo::UnhexUnscramble(hex, key);
  kelvo::cli::writeOut((hexOut ? kelvo::ToUpperHex(bytes) : kelvo::FromCp1252OrMarkedUtf8(bytes)) + "\n");
  return 0;
}
