#pragma once
// Where the running program listens for templates: a local socket named
// after the service, the topic and the user id, in the user's runtime
// folder ($XDG_RUNTIME_DIR). Without that folder a private folder of the
// user's own under /tmp stands in; it is made with no access for others and
// refused when someone else owns it or may enter it.

#include "core/platform/Environment.h"

#include <string>

namespace kelvo {

// "KELVO.ZorbTemplate.<uid>".
std::string IntakeSocketName(unsigned uid);

// The socket's full path; empty (with `error` set) when no folder that
// only this user can reach is to be had, or the path would be too long for
// a local socket.
std::string IntakeSocketPath(const Environment &environment, unsigned uid, std::string *error = nullptr);

} // namespace kelvo
