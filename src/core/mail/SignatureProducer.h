#pragma once
// The signature HTML that links to the user's card on the service, the RTF
// stub of the rich-text signature, and the mark of files this program made.

#include <string>
#include <string_view>

#include "core/mail/SignatureOptions.h"

namespace kelvo {

class TLang;

// The number that marks a signature (file or registry entry) made by this
// program; it is also the card design file mark.
inline constexpr int kSignatureMark = 2384597;
inline constexpr std::string_view kSignatureMarkName = "SoftwareID";

// The 17 template lines with SERVER, USERNAME, CARDORICON and CARDNAME
// replaced, joined with CR LF (no line end after the last line).
std::string ProduceSignature(const SignatureOptions &options, const TLang &lang);

// "bizcard" or "icon": the query word of the signature's image address.
std::string CardOrIcon(const SignatureOptions &options);

// The ALT text of the card image: the description (double quotes written as
// &quot; so the attribute stays whole), "&#13" when there is a description,
// and the hint sentence for the card or the icon.
std::string CardName(const SignatureOptions &options, const TLang &lang);

// The seven RTF lines joined with CR LF.
std::string RtfStub();

// The one line of a .zorb file: "SoftwareID=2384597" and CR LF.
std::string SignatureMarkFileText();

} // namespace kelvo
