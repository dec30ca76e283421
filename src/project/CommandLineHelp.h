#pragma once
// What both programs print for --help, --version and a refused command line,
// from the language catalogue (section "CommandLine").
#include <iosfwd>
#include <string>

#include "base/CommandLine.h"

namespace zp {

enum class Program { window, companion };

// The whole --help text, ending in a line break; name is the program's.
std::string usageText(Program program, const std::string& name);
// "<name> <version>" and a line break.
std::string versionText(const std::string& name);
// Why the command line was refused, and where help is, for stderr.
std::string refusalText(const std::string& name, const CommandLine& line);
// A command the companion does not know, or given the wrong arguments.
std::string unknownCommandText(const std::string& name, const std::string& command);

// The exit status of a command line that cannot be carried out.
constexpr int kWrongCommandLine = 2;

// Answers --help, --version (followed by more, the window's libraries) and a
// refused command line on out or err, returning the exit status; -1 when
// the program is to run.
int answerCommandLine(const CommandLine& line, Program program, const std::string& name,
                      const std::string& moreVersion, std::ostream& out, std::ostream& err);

}  // namespace zp
