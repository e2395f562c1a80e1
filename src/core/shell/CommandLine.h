#pragma once
// The program's command line: "-open FILE", "-template FILE",
// "-settings NNxUSER" and "-uninstall". Option words are compared in lower
// case; an option takes the following parameter as its argument.

#include <string>
#include <vector>

namespace kelvo {

struct CommandLine {
  bool uninstall = false;
  std::string openFile;     // "-open"
  std::string templateFile; // "-template"
  std::string settings;     // "-settings"

  bool anyArgument() const { return !openFile.empty() || !templateFile.empty() || !settings.empty(); }
};

// `params` are the parameters after the program name.
CommandLine ParseCommandLine(const std::vector<std::string> &params);

// What the start-up intake does with the command line: only one of the
// three arguments is handled, in this precedence.
enum class StartIntake { None, Open, Template, Settings };
StartIntake ChooseStartIntake(const CommandLine &line);

// The "-settings" argument: two decimal digits (a mail-program page mode),
// one character, then the user name.
struct SettingsArgument {
  int mode = 0;          // 0 when the first two characters are not a number
  std::string userName;  // the rest, normalised as a user name
  // A mail-program page is opened only for modes 39 and 40 with a user name
  // of at least 3 characters.
  bool opensPage() const { return (mode == 39 || mode == 40) && userName.size() >= 3; }
};
SettingsArgument ParseSettingsArgument(const std::string &argument);

} // namespace kelvo
