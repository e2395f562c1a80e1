// Colour file commands: write the stored window colour scheme as a colour
// file, and show what loading a colour file over the stored scheme gives.
// The scheme is read from the settings key of the registry file (the one
// KELVO_REGISTRY names, else the user's default); nothing is stored.

#include "cli/Command.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"
#include "core/settings/ColourFile.h"
#include "core/settings/SettingsStore.h"
#include "core/text/TLang.h"

#include <filesystem>
#include <system_error>

namespace kelvo::cli {

namespace {

// The scheme stored in the settings, the defaults where nothing is stored.
ColourScheme storedScheme() {
  TLang lang;
  lang.LoadBuiltInTable();
  // Only read: the hive is not seeded, so an untouched file stays untouched.
  RegistryHive hive(RegistryHive::defaultPath(Environment::fromProcess()));
  ColourScheme scheme = DefaultColours();
  SettingsStore(hive, lang.GetText(0)).LoadScheme(scheme);
  return scheme;
}

int writeScheme(const std::string &file) {
  std::string error;
  if (!writeFileAtomically(file, writeColourFile(storedScheme()), error))
    return failure("cannot write " + file + ": " + error);
  return 0;
}

int readScheme(const std::string &file) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxColourFileSize)
    return failure(file + ": colour file too large");
  const auto bytes = readFileBytes(file);
  if (!bytes)
    return failure("cannot read " + file);
  ColourScheme scheme = storedScheme();
  const ColourFileReadResult result = readColourFile(*bytes, scheme);
  if (!result.ok)
    return failure(file + ": " + result.error);
  std::string out;
  for (std::size_t i = 0; i < kColourSlotCount; ++i)
    out += std::string(kColourSlots[i].key) + "=" +
           std::to_string(static_cast<std::int32_t>(scheme[i])) + "\n";
  writeOut(out);
  return 0;
}

} // namespace

KELVO_CLI_COMMAND(colorsCommand, "colors", "colors --write FILE | --read FILE",
                  "write the stored window colours as a .col file, or show a .col file loaded over them") {
  Args rest = args;
  bool missingWrite = false;
  bool missingRead = false;
  const auto writeFile = takeOption(rest, "--write", missingWrite);
  const auto readFile = takeOption(rest, "--read", missingRead);
  if (missingWrite || missingRead)
    return usageError("colors: FILE missing");
  if (!rest.empty())
    return usageError("colors: unexpected argument '" + rest.front() + "'");
  if (writeFile.has_value() == readFile.has_value())
    return usageError("colors: give one of --write FILE or --read FILE");
  return writeFile ? writeScheme(*writeFile) : readScheme(*readFile);
}

} // namespace kelvo::cli
