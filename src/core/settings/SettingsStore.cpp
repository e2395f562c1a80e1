/*
 * Reads and writes the program's per-user registry values under the current-user root, in a key
 * named from the maker path and the product title. Custom colours live in a subkey beneath it.
 * Each method that opens a key does nothing, or returns its default, when usable() is false or the
 * key cannot be opened. LoadAll and SaveAtEnd group the values loaded at start and saved at exit,
 * while the scheme, font size, units and mail choices have their own calls. Remembered passwords
 * are scrambled with the encoded normalised user name, and reading must derive that key the same
 * way.
 */
#include "core/settings/SettingsStore.h"

#include <optional>

#include "core/platform/RegistryKey.h"
#include "core/platform/RegistryPath.h"
#include "core/service/Scrambler.h"
#include "core/service/UserName.h"
#include "core/text/Cp1252.h"

namespace kelvo {

namespace {

constexpr RegistryRoot kRoot = RegistryRoot::CurrentUser;
constexpr const char *kMakerKey = "\\Software\\Tandrel Systems\\";
constexpr const char *kCustomColoursSubkey = "CustomColors";
constexpr const char kCustomColourLetters[] = "ABCDEFGHIJKLMNOP";

// Blanks and control bytes at both ends go, as the reopen list is trimmed.
std::string trimmed(const std::string &text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ')
    ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ')
    --end;
  return text.substr(begin, end - begin);
}

std::string reopenName(std::size_t slot) { return "reopen" + std::to_string(slot + 1); }

// Each present integer colour value replaces its slot; the others stay.
void readScheme(const RegistryKey &key, ColourScheme &scheme) {
  for (std::size_t i = 0; i < kColourSlotCount; ++i) {
    if (const auto colour = key.readInt(kColourSlots[i].key))
      scheme[i] = static_cast<std::uint32_t>(*colour);
  }
}

} // namespace

SettingsStore::SettingsStore(Registry &registry, std::string productTitle) : registry_(registry) {
  if (!productTitle.empty())
    keyPath_ = kMakerKey + productTitle;
}

std::string SettingsStore::CustomColoursPath() const {
  return keyPath_ + "\\" + kCustomColoursSubkey;
}

// Returns "colorX=value" lines for colorA..colorP that have a non-empty value, in the form
// SaveCustomColours parses back.
std::vector<std::string> SettingsStore::LoadCustomColours() {
  std::vector<std::string> list;
  if (!usable())
    return list;
  auto key = RegistryKey::openWrite(registry_, kRoot, CustomColoursPath());
  if (!key)
    return list;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::string name = std::string("color") + kCustomColourLetters[i];
    const std::string value = key->readString(name).value_or("");
    if (!value.empty())
      list.push_back(name + "=" + value);
  }
  return list;
}

// Each of the sixteen names is deleted first. It is then rewritten only from the first list line
// of that name with a non-empty value. Names absent from the list therefore end up removed, and
// lines with other names are ignored.
void SettingsStore::SaveCustomColours(const std::vector<std::string> &list) {
  if (!usable())
    return;
  auto key = RegistryKey::openWrite(registry_, kRoot, CustomColoursPath());
  if (!key)
    return;
  for (std::size_t i = 0; i < 16; ++i) {
    const std::string name = std::string("color") + kCustomColourLetters[i];
    key->deleteValue(name);
    for (const std::string &line : list) {
      const std::size_t eq = line.find('=');
      if (eq == std::string::npos || !registryNamesEqual(std::string_view(line).substr(0, eq), name))
        continue;
      const std::string value = line.substr(eq + 1);
      if (!value.empty())
        key->writeString(name, value);
      break; // the first entry of a name counts
    }
  }
}

void SettingsStore::LoadSettings(Settings &settings) {
  // The reopen list is cleared even when nothing can be read. Every other field keeps its prior
  // value unless the registry supplies one.
  settings.reopen = {};
  if (!usable())
    return;
  auto key = RegistryKey::openWrite(registry_, kRoot, keyPath_);
  if (!key)
    return;
  if (const auto units = key->readInt("units"))
    settings.units = *units;
  // An absent "hints" compares unequal to 0, so only a stored 0 turns hints off; no stored value
  // turns them back on.
  if (key->readInt("hints") == 0)
    settings.hints = false;
  if (key->valueExists("bannerhelp"))
    settings.bannerHelpShown = true;
  readScheme(*key, settings.colours);
  // Any other size, or no size at all, leaves the current font size.
  if (const auto size = key->readInt("size"); size == 8 || size == 10 || size == 12)
    settings.fontSize = *size;
  // Loading stops at the first slot that is empty after trimming, so any slots after a gap are not
  // read.
  for (std::size_t i = 0; i < kReopenSlotCount; ++i) {
    const std::string file = trimmed(key->readString(reopenName(i)).value_or(""));
    if (file.empty())
      break;
    settings.reopen[i] = file;
  }
}

void SettingsStore::SaveSettings(const Settings &settings) {
  if (!usable())
    return;
  auto key = RegistryKey::openWrite(registry_, kRoot, keyPath_);
  if (!key)
    return;
  // All eight reopen slots are written, empty ones as empty strings. "bannerhelp" is only ever
  // added here and never removed.
  key->writeInt("hints", settings.hints ? 1 : 0);
  for (std::size_t i = 0; i < kReopenSlotCount; ++i)
    key->writeString(reopenName(i), settings.reopen[i]);
  if (settings.bannerHelpShown)
    key->writeInt("bannerhelp", 1);
}

void SettingsStore::SaveFontSize(int size) {
  if (!usable())
    return;
  if (auto key = RegistryKey::openWrite(registry_, kRoot, keyPath_))
    key->writeInt("size", size);
}

void SettingsStore::SaveUnits(int units) {
  if (!usable())
    return;
  if (auto key = RegistryKey::openWrite(registry_, kRoot, keyPath_))
    key->writeInt("units", units);
}

// Only a stored 1 gives Icon; an absent value, any other value or an unusable store gives Card.
SignatureLook SettingsStore::ReadShowCard() {
  if (!usable())
    return SignatureLook::Card;
  auto key = RegistryKey::openRead(registry_, kRoot, keyPath_);
  if (key && key->readInt("showCard") == 1)
    return SignatureLook::Icon;
  return SignatureLook::Card;
}

void SettingsStore::SaveMailChoices(const std::string &signatureName, SignatureLook look) {
  if (!usable())
    return;
  auto key = RegistryKey::openWrite(registry_, kRoot, keyPath_);
  if (!key)
    return;
  key->writeString("name", signatureName);
  key->writeInt("showCard", look == SignatureLook::Icon ? 1 : 0);
}

std::string SettingsStore::ReadSignatureName() {
  if (!usable())
    return {};
  auto key = RegistryKey::openRead(registry_, kRoot, keyPath_);
  return key ? key->readString("name").value_or("") : std::string();
}

void SettingsStore::WriteRememberedSignIn(const std::string &userName, const std::string &password,
                                          bool remember) {
  if (!usable())
    return;
  auto key = RegistryKey::openWrite(registry_, kRoot, keyPath_);
  if (!key)
    return;
  key->writeString("LastUser", userName);
  // Remembering removes "Uncheck" rather than writing 0.
  if (remember)
    key->deleteValue("Uncheck");
  else
    key->writeInt("Uncheck", 1);
  // With remembering off or an empty password, any stored password is deleted. A name whose
  // encoding is shorter than kMinScrambleKeyLength makes ScrambleHex return empty, so an empty
  // value is written.
  if (remember && !password.empty())
    // Scrambled as the Windows-1252 bytes earlier programs stored, or as
    // marked UTF-8 when the password or the name does not fit.
    key->writeString("Password", ScrambleHex(ToCp1252OrMarkedUtf8(password),
                                             ToCp1252OrMarkedUtf8(NormalizeUserName(userName))));
  else
    key->deleteValue("Password");
}

RememberedSignIn SettingsStore::ReadRememberedSignIn() {
  RememberedSignIn signIn;
  if (!usable())
    return signIn;
  auto key = RegistryKey::openRead(registry_, kRoot, keyPath_);
  if (!key)
    return signIn;
  signIn.userName = key->readString("LastUser").value_or("");
  // Only an "Uncheck" that reads 1 turns remembering off.
  signIn.remember = key->readInt("Uncheck") != 1;
  // The password is read only alongside a stored user name, because that name's normalised
  // encoding is the key. An empty stored value leaves the password empty.
  if (!signIn.userName.empty()) {
    const std::string stored = key->readString("Password").value_or("");
    if (!stored.empty())
      signIn.password = FromCp1252OrMarkedUtf8(
          UnhexUnscramble(stored, ToCp1252OrMarkedUtf8(NormalizeUserName(signIn.userName))));
  }
  return signIn;
}

void SettingsStore::SaveScheme(const ColourScheme &scheme) {
  if (!usable())
    return;
  auto key = RegistryKey::openWrite(registry_, kRoot, keyPath_);
  if (!key)
    return;
  // Colours are written as signed 32-bit integers with the same bits, which readScheme casts back.
  for (std::size_t i = 0; i < kColourSlotCount; ++i)
    key->writeInt(kColourSlots[i].key, static_cast<std::int32_t>(scheme[i]));
}

void SettingsStore::LoadScheme(ColourScheme &scheme) {
  if (!usable())
    return;
  if (auto key = RegistryKey::openRead(registry_, kRoot, keyPath_))
    readScheme(*key, scheme);
}

// Starts from the Settings defaults. LoadSettings then overrides whatever the key holds, and
// ReadShowCard sets the signature look last.
Settings SettingsStore::LoadAll() {
  Settings settings;
  settings.customColours = LoadCustomColours();
  LoadSettings(settings);
  settings.signatureLook = ReadShowCard();
  return settings;
}

// Saves only the custom colours and the values SaveSettings writes. The colour scheme, font size
// and units need their own calls.
void SettingsStore::SaveAtEnd(const Settings &settings) {
  SaveCustomColours(settings.customColours);
  SaveSettings(settings);
}

bool SettingsStore::DeleteSettingsKey() {
  if (!usable())
    return false;
  const bool deleted = registry_.deleteKey(kRoot, keyPath_);
  // Flushes whether or not the delete succeeded.
  registry_.flush();
  return deleted;
}

} // namespace kelvo
