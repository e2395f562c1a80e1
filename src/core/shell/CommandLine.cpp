/*
 * Turns the parameter list into a CommandLine, picks the one argument start-up acts on, and splits
 * a "-settings" argument into a page mode and a normalised user name. ChooseStartIntake and
 * ParseSettingsArgument both work on what ParseCommandLine fills in.
 */
#include "core/shell/CommandLine.h"

#include "core/service/UserName.h"

#include <cctype>

namespace kelvo {

namespace {
std::string lower(std::string s) {
  for (auto &c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
} // namespace

CommandLine ParseCommandLine(const std::vector<std::string> &params) {
  CommandLine line;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const std::string word = lower(params[i]);
    const bool hasNext = i + 1 < params.size();
    // Only the option word is lower-cased; its argument is kept as given. A repeated option
    // overwrites the earlier value, so the last one wins. An option with no following parameter is
    // ignored.
    if (word == "-uninstall") {
      line.uninstall = true;
    } else if (word == "-open" && hasNext) {
      line.openFile = params[i + 1];
    } else if (word == "-template" && hasNext) {
      line.templateFile = params[i + 1];
    } else if (word == "-settings" && hasNext) {
      line.settings = params[i + 1];
    }
    // The argument itself is compared with the option words on the next
    // round, which matters only when it equals one of them.
  }
  return line;
}

StartIntake ChooseStartIntake(const CommandLine &line) {
  if (!line.openFile.empty())
    return StartIntake::Open;
  if (!line.templateFile.empty())
    return StartIntake::Template;
  if (!line.settings.empty())
    return StartIntake::Settings;
  return StartIntake::None;
}

SettingsArgument ParseSettingsArgument(const std::string &argument) {
  SettingsArgument result;
  // On a shorter argument substr gives what exists, so an empty argument keeps mode 0. For
  // example, "39xjoe" gives 39 and "5" gives 5. "5x" gives 0 because the one-digit case applies
  // only to a one-character argument.
  const std::string digits = argument.substr(0, 2);
  if (digits.size() == 2 && std::isdigit(static_cast<unsigned char>(digits[0])) &&
      std::isdigit(static_cast<unsigned char>(digits[1])))
    result.mode = (digits[0] - '0') * 10 + (digits[1] - '0');
  else if (digits.size() == 1 && std::isdigit(static_cast<unsigned char>(digits[0])))
    result.mode = digits[0] - '0';
  // The third character is skipped whatever it is. An argument of three characters or fewer gives
  // an empty name.
  result.userName = NormalizeUserName(argument.size() > 3 ? argument.substr(3) : std::string());
  return result;
}

} // namespace kelvo
