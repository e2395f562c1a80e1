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

// How the signature's text is encoded where it is stored.
enum class SignatureCharset {
  // UTF-8, declared so (signature and template files).
  Utf8,
  // For a mail program that keeps the signature as a Windows-1252 string:
  // declared so, and every character Windows-1252 cannot hold is written
  // as an HTML character reference ("&#321;"), so no letter is lost.
  Windows1252,
};

// The template lines with CHARSET, SERVER, USERNAME, CARDORICON, CARDNAME
// and IMAGESIZE replaced, joined with CR LF (no line end after the last line).
// The second line declares the charset: <meta charset="utf-8">.
std::string ProduceSignature(const SignatureOptions &options, const TLang &lang,
                             SignatureCharset charset = SignatureCharset::Utf8);

// "bizcard" or "icon": the query word of the signature's image address.
std::string CardOrIcon(const SignatureOptions &options);

// The ALT text of the card image: the description, or the person's name
// when the description is blank (double quotes written as &quot; so the
// attribute stays whole), "&#13" when there is such a name, and the hint
// sentence for the card or the icon.
std::string CardName(const SignatureOptions &options, const TLang &lang);

// "WIDTH=w HEIGHT=h " for the image: the icon's fixed size, or the card's
// when it is known and within kSignatureLargestSide; empty otherwise.
std::string ImageSize(const SignatureOptions &options);

// The seven RTF lines joined with CR LF.
std::string RtfStub();

// The one line of a .zorb file: "SoftwareID=2384597" and CR LF.
std::string SignatureMarkFileText();

} // namespace kelvo
