#pragma once
// The client side of the template intake: hands a macro to the program
// that runs for this user, over its local socket, and waits for its
// answer. Used by a second start of the program and by kelvo-cli.

#include <string>
#include <string_view>

namespace kelvo {

enum class HandOverResult {
  Delivered, // the running program took the macro
  NoProgram, // nothing listens on the socket (missing, or left by a crash)
  Failed,    // something listens but did not take the macro; see `error`
};

// `timeoutMs` bounds the whole exchange. A listener that belongs to another
// user is never given the macro.
HandOverResult HandOverMacro(const std::string &socketPath, std::string_view macro, int timeoutMs,
                             std::string *error = nullptr);

// True when a program answers on the socket (used before listening, to
// tell a live program from a socket file a crashed one left behind).
bool IntakeIsAnswering(const std::string &socketPath);

} // namespace kelvo
