/*
 * Binds one registry, environment and text table to the held paths and signature options, and
 * hands each operation to the free function of the same name in namespace kelvo with those members
 * filled in. ResetMailPaths has to run before the paths are used, since the writes, the failure
 * texts and both setups read paths_. Each setup builds a fresh MailChanges on the shared registry
 * and, once the free function returns, keeps its record in lastChanges_ in place of the previous
 * one. Signatures are produced anew from options_ at every write or setup.
 */
#include "core/mail/MailSession.h"

#include "core/mail/MailChanges.h"
#include "core/mail/MailFiles.h"
#include "core/mail/MailProgramPresence.h"
#include "core/mail/MailTexts.h"
#include "core/mail/OutlookExpressSetup.h"
#include "core/mail/OutlookSetup.h"
#include "core/mail/SignatureFiles.h"
#include "core/mail/SignatureProducer.h"
#include "core/mail/SignatureRename.h"
#include "core/mail/TemplateCheck.h"
#include "core/text/TLang.h"

namespace kelvo {

MailSession::MailSession(Registry &registry, Environment environment, const TLang &lang)
    : registry_(registry), environment_(std::move(environment)), lang_(lang) {}

void MailSession::ResetMailPaths() {
  // The kelvo:: qualifier reaches the free function; unqualified, lookup would find this member
  // instead.
  paths_ = kelvo::ResetMailPaths(registry_, environment_);
  options_.description.clear();
}

// Built from options_ at each call, so an option changed by the caller shows up in the next write
// without a reset.
std::string MailSession::ProduceSignature(SignatureCharset charset) const {
  return kelvo::ProduceSignature(options_, lang_, charset);
}

// The default charset applies here, so the files get the UTF-8 form.
bool MailSession::WriteSignatureFiles() { return WriteSignatureFiles(ProduceSignature()); }

bool MailSession::WriteSignatureFiles(const std::string &html) {
  return kelvo::WriteSignatureFiles(paths_, html, dialog_);
}

std::string MailSession::TemplateWindowText(bool outlookExpress) {
  const std::string &path = outlookExpress ? paths_.templateFilePath : paths_.signatureFilePath;
  // A reference into paths_: a readable, non-blank file on disk replaces the held copy, so later
  // calls fall back to the last text read. A blank file leaves the held text as it was, and that
  // is returned.
  std::string &held = outlookExpress ? paths_.templateText : paths_.signatureText;
  if (IsExistingFile(path))
    if (auto onDisk = ReadTextFile(path); onDisk && !IsBlank(*onDisk))
      held = *onDisk;
  return held;
}

bool MailSession::WriteTemplateFile() { return WriteTemplateFile(ProduceSignature()); }

bool MailSession::WriteTemplateFile(const std::string &html) {
  return kelvo::WriteTemplateFile(paths_, html);
}

std::string MailSession::SignatureFailureText() const {
  return SignatureFailureMessage(lang_, paths_.signatureFilePath);
}

std::string MailSession::TemplateFailureText() const {
  return SignatureFailureMessage(lang_, paths_.templateFilePath);
}

bool MailSession::ProgramPresent(MailProgram program) const {
  return MailProgramPresent(registry_, program);
}

std::string MailSession::ProgramNotSetUpText(MailProgram program) const {
  // The names the mail setup page lists the programs by.
  const int name = program == kMailOutlookExpress ? 321 : program == kMailOutlook ? 322 : 323;
  return ProgramNotSetUpMessage(lang_, lang_.GetText(name));
}

bool MailSession::SetUpOutlookExpress(bool addToReplies) {
  MailChanges changes(registry_);
  const bool ok = kelvo::SetUpOutlookExpress(changes, paths_, ProduceSignature(), addToReplies);
  // The record is taken after the call whether it succeeded or not, so lastChanges() reflects this
  // attempt.
  lastChanges_ = changes.record();
  return ok;
}

bool MailSession::SetUpOutlook(bool addToReplies) {
  MailChanges changes(registry_);
  const bool ok = kelvo::SetUpOutlook(changes, paths_, ProduceSignature(), dialog_, addToReplies);
  lastChanges_ = changes.record();
  return ok;
}

void MailSession::SetUpEarthLink(bool addToReplies, const std::string &identity) {
  MailChanges changes(registry_);
  // EarthLink keeps its signature as a Windows-1252 string value.
  kelvo::SetUpEarthLink(changes, ProduceSignature(SignatureCharset::Windows1252), addToReplies, identity);
  lastChanges_ = changes.record();
}

EarthLinkIdentityList MailSession::EarthLinkIdentities() const {
  return kelvo::EarthLinkIdentities(registry_);
}

OurSignature MailSession::FindOurSignature() const {
  return kelvo::FindOurSignature(registry_, OutlookExpressKey(registry_));
}

void MailSession::ReRegisterTemplateFile() {
  MailChanges changes(registry_);
  kelvo::ReRegisterTemplateFile(changes, paths_);
  lastChanges_ = changes.record();
}

bool MailSession::RenameSignatureFile(const std::string &description) {
  // Only the held path is updated here; on nullopt it stays as it was and the result is false.
  auto renamed = RenamedSignaturePath(paths_.signatureFilePath, description);
  if (!renamed)
    return false;
  paths_.signatureFilePath = *renamed;
  return true;
}

bool MailSession::TemplateIncludesCard(const std::string &text) const {
  return kelvo::TemplateIncludesCard(text, options_.serverUrl, options_.userName);
}

} // namespace kelvo
