// kelvo-cli: the headless tool over the program's libraries.

#include "cli/Command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

namespace kelvo::cli {

namespace {
std::vector<Command> &table() {
  static std::vector<Command> t;
  return t;
}

void printHelp(std::FILE *to) {
  std::fprintf(to, "Usage: kelvo-cli COMMAND [ARGS]\n\nCommands:\n");
  auto sorted = table();
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Command &a, const Command &b) { return std::string(a.name) < b.name; });
  for (const auto &c : sorted)
    std::fprintf(to, "  %-58s %s\n", c.usage, c.summary);
  std::fprintf(to, "\n  %-58s %s\n  %-58s %s\n", "--help", "this text", "--version",
               "the program's version");
  std::fprintf(to, "\nExit codes: 0 done, 1 the operation failed, 2 bad usage.\n");
}
} // namespace

bool registerCommand(const Command &command) {
  table().push_back(command);
  return true;
}

const std::vector<Command> &commands() { return table(); }

int usageError(const std::string &message) {
  std::fprintf(stderr, "kelvo-cli: %s\n", message.c_str());
  return 2;
}

int failure(const std::string &message) {
  std::fprintf(stderr, "kelvo-cli: %s\n", message.c_str());
  return 1;
}

std::optional<std::string> takeOption(Args &args, const std::string &name, bool &missing) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != name)
      continue;
    if (i + 1 >= args.size()) {
      missing = true;
      args.erase(args.begin() + static_cast<long>(i));
      return std::nullopt;
    }
    std::string value = args[i + 1];
    args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
    return value;
  }
  return std::nullopt;
}

bool takeFlag(Args &args, const std::string &name) {
  auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end())
    return false;
  args.erase(it);
  return true;
}

std::optional<long long> parseInt(const std::string &text) {
  if (text.empty() || text.size() > 19)
    return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i >= text.size())
    return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

void writeOut(const std::string &bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
}

std::optional<std::string> readFileBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad())
    return std::nullopt;
  return bytes;
}

bool writeFileBytes(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out)
    return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return !out.fail();
}

} // namespace kelvo::cli

int main(int argc, char **argv) {
  using namespace kelvo::cli;
  Args args(argv + 1, argv + argc);
  if (args.empty()) {
    printHelp(stderr);
    return 2;
  }
  const std::string word = args.front();
  if (word == "--help" || word == "-h" || word == "help") {
    printHelp(stdout);
    return 0;
  }
  if (word == "--version") {
    std::printf("kelvo-cli 5.30\n");
    return 0;
  }
  for (const auto &c : commands()) {
    if (word == c.name)
      return c.run(Args(args.begin() + 1, args.end()));
  }
  return usageError("unknown command '" + word + "' (see kelvo-cli --help)");
}
