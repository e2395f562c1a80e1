// The program-independent steps of the mail program setup: names, targets,
// choosing identities, backups, restoring and writing.

#include "core/mail/MailProgramSetup.h"

#include "core/mail/MailSetupParts.h"
#include "core/platform/AtomicFile.h"
#include "core/platform/Environment.h"
#include "core/platform/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvo {

namespace {

namespace fs = std::filesystem;

// Backups are as large as the files they keep.
constexpr std::size_t kMaxBackupSize = 16u << 20;

// Lowers ASCII letters only and leaves every other byte as it is, so names and addresses compare
// without regard to case only for A to Z.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// symlink_status makes a link whose target is gone still count as existing. When the status cannot
// be read, the type is none, and exists() then gives false.
bool exists(const std::string &path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The folders where a target's changed files live, each with the test that
// a file name there is one a setup changes.
struct BackupPlace {
  std::string folder;
  bool (*changed)(std::string_view name, const MailSetupTarget &target);
};

// Thunderbird backs up only prefs.js in the profile folder. Evolution backs up every .source file
// in the sources folder and the one signature file in <data>/signatures. KMail backs up only the
// identities file, found by its own name within its parent folder.
std::vector<BackupPlace> backupPlaces(const MailSetupTarget &target) {
  switch (target.program) {
  case MailProgramKind::Thunderbird:
    return {{target.location, [](std::string_view name, const MailSetupTarget &) {
               return name == "prefs.js";
             }}};
  case MailProgramKind::Evolution:
    return {{target.location,
             [](std::string_view name, const MailSetupTarget &) { return endsWith(name, ".source"); }},
            {target.dataFolder + "/signatures", [](std::string_view name, const MailSetupTarget &) {
               return name == kEvolutionSignatureUid;
             }}};
  case MailProgramKind::KMail:
    return {{fs::path(target.location).parent_path().string(),
             [](std::string_view name, const MailSetupTarget &t) {
               return name == fs::path(t.location).filename().string();
             }}};
  }
  return {};
}

// Backups and marks of a target: (file, backup or mark path, is a mark).
struct FoundBackup {
  std::string file;
  std::string keeper;
  bool created;
};

// For example, "prefs.js.kelvo-backup" in a profile folder yields file <folder>/prefs.js with that
// backup as keeper. Both suffixes are tried for each name, so one file can have a backup and a
// mark at once. Sorting by keeper path makes the order of a restore the same on every run.
std::vector<FoundBackup> findBackups(const MailSetupTarget &target) {
  std::vector<FoundBackup> found;
  for (const auto &place : backupPlaces(target)) {
    std::error_code ec;
    // A folder that is missing or cannot be listed adds nothing. A listing error ends that
    // folder's scan without reporting an error.
    if (place.folder.empty() || !fs::is_directory(place.folder, ec))
      continue;
    for (fs::directory_iterator it(place.folder, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      for (const bool created : {false, true}) {
        const std::string_view suffix = created ? kMailCreatedSuffix : kMailBackupSuffix;
        if (!endsWith(name, suffix))
          continue;
        const std::string base = name.substr(0, name.size() - suffix.size());
        if (place.changed(base, target))
          found.push_back({place.folder + "/" + base, it->path().string(), created});
      }
    }
  }
  std::sort(found.begin(), found.end(),
            [](const FoundBackup &a, const FoundBackup &b) { return a.keeper < b.keeper; });
  return found;
}

// fs::remove reports no error for a path that does not exist, so a file that is already gone
// counts as removed.
bool removeFile(const std::string &path, std::string &error) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) {
    error = "cannot remove " + path + ": " + ec.message();
    return false;
  }
  return true;
}

} // namespace

std::string mailProgramName(MailProgramKind program) {
  switch (program) {
  case MailProgramKind::Thunderbird: return "Thunderbird";
  case MailProgramKind::Evolution: return "Evolution";
  case MailProgramKind::KMail: return "KMail";
  }
  return {};
}

// Matching ignores ASCII case: "KMAIL" and "kmail" both give KMail. Any other name gives nullopt.
std::optional<MailProgramKind> mailProgramFromName(std::string_view name) {
  for (const auto program : {MailProgramKind::Thunderbird, MailProgramKind::Evolution, MailProgramKind::KMail})
    if (lower(name) == lower(mailProgramName(program)))
      return program;
  return std::nullopt;
}

MailSetupTarget mailSetupTarget(MailProgramKind program, const std::string &location,
                                const Environment &environment) {
  MailSetupTarget target{program, location, {}};
  // Only Evolution needs a second folder. The other kinds keep dataFolder empty, and their backup
  // places never use it.
  if (program == MailProgramKind::Evolution)
    target.dataFolder = environment.dataHome() + "/evolution";
  return target;
}

// There are three outcomes. A missing path gives true with bytes reset to nullopt, which means the
// file does not exist. A file readable within maxBytes gives true with its bytes. Anything else
// gives false with error set. A dangling link counts as existing, so the read fails for it.
bool readMailSettingsForChange(const std::string &path, std::size_t maxBytes,
                               std::optional<std::string> &bytes, std::string &error) {
  bytes.reset();
  if (!exists(path))
    return true;
  std::string read;
  if (!readFileLimited(path, maxBytes, read)) {
    error = path + " cannot be read, or is not a file of at most " + std::to_string(maxBytes) +
            " bytes; nothing was changed";
    return false;
  }
  bytes = std::move(read);
  return true;
}

std::string notUnderstoodText(const std::string &path, const std::string &reason) {
  return path + " is not understood (" + reason + "); nothing was changed";
}

// Gives indices into `available`, in its order. With no addresses, every identity is chosen.
// Several identities sharing one address are all chosen. A single unknown address gives an empty
// result with an error, even when other addresses matched.
std::vector<std::size_t> chooseIdentities(const std::vector<MailIdentity> &available,
                                          const std::vector<std::string> &addresses,
                                          const std::string &location, std::string &error) {
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < available.size(); ++i) {
    const bool wanted = addresses.empty() ||
                        std::any_of(addresses.begin(), addresses.end(), [&](const std::string &a) {
                          return lower(a) == lower(available[i].address);
                        });
    if (wanted)
      chosen.push_back(i);
  }
  for (const auto &address : addresses) {
    const bool known = std::any_of(available.begin(), available.end(), [&](const MailIdentity &id) {
      return lower(id.address) == lower(address);
    });
    if (!known) {
      error = "no identity with the address " + address + " in " + location;
      return {};
    }
  }
  if (chosen.empty())
    error = "no identity to set up in " + location;
  return chosen;
}

MailSetupPlan planMailSetup(const MailSetupTarget &target, const std::vector<std::string> &addresses,
                            const std::string &signatureHtml) {
  MailSetupPlan plan;
  switch (target.program) {
  case MailProgramKind::Thunderbird: plan = planThunderbirdSetup(target, addresses, signatureHtml); break;
  case MailProgramKind::Evolution: plan = planEvolutionSetup(target, addresses, signatureHtml); break;
  case MailProgramKind::KMail: plan = planKMailSetup(target, addresses, signatureHtml); break;
  }
  // The target and restore flag are set here, whatever the program-specific planner filled in. A
  // refused plan also loses its changes, so showing it lists nothing.
  plan.target = target;
  plan.restore = false;
  if (!plan.ok())
    plan.changes.clear();
  return plan;
}

std::vector<MailSetupTarget> foundMailSetupTargets(const MailDiscovery &found, MailProgramKind program,
                                                   const Environment &environment) {
  std::vector<MailSetupTarget> targets;
  for (const auto &one : found.programs)
    if (one.program == mailProgramName(program))
      targets.push_back(mailSetupTarget(program, one.location, environment));
  return targets;
}

// A single target is planned directly, so an unknown address is refused by that target's own
// identity check. With several targets, each is first planned with all of its identities to learn
// its addresses, then planned again for just the addresses it has. For example, addresses {a, b}
// with a in profile 1 and b in profile 2 give two plans.
std::vector<MailSetupPlan> planMailSetups(const std::vector<MailSetupTarget> &targets,
                                          const std::vector<std::string> &addresses,
                                          const std::string &signatureHtml) {
  if (targets.size() == 1)
    return {planMailSetup(targets.front(), addresses, signatureHtml)};
  std::vector<MailSetupPlan> plans;
  std::vector<bool> matched(addresses.size(), false);
  for (const auto &target : targets) {
    MailSetupPlan all = planMailSetup(target, {}, signatureHtml);
    // A refused plan is kept as it is, so that applyMailPlans later refuses everything. With no
    // addresses, the plan that covers all identities is already the answer.
    if (!all.ok() || addresses.empty()) {
      plans.push_back(std::move(all));
      continue;
    }
    std::vector<std::string> here;
    for (std::size_t i = 0; i < addresses.size(); ++i) {
      const bool has = std::any_of(all.identities.begin(), all.identities.end(),
                                   [&](const MailIdentity &id) { return lower(id.address) == lower(addresses[i]); });
      if (has) {
        here.push_back(addresses[i]);
        matched[i] = true;
      }
    }
    if (!here.empty())
      plans.push_back(planMailSetup(target, here, signatureHtml));
  }
  // Any address that no target has replaces every plan with a single refusal.
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    if (!matched[i]) {
      MailSetupPlan refused;
      refused.error = "no identity with the address " + addresses[i] + " was found";
      return {refused};
    }
  }
  // This is reached, for example, when `targets` is empty.
  if (plans.empty()) {
    MailSetupPlan refused;
    refused.error = "no place to set up";
    return {refused};
  }
  return plans;
}

// Every plan is checked before any is written, so a refusal in a later plan stops earlier plans as
// well.
bool applyMailPlans(const std::vector<MailSetupPlan> &plans, std::string &error) {
  for (const auto &plan : plans) {
    if (!plan.ok()) {
      error = plan.error;
      return false;
    }
  }
  for (const auto &plan : plans)
    if (!applyMailChanges(plan, error))
      return false;
  return true;
}

bool hasMailBackups(const MailSetupTarget &target) { return !findBackups(target).empty(); }

// For each keeper, `before` is the file as it is now. For a backup, `after` is the kept bytes,
// merged with the current file by restoredText when both exist. For a mark, `after` stays nullopt,
// so the created file is removed. Every keeper goes into `backups` for removal, even when its file
// needs no change.
MailSetupPlan planMailRestore(const MailSetupTarget &target) {
  MailSetupPlan plan;
  plan.target = target;
  plan.restore = true;
  // A restore is refused while Thunderbird holds the profile.
  if (target.program == MailProgramKind::Thunderbird && thunderbirdProfileInUse(target.location)) {
    plan.error = std::string(kCloseThunderbirdText);
    return plan;
  }
  for (const auto &backup : findBackups(target)) {
    MailFileChange change{backup.file, {}, {}};
    // A read or merge failure sets plan.error and stops the loop. The check at the end then
    // empties both lists.
    if (!readMailSettingsForChange(backup.file, kMaxBackupSize, change.before, plan.error))
      break;
    if (!backup.created) {
      std::optional<std::string> kept;
      if (!readMailSettingsForChange(backup.keeper, kMaxBackupSize, kept, plan.error))
        break;
      change.after = std::move(kept);
      if (change.before && change.after) {
        change.after = restoredText(target, backup.file, *change.before, *change.after, plan.error);
        if (!change.after)
          break;
      }
    }
    // For example, a created file that is already gone has no `before` and no `after`, so no
    // change is listed, yet its mark is still removed.
    if (change.before != change.after)
      plan.changes.push_back(std::move(change));
    plan.backups.push_back(backup.keeper);
  }
  if (!plan.ok()) {
    plan.changes.clear();
    plan.backups.clear();
  }
  return plan;
}

bool applyMailChanges(const MailSetupPlan &plan, std::string &error) {
  if (!plan.ok()) {
    error = plan.error;
    return false;
  }
  // The lock is checked again here because Thunderbird may have started after the plan was made. A
  // plan without changes does not need it.
  if (plan.target.program == MailProgramKind::Thunderbird && !plan.changes.empty() &&
      thunderbirdProfileInUse(plan.target.location)) {
    error = std::string(kCloseThunderbirdText);
    return false;
  }
  for (const auto &change : plan.changes) {
    if (!plan.restore) {
      // Keep the bytes this change replaces. A file an earlier setup created
      // keeps its mark instead, so that a restore removes it again.
      const std::string backup = change.path + std::string(kMailBackupSuffix);
      const std::string mark = change.path + std::string(kMailCreatedSuffix);
      // An existing file whose path carries no mark has its current bytes written as the backup. A
      // file with a mark is left with only that mark, so a restore deletes it rather than bringing
      // back older bytes.
      if (change.before && !exists(mark)) {
        if (!writeFileAtomically(backup, *change.before, error, 0600))
          return false;
      } else if (!change.before && !exists(backup) && !exists(mark)) {
        if (!writeFileAtomically(mark, "", error, 0600))
          return false;
      }
    }
    // An `after` of nullopt means the restore removes the file.
    if (change.after) {
      if (!writeFileAtomically(change.path, *change.after, error, 0600))
        return false;
    } else if (!removeFile(change.path, error)) {
      return false;
    }
  }
  // Backups are removed only after every file was written. An earlier failure returns first, so
  // the backups stay for another restore.
  for (const auto &backup : plan.backups)
    if (!removeFile(backup, error))
      return false;
  return true;
}

} // namespace kelvo
