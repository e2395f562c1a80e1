#pragma once
// The mail integration of one session of the main window: its run-time
// values (paths, signature options) and the operations on them. The main
// window owns one, resets it with every session reset and hands it to the
// mail setup pages and the signature template window.
//
//   MailSession mail(registry, Environment::fromProcess(), lang);
//   mail.ResetMailPaths();
//   mail.options().serverUrl = baseUrl;
//   mail.options().userName = signedInName;
//   if (!mail.SetUpOutlook(addToReplies))
//     warn(mail.SignatureFailureText());
//
// Each setup's registry and file changes are kept in lastChanges().

#include <string>
#include <vector>

#include "core/mail/EarthLinkSetup.h"
#include "core/mail/MailPaths.h"
#include "core/mail/OutlookExpressKeys.h"
#include "core/mail/SignatureOptions.h"
#include "core/mail/SignatureProducer.h"
#include "core/platform/Environment.h"

namespace kelvo {

class Registry;
class SignatureSaveDialog;
class TLang;

class MailSession {
public:
  MailSession(Registry &registry, Environment environment, const TLang &lang);

  MailPaths &paths() { return paths_; }
  const MailPaths &paths() const { return paths_; }
  SignatureOptions &options() { return options_; }
  const SignatureOptions &options() const { return options_; }
  // The save dialog offered when the signature file cannot be written
  // (nullptr: none); not owned.
  void setSaveDialog(SignatureSaveDialog *dialog) { dialog_ = dialog; }

  // Recomputes the paths and texts and empties the signature description;
  // the other options are the caller's (user, server, show card, origin).
  void ResetMailPaths();

  std::string ProduceSignature(SignatureCharset charset = SignatureCharset::Utf8) const;
  // Write the produced signature, or the given text (the signature template
  // window saves what the user edited).
  bool WriteSignatureFiles();
  bool WriteSignatureFiles(const std::string &html);
  // The text the signature template window opens with: the template file
  // (Outlook Express) or the signature file (Outlook) as it is on disk when
  // it can be read and is not blank, else the text held in memory. Whichever
  // entry opened the window, an edit saved to the file is what comes back.
  std::string TemplateWindowText(bool outlookExpress);
  bool WriteTemplateFile();
  bool WriteTemplateFile(const std::string &html);
  // Warning 2550, a blank and the signature file path (or the template file
  // path, the Outlook Express signature file).
  std::string SignatureFailureText() const;
  std::string TemplateFailureText() const;

  // False when the template file cannot be written (nothing is changed then).
  // False when the program's own registry keys are missing (see
  // MailProgramPresent); its setup then must not run.
  bool ProgramPresent(MailProgram program) const;
  // The warning shown instead of a success note for such a program.
  std::string ProgramNotSetUpText(MailProgram program) const;
  bool SetUpOutlookExpress(bool addToReplies);
  // False when the signature files cannot be written (nothing is changed then).
  bool SetUpOutlook(bool addToReplies);
  void SetUpEarthLink(bool addToReplies, const std::string &identity);
  EarthLinkIdentityList EarthLinkIdentities() const;
  OurSignature FindOurSignature() const;
  void ReRegisterTemplateFile();

  // Applies the rename rule of the signature description; false (path
  // unchanged) when the description cannot be a file name.
  bool RenameSignatureFile(const std::string &description);
  // The signature template window's check (see TemplateIncludesCard).
  bool TemplateIncludesCard(const std::string &text) const;

  // What the last setup or ReRegisterTemplateFile changed (see MailChanges).
  const std::vector<std::string> &lastChanges() const { return lastChanges_; }

private:
  Registry &registry_;
  Environment environment_;
  const TLang &lang_;
  MailPaths paths_;
  SignatureOptions options_;
  SignatureSaveDialog *dialog_ = nullptr;
  std::vector<std::string> lastChanges_;
};

} // namespace kelvo
