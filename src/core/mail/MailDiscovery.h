#pragma once
// Which desktop mail programs the user has, and the identities (name,
// address) each one sends mail as. Only reads: a file that cannot be read or
// is not understood is listed in `notUnderstood` with the reason, and the
// search goes on with the next file.
//
// Where each program is looked for:
//   Thunderbird  ~/.thunderbird/profiles.ini, and the same below
//                ~/.var/app/org.mozilla.Thunderbird (Flatpak) and
//                ~/snap/thunderbird/common (Snap); every profile its
//                [Profile*] and [Install*] sections name, with the
//                identities of the profile's prefs.js
//   Evolution    $XDG_CONFIG_HOME/evolution/sources/*.source with a
//                [Mail Identity] section (Name, Address)
//   KMail        $XDG_CONFIG_HOME/emailidentities, its [Identity #N]
//                sections (Name, Email Address)

#include <string>
#include <vector>

namespace kelvo {

class Environment;

struct MailIdentity {
  std::string name;
  std::string address;
  bool operator==(const MailIdentity &) const = default;
};

// One profile (Thunderbird) or configuration folder/file (Evolution, KMail).
struct FoundMailProgram {
  std::string program;   // "Thunderbird", "Evolution" or "KMail"
  std::string location;  // the profile folder, sources folder or identities file
  std::vector<MailIdentity> identities;
};

struct SkippedMailFile {
  std::string path;
  std::string reason;
};

struct MailDiscovery {
  std::vector<FoundMailProgram> programs;
  std::vector<SkippedMailFile> notUnderstood;
};

// Everything found, Thunderbird first, then Evolution, then KMail.
MailDiscovery discoverMailPrograms(const Environment &environment);

// The single searches, each adding to `found`.
void discoverThunderbird(const Environment &environment, MailDiscovery &found);
void discoverEvolution(const Environment &environment, MailDiscovery &found);
void discoverKMail(const Environment &environment, MailDiscovery &found);

// Reads a settings file of at most maxBytes for the searches; false (and the
// file listed as not understood) when it exists but cannot be read whole.
// A missing file gives false and is not listed.
bool readMailSettingsFile(const std::string &path, std::size_t maxBytes, std::string &bytes,
                          MailDiscovery &found);

} // namespace kelvo
