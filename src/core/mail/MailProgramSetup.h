#pragma once
// Puts the card signature into the desktop mail programs' own settings files
// (Thunderbird, Evolution, KMail) and takes it out again.
//
// Work goes in two steps so that a caller can show what would change before
// anything is written: plan* reads the files and computes their new bytes,
// applyMailChanges writes them. A plan that cannot be applied carries an
// error and no changes (a running Thunderbird, a file that is not
// understood, an identity that is not there); nothing is written then.
//
// What a setup changes, per chosen identity:
//   Thunderbird  prefs.js of the profile: the identity's HTML signature text
//                (htmlSigFormat, htmlSigText, attach_signature off) and HTML
//                composition; every <IMG> of the signature carries
//                moz-do-not-send="true" so the card goes as a link.
//   Evolution    a signature source (<sources>/kelvo-card-signature.source,
//                MimeType=text/html) with its HTML file in
//                <data>/signatures/, and the identity's SignatureUid.
//   KMail        the identity's inline HTML signature (Signature Type,
//                Inline Signature, Inlined Html, Signature Enabled).
// Only the values named above change; every other byte of a file stays.
//
// Backups: before a file is replaced, its previous bytes are kept beside it
// as <file>.kelvo-backup (a file the setup creates gets an empty
// <file>.kelvo-new mark instead). planMailRestore puts those back (and
// removes created files); applying it removes the backups. When the program
// or the user changed other settings of a file since the setup (Thunderbird
// writes prefs.js again whenever it closes), the restore puts back only the
// values the setup set and keeps the rest of the file as it is now.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mail/MailDiscovery.h"

namespace kelvo {

class Environment;

enum class MailProgramKind { Thunderbird, Evolution, KMail };

// "Thunderbird", "Evolution", "KMail" (as FoundMailProgram::program).
std::string mailProgramName(MailProgramKind program);
// From a program name in any letter case ("thunderbird", "KMail").
std::optional<MailProgramKind> mailProgramFromName(std::string_view name);

// The text shown when a Thunderbird profile is in use.
inline constexpr std::string_view kCloseThunderbirdText =
    "Close Thunderbird, then press Modify settings again";

// Suffixes of the backup beside a changed file and of the mark beside a
// created one.
inline constexpr std::string_view kMailBackupSuffix = ".kelvo-backup";
inline constexpr std::string_view kMailCreatedSuffix = ".kelvo-new";

// Name of the Evolution signature source and of its HTML file.
inline constexpr std::string_view kEvolutionSignatureUid = "kelvo-card-signature";

// Where one program keeps the settings a setup changes.
struct MailSetupTarget {
  MailProgramKind program = MailProgramKind::Thunderbird;
  // As FoundMailProgram::location: the Thunderbird profile folder, the
  // Evolution sources folder, the KMail identities file.
  std::string location;
  // Evolution only: the folder that holds "signatures"
  // ($XDG_DATA_HOME/evolution).
  std::string dataFolder;
};

// The target of a found program (or of a location the user names), with the
// folders of `environment` filled in.
MailSetupTarget mailSetupTarget(MailProgramKind program, const std::string &location,
                                const Environment &environment);

struct MailFileChange {
  std::string path;
  std::optional<std::string> before;  // nullopt: the file does not exist
  std::optional<std::string> after;   // nullopt: the file is removed
};

struct MailSetupPlan {
  MailSetupTarget target;
  bool restore = false;                 // made by planMailRestore
  std::string error;                    // why nothing may change; empty when fine
  std::vector<MailFileChange> changes;  // files whose bytes change; empty: nothing to do
  std::vector<MailIdentity> identities; // the identities a setup covers
  std::vector<std::string> backups;     // restore: the backups and marks it removes

  bool ok() const { return error.empty(); }
};

// The changes that give the identities with the given addresses (all of the
// target's identities when `addresses` is empty) the signature
// `signatureHtml`, and make the program send it as HTML. Running it on the
// result of an applied plan gives no changes.
MailSetupPlan planMailSetup(const MailSetupTarget &target, const std::vector<std::string> &addresses,
                            const std::string &signatureHtml);

// The targets of every place `found` lists for the program.
std::vector<MailSetupTarget> foundMailSetupTargets(const MailDiscovery &found, MailProgramKind program,
                                                   const Environment &environment);

// Plans for several places of one program (all profiles of Thunderbird):
// each place covers the chosen addresses it has (all of its identities when
// `addresses` is empty); a place without any of them is left out. An
// address that no place has gives a single plan that carries the error.
std::vector<MailSetupPlan> planMailSetups(const std::vector<MailSetupTarget> &targets,
                                          const std::vector<std::string> &addresses,
                                          const std::string &signatureHtml);

// The changes that put the backups of the target back; no changes when
// there are none.
MailSetupPlan planMailRestore(const MailSetupTarget &target);

// True when the target has backups that a restore would put back.
bool hasMailBackups(const MailSetupTarget &target);

// Writes plans only when every one of them is ok(), so that a refusal in one
// place changes nothing anywhere; stops at the first write that fails.
bool applyMailPlans(const std::vector<MailSetupPlan> &plans, std::string &error);

// Writes a plan that is ok(): every file atomically; a setup keeps the
// previous bytes as backups first, a restore removes the backups after. The
// Thunderbird lock is checked again just before writing. False with a short
// error when a file could not be written (files written before stay).
bool applyMailChanges(const MailSetupPlan &plan, std::string &error);

// True while a Thunderbird process holds the profile (its lock file is
// locked, or its lock link names a process that runs).
bool thunderbirdProfileInUse(const std::string &profileFolder);

// The change as a unified diff ("--- a/PATH", "+++ b/PATH", hunks with three
// lines of context; /dev/null for a file that is created or removed).
std::string mailChangeDiff(const MailFileChange &change);

} // namespace kelvo
