#pragma once
// Whether a mail program whose settings live in the registry is set up on
// this computer: its own keys exist. The setup of a program that is not set
// up would change nothing the program reads, so it is not run at all.

#include "core/mail/MailPaths.h"

namespace kelvo {

class Registry;

// Outlook Express: the newest version key below the default identity.
// Outlook: the newest Office version key. EarthLink: the newest version key
// of EarthLink. Other choices keep no registry settings: always true.
bool MailProgramPresent(Registry &registry, MailProgram program);

} // namespace kelvo
