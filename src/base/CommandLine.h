#pragma once
// The options both programs take, read from their arguments without acting
// on them. Options may come anywhere before "--"; --data takes its value as
// the next argument or after "=".
#include <string>
#include <vector>

namespace zp {

struct CommandLine {
  enum class Action { run, help, version, refused };
  enum class Refusal { none, unknownOption, missingValue, notAnAddress, tooManyArguments };
  Action action = Action::run;
  Refusal refusal = Refusal::none;
  std::string refused;                 // the argument refused
  std::string dataFolder;              // --data DIR
  bool refreshAll = false;             // --refresh-all (the window's)
  std::string scope;                   // --scope KEY (the companion's search)
  bool json = false;                   // --json (likewise)
  std::vector<std::string> arguments;  // the rest, in order
};

// What a program accepts besides --help, --version and --data.
struct CommandLineRules {
  bool refreshAll = false;  // --refresh-all
  bool search = false;      // --scope KEY and --json
  int maxArguments = -1;    // -1: any number
  bool addresses = false;   // each argument is a feed's address or file
};
// The window: --refresh-all and one address. The companion: any arguments,
// and the options of its search.
CommandLineRules windowRules();
CommandLineRules companionRules();

// args without the program's name. --help and --version win over the rest
// and over a refusal that comes after them.
CommandLine parseCommandLine(const std::vector<std::string>& args, const CommandLineRules& rules);

// An address given on the command line as the add-channel dialog takes it:
// feed:https://h/f and feeds://h/f name https addresses, feed://h/f and
// feed:h/f http ones; http(s) and file:// addresses stay; anything else
// without a scheme is a file, made absolute against workingFolder. "" for an
// address of another scheme.
std::string channelAddressOf(const std::string& argument, const std::string& workingFolder);

}  // namespace zp
