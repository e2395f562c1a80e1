// kelvo-cli template: hands a template file to the program running for
// this user, exactly as opening the file a second time would.

#include "cli/Command.h"
#include "core/intake/IntakeSocketPath.h"
#include "core/intake/TemplateHandOver.h"
#include "core/intake/TemplateMacro.h"
#include "core/platform/Environment.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr int kHandOverMilliseconds = 3000;

int templateSend(kelvo::cli::Args args) {
  if (args.size() != 1 || args[0].empty() || args[0].front() == '-')
    return kelvo::cli::usageError("template send: exactly one FILE.kt is needed");
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(args[0], ec);
  if (ec)
    return kelvo::cli::failure("template send: " + args[0] + ": " + ec.message());
  std::string error;
  const std::string socket = kelvo::IntakeSocketPath(kelvo::Environment::fromProcess(), ::getuid(), &error);
  if (socket.empty())
    return kelvo::cli::failure("template send: " + error);
  const std::string macro = kelvo::OpenTemplateMacro(absolute.lexically_normal().string());
  switch (kelvo::HandOverMacro(socket, macro, kHandOverMilliseconds, &error)) {
  case kelvo::HandOverResult::Delivered:
    return 0;
  case kelvo::HandOverResult::NoProgram:
    return kelvo::cli::failure("template send: the program is not running for this user (nothing listens on " +
                               socket + ")");
  case kelvo::HandOverResult::Failed:
    break;
  }
  return kelvo::cli::failure("template send: " + error);
}

} // namespace

KELVO_CLI_COMMAND(templateCommand, "template", "template send FILE.kt",
                  "hand a template to the running program, as opening the file would") {
  if (args.empty())
    return kelvo::cli::usageError("template: a subcommand is needed (send)");
  if (args[0] != "send")
    return kelvo::cli::usageError("template: unknown subcommand " + args[0]);
  return templateSend(kelvo::cli::Args(args.begin() + 1, args.end()));
}
