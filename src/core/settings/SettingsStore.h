#pragma once
// The per-user settings key: HKEY_CURRENT_USER "\Software\Tandrel Systems\"
// followed by the product title (text 0 of the text table), with the subkey
// "CustomColors". This class is the one place that reads and writes its
// values.
//
// Failures are swallowed everywhere: a value that is missing, of the other
// type or unreadable keeps the default; a key that cannot be opened skips the
// write. Nothing is reported. Every write goes through a key that is closed
// (and so saved) before the call returns.
//
// Order of use: at start LoadCustomColours, LoadSettings, then ReadShowCard in
// the session reset (LoadAll does the three); during the run SaveFontSize,
// SaveUnits, SaveScheme, SaveMailChoices, WriteRememberedSignIn as their pages
// act; at the end SaveCustomColours then SaveSettings (SaveAtEnd).

#include <cstdint>
#include <string>
#include <vector>

#include "core/platform/Registry.h"
#include "core/settings/ColourScheme.h"
#include "core/settings/Settings.h"

namespace kelvo {

class SettingsStore {
public:
  // An empty title would name the maker's key itself; such a store reads
  // nothing and writes nothing.
  SettingsStore(Registry &registry, std::string productTitle);

  // "\Software\Tandrel Systems\" + title, and the same + "\CustomColors".
  const std::string &KeyPath() const { return keyPath_; }
  std::string CustomColoursPath() const;

  // Opens (creating) the subkey and returns "color<L>=<value>" for every
  // non-empty string value colorA .. colorP, in letter order.
  std::vector<std::string> LoadCustomColours();
  // For each letter A .. P deletes "color<L>" and writes it again when the list
  // has a non-empty entry of that name (first entry, name without regard to case).
  void SaveCustomColours(const std::vector<std::string> &list);

  // Opens the key (creating it) and reads units, hints, bannerhelp, the ten
  // colours, size and the reopen list over `settings`.
  void LoadSettings(Settings &settings);
  // "hints", "reopen1" .. "reopen8" (empty strings for empty slots) and, when
  // the banner help has been shown, "bannerhelp" = 1.
  void SaveSettings(const Settings &settings);

  void SaveFontSize(int size);
  void SaveUnits(int units);

  // Card unless the key holds "showCard" = 1. Opens the key read-only.
  SignatureLook ReadShowCard();
  void SaveMailChoices(const std::string &signatureName, SignatureLook look);
  std::string ReadSignatureName();

  // Writes "LastUser"; deletes "Uncheck" when remembering, else writes 1;
  // writes "Password" (ScrambleHex with the normalised user name) when
  // remembering a non-empty password, else deletes it.
  void WriteRememberedSignIn(const std::string &userName, const std::string &password,
                             bool remember);
  RememberedSignIn ReadRememberedSignIn();

  // Writes "color1" .. "colorA".
  void SaveScheme(const ColourScheme &scheme);
  // Reads each present integer colour value over its slot.
  void LoadScheme(ColourScheme &scheme);

  // Start: custom colours, settings, signature look, in that order.
  Settings LoadAll();
  // End: custom colours, then settings.
  void SaveAtEnd(const Settings &settings);

  // The uninstaller's step: the key with its values and subkeys.
  bool DeleteSettingsKey();

private:
  bool usable() const { return !keyPath_.empty(); }

  Registry &registry_;
  std::string keyPath_;
};

} // namespace kelvo
