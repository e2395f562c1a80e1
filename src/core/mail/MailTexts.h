#pragma once
// The numbered texts the mail integration shows or writes into signatures.
// They come from the text table; when the table has no row for one of them
// the text this module was written with is used, so a signature never
// loses its hint sentence and a warning never comes up empty.

#include <string>

namespace kelvo {

class TLang;

inline constexpr int kTextHintCard = 1401; // ALT hint when the card is shown
inline constexpr int kTextHintIcon = 1402; // ALT hint when the icon is shown
inline constexpr int kTextCannotCreateSignature = 2550;
inline constexpr int kTextProgramNotSetUp = 2551;
inline constexpr int kTextNothingChanged = 2552;
inline constexpr int kTextTemplateLacksCard = 1030;
inline constexpr int kTextResetTemplate = 1031;
inline constexpr int kTextServiceNotHttps = 2570; // preflight: the address is not https
inline constexpr int kTextServiceLoopback = 2571; // preflight: the address is this computer
// The mail program page and the pages of desktop mail programs and webmail
// (texts of the table).
inline constexpr int kTextRestorePrevious = 2572;  // "Restore previous settings"
inline constexpr int kTextWebmail = 2573;          // the webmail choice
inline constexpr int kTextWebmailHelp = 2574;
inline constexpr int kTextFoundPrograms = 2575;    // heading of the programs found
inline constexpr int kTextFoundProgramHelp = 2576;
inline constexpr int kTextNoIdentities = 2577;
inline constexpr int kTextWebmailCopied = 2580;    // webmail note: the clipboard holds the signature
inline constexpr int kTextWebmailGmail = 2581;
inline constexpr int kTextWebmailOutlookCom = 2582;
inline constexpr int kTextWebmailYahoo = 2583;
inline constexpr int kTextWebmailOthers = 2584;
inline constexpr int kTextWebmailHtmlSource = 2585;
inline constexpr int kTextIdentitiesLabel = 2590;  // desktop program page
inline constexpr int kTextDesktopHelp = 2591;
inline constexpr int kTextIdentitiesHelp = 2592;
inline constexpr int kTextRestoreHelp = 2593;
inline constexpr int kTextNoIdentityChecked = 2594;
inline constexpr int kTextDesktopModified = 2595;  // then the files changed, one a line
inline constexpr int kTextDesktopUnchanged = 2596;
inline constexpr int kTextDesktopRestored = 2597;  // then the files put back, one a line
inline constexpr int kTextDesktopNoBackup = 2598;

// GetText(number) of the table; the built-in wording above when that is empty.
std::string MailText(const TLang &lang, int number);

// Warning 2550, a blank and the path: shown when the signature file cannot be
// written.
std::string SignatureFailureMessage(const TLang &lang, const std::string &path);

// Warning 2551, a blank and the program's name, a line feed and 2552: shown
// instead of a success note when the chosen mail program's settings are not
// on this computer.
std::string ProgramNotSetUpMessage(const TLang &lang, const std::string &programName);

} // namespace kelvo
