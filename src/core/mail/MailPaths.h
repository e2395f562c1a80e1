#pragma once
// The mail integration's run-time values that every session reset computes
// afresh: the mail program the address book prefers, the Outlook Express
// template file, the Outlook signature folder and signature file, and the
// texts already in those files.

#include <string>

namespace kelvo {

class Environment;
class Registry;

// The mail program choices of the mail setup page.
enum MailProgram : int {
  kMailNone = 0,
  kMailOutlookExpress = 1,
  kMailOutlook = 2,
  kMailEarthLink = 3,
  kMailOther = 4,
  kMailHotmail = 5,
  kMailYahoo = 6,
  // Gmail, Outlook.com, Yahoo and other webmail: the signature goes to the
  // clipboard as rich HTML, with written steps.
  kMailWebmail = 7,
  // A desktop mail program found on this computer: kMailFoundProgram + its
  // index in the discovery's list.
  kMailFoundProgram = 100,
};

struct MailPaths {
  int mailProgramChoice = kMailNone;
  std::string templateFilePath;  // Outlook Express template (normally template.html)
  std::string templateText;      // text of our registered template file, if any
  std::string signatureFolder;   // the Outlook signature folder
  std::string signatureFilePath; // Card_N.html in that folder
  std::string signatureText;     // text of that file when it exists
};

// Reads the registry and the disk and changes neither; a missing signature
// folder is created when the signature is written into it.
MailPaths ResetMailPaths(Registry &registry, const Environment &environment);

// The pieces of ResetMailPaths, each usable on its own.
int MailProgramDefault(Registry &registry);
// Sets templateFilePath and templateText.
void FindTemplateFile(Registry &registry, const Environment &environment, MailPaths &paths);
std::string SignatureFolder(Registry &registry, const Environment &environment);
// The Windows folder of the registry's SystemRoot values (the environment's
// system root when they are missing): where the signature folder lies when
// there is no profile at all.
std::string WindowsRoot(Registry &registry, const Environment &environment);

} // namespace kelvo
