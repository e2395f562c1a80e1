// Text table commands: look up numbered texts, expand macros, and read the
// country list. Arguments and output are UTF-8, as the table's texts are.

#include "cli/Command.h"
#include "core/text/TLang.h"

#include <climits>

namespace kelvo::cli {

namespace {

// The built-in table with the given signed-in user name (empty: nobody).
TLang table(const std::string &userName = {}) {
  TLang lang;
  lang.LoadBuiltInTable();
  lang.SetUserNameSource([userName] { return userName; });
  return lang;
}

void printLine(const std::string &text) { writeOut(text + "\n"); }

// A number argument as an int; nullopt when it is not a whole decimal number.
// Numbers beyond int are clamped: no row, country or index can lie there, and
// the lookup then reports "none" as for any other missing one.
std::optional<int> numberArg(const std::string &text) {
  const auto value = parseInt(text);
  if (!value)
    return std::nullopt;
  if (*value > INT_MAX)
    return INT_MAX;
  if (*value < INT_MIN)
    return INT_MIN;
  return static_cast<int>(*value);
}

} // namespace

KELVO_CLI_COMMAND(textCommand, "text", "text N", "print text number N of the text table") {
  if (args.size() != 1)
    return usageError("text: expected one number (text N)");
  const auto number = numberArg(args[0]);
  if (!number)
    return usageError("text: '" + args[0] + "' is not a number");
  printLine(table().GetText(*number));
  return 0;
}

KELVO_CLI_COMMAND(expandCommand, "expand", "expand TEXT [--user NAME]",
                  "expand the <#n> macros of TEXT (NAME: the signed-in user)") {
  Args rest = args;
  bool missing = false;
  const auto user = takeOption(rest, "--user", missing);
  if (missing)
    return usageError("expand: --user needs a name");
  if (rest.size() != 1)
    return usageError("expand: expected one text (expand TEXT [--user NAME])");
  printLine(table(user.value_or("")).ExpandMacros(rest[0]));
  return 0;
}

KELVO_CLI_COMMAND(countryCommand, "country", "country INDEX | country --code N",
                  "print the country name at INDEX, or the index of country number N") {
  Args rest = args;
  bool missing = false;
  const auto code = takeOption(rest, "--code", missing);
  if (missing)
    return usageError("country: --code needs a number");
  if (rest.size() != (code ? 0u : 1u))
    return usageError("country: expected one number (country INDEX | country --code N)");
  const std::string &arg = code ? *code : rest[0];
  const auto number = numberArg(arg);
  if (!number)
    return usageError("country: '" + arg + "' is not a number");
  if (code)
    writeOut(std::to_string(table().CountryIndex(*number)) + "\n");
  else
    printLine(table().CountryName(*number));
  return 0;
}

} // namespace kelvo::cli
