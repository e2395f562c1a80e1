#pragma once
// The values of the per-user settings key as the program holds them while it
// runs, with their defaults (what the program uses when a value is absent).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/settings/ColourScheme.h"

namespace kelvo {

inline constexpr std::size_t kReopenSlotCount = 8;
inline constexpr int kDefaultFontSize = 10;

// What mail signatures show: "showCard" = 1 means the icon, anything else the card.
enum class SignatureLook { Card, Icon };

struct Settings {
  int units = 0;                 // "units": 0 and 1 inches, 2 and above millimetres
  bool hints = true;             // "hints": Window > Show hints
  bool bannerHelpShown = false;  // "bannerhelp" present
  ColourScheme colours = DefaultColours(); // "color1" .. "colorA"
  int fontSize = kDefaultFontSize;         // "size": 8, 10 or 12
  // "reopen1" .. "reopen8", slot 1 (index 0) the most recent; "" is an empty slot.
  std::array<std::string, kReopenSlotCount> reopen;
  // Lines "colorA=<hex>" .. "colorP=<hex>" of the "CustomColors" subkey.
  std::vector<std::string> customColours;
  SignatureLook signatureLook = SignatureLook::Card; // "showCard"
};

// Remembered sign-in: "LastUser", "Uncheck", "Password" (password in clear
// here; it is stored scrambled).
struct RememberedSignIn {
  std::string userName;
  std::string password;
  bool remember = true;
};

} // namespace kelvo
