#pragma once
// What a produced signature depends on besides its fixed template.

#include <string>

namespace kelvo {

struct SignatureOptions {
  std::string serverUrl;       // the service base URL, ending in "/"
  std::string userName;        // the user name exactly as signed in
  std::string description;     // the signature description ("My name")
  bool showCard = true;        // false: the signature shows the small icon
  bool fromBannerMenu = false; // set up from the banner ad menu: always the card

  // The card image is used when the card is chosen or the banner menu asked.
  bool showsCard() const { return showCard || fromBannerMenu; }
};

} // namespace kelvo
