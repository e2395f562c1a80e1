/*
 * Supplies the mail texts: the table's text for a number when it is not empty, else a built-in
 * English wording. These texts are then joined into the two warnings. Example: with no table row
 * for 2550, SignatureFailureMessage(lang, "sig.htm") gives "Cannot create the signature file
 * sig.htm".
 */
#include "core/mail/MailTexts.h"

#include "core/text/TLang.h"

namespace kelvo {

namespace {

const char *builtInMailText(int number) {
  switch (number) {
  case kTextHintCard:
    return "Click this card to send me an email, to reach my Web site, or to find out more "
           "about this business card.";
  case kTextHintIcon:
    return "Click on this picture to send me an email, to reach my Web site, or to see my "
           "current business card.";
  case kTextCannotCreateSignature:
    return "Cannot create the signature file";
  case kTextProgramNotSetUp:
    return "This mail program is not set up on this computer:";
  case kTextNothingChanged:
    return "No setting has been changed.";
  case kTextTemplateLacksCard:
    return "The template does not appear to include your card";
  case kTextResetTemplate:
    return "Do you want to reset the template?";
  case kTextServiceNotHttps:
    return "Your card is served without https, and mail programs block or flag such pictures more and more:";
  case kTextServiceLoopback:
    return "Your card is served from this computer, which your correspondents cannot reach:";
  // A number not listed here gets an empty text from both sources, so MailText returns "" for it.
  default:
    return "";
  }
}

} // namespace

std::string MailText(const TLang &lang, int number) {
  std::string text = lang.GetText(number);
  if (text.empty())
    text = builtInMailText(number);
  return text;
}

std::string SignatureFailureMessage(const TLang &lang, const std::string &path) {
  return MailText(lang, kTextCannotCreateSignature) + " " + path;
}

std::string ProgramNotSetUpMessage(const TLang &lang, const std::string &programName) {
  // The warning and the program name share the first line, and the nothing-changed note follows on
  // a line of its own.
  return MailText(lang, kTextProgramNotSetUp) + " " + programName + "\n" + MailText(lang, kTextNothingChanged);
}

} // namespace kelvo
