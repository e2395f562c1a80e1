#pragma once
// The command table of kelvo-cli. Each command file registers its commands
// with KELVO_CLI_COMMAND; main.cpp dispatches on the first argument and
// builds the one help text from the table.
//
// Arguments arrive as UTF-8 and output leaves as UTF-8, the program's own
// texts being UTF-8 too: they pass through unconverted.
// Exit codes: 0 done, 1 the operation failed (bad file, refused input),
// 2 bad usage (unknown option, missing argument).

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::cli {

using Args = std::vector<std::string>;

struct Command {
  const char *name;    // first word, e.g. "text" or "design"
  const char *usage;   // e.g. "text N"
  const char *summary; // one line
  int (*run)(const Args &args); // args after the command word
};

bool registerCommand(const Command &command);
const std::vector<Command> &commands();

// Prints "kelvo-cli: <message>" on stderr and returns 2.
int usageError(const std::string &message);
// Prints "kelvo-cli: <message>" on stderr and returns 1.
int failure(const std::string &message);

// Small argument helpers shared by the commands.
// Removes "--name VALUE" from args; nullopt when absent. Sets `missing` when
// the option is present without a value.
std::optional<std::string> takeOption(Args &args, const std::string &name, bool &missing);
// Removes "--name" from args; true when it was there.
bool takeFlag(Args &args, const std::string &name);
// Reads a whole decimal int (optional sign, nothing else); nullopt otherwise.
std::optional<long long> parseInt(const std::string &text);
// Writes bytes to stdout exactly (no added line end).
void writeOut(const std::string &bytes);
// Reads or writes a whole file as bytes.
std::optional<std::string> readFileBytes(const std::string &path);
bool writeFileBytes(const std::string &path, const std::string &bytes);

} // namespace kelvo::cli

#define KELVO_CLI_CAT2(a, b) a##b
#define KELVO_CLI_CAT(a, b) KELVO_CLI_CAT2(a, b)
// KELVO_CLI_COMMAND(fn, "name", "usage", "summary") { ...body using args... }
#define KELVO_CLI_COMMAND(fn, name, usage, summary)                                      \
  static int fn(const ::kelvo::cli::Args &args);                                         \
  [[maybe_unused]] static const bool KELVO_CLI_CAT(fn, _registered) =                    \
      ::kelvo::cli::registerCommand({name, usage, summary, &fn});                        \
  static int fn(const ::kelvo::cli::Args &args)
