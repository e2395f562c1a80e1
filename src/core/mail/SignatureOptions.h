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

// The size of the small icon the service serves for "?icon=".
inline constexpr int kSignatureIconWidth = 32;
inline constexpr int kSignatureIconHeight = 20;
// The largest card side an image is made for; a larger figure is not trusted.
inline constexpr int kSignatureLargestSide = 16384;

struct SignatureOptions {
  std::string serverUrl;       // the service base URL, ending in "/"
  std::string userName;        // the user name exactly as signed in
  std::string description;     // the signature description ("My name")
  bool showCard = true;        // false: the signature shows the small icon
  bool fromBannerMenu = false; // origin kMailSetupFromBannerMenu: always the card
  // The person the card belongs to (the card's full name): the image's ALT
  // text names them when the description is blank, so a blocked image still
  // says whose card it is.
  std::string personName;
  // The card image's size in pixels, written on the image so the message's
  // layout does not jump while it loads; 0 when not known (then left out).
  int cardWidth = 0;
  int cardHeight = 0;

  // The card image is used when the card is chosen or the banner menu asked.
  bool showsCard() const { return showCard || fromBannerMenu; }
};

} // namespace kelvo
