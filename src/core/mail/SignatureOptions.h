#pragma once
// What a produced signature depends on besides its fixed template.

#include <optional>
#include <string>

namespace kelvo {

// The main window's mail setup origin: which menu last opened a mail setup.
inline constexpr int kMailSetupFromAccountMenu = 1;
inline constexpr int kMailSetupFromBannerMenu = 2;

// The saved setting "showCard": 1 means the icon; anything else, or no
// setting, means the card.
inline bool ShowCardFromSetting(std::optional<int> showCardSetting) { return showCardSetting != 1; }
// The value saved for it.
inline int ShowCardSetting(bool showCard) { return showCard ? 0 : 1; }

struct SignatureOptions {
  std::string serverUrl;       // the service base URL, ending in "/"
  std::string userName;        // the user name exactly as signed in
  std::string description;     // the signature description ("My name")
  bool showCard = true;        // false: the signature shows the small icon
  bool fromBannerMenu = false; // origin kMailSetupFromBannerMenu: always the card

  // The card image is used when the card is chosen or the banner menu asked.
  bool showsCard() const { return showCard || fromBannerMenu; }
};

} // namespace kelvo
