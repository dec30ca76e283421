/*
 * Turns a program's arguments into a CommandLine under that program's rules, and an argument into
 * a feed's address. parseCommandLine walks the arguments once and keeps the first refusal through
 * refuse. It checks addresses with channelAddressOf against "/", where only whether the result is
 * empty matters. channelAddressOf relies on schemeOf to tell a scheme from a file name.
 */
#include "base/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string_view>

namespace zp {
namespace {

bool startsWithNoCase(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char wanted, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == wanted;
         });
}

// The scheme of an address: letters, digits, + - . after a letter, then ':'.
// A single letter is no scheme (C:), nor is a name with a slash before ':'.
std::string schemeOf(const std::string& text) {
  const size_t colon = text.find(':');
  // colon < 2 turns "C:/x" (colon at 1) into a file name.
  if (colon == std::string::npos || colon < 2 || !std::isalpha(static_cast<unsigned char>(text[0])))
    return {};
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  std::string scheme = text.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

void refuse(CommandLine& line, CommandLine::Refusal why, const std::string& argument) {
  if (line.action != CommandLine::Action::run) return;  // the first one is told
  line.action = CommandLine::Action::refused;
  line.refusal = why;
  line.refused = argument;
}

}  // namespace

// Fields in order: refreshAll, search, maxArguments, addresses.
CommandLineRules windowRules() { return {true, false, 1, true}; }
CommandLineRules companionRules() { return {false, true, -1, false}; }

CommandLine parseCommandLine(const std::vector<std::string>& args, const CommandLineRules& rules) {
  CommandLine line;
  bool options = true;
  bool help = false;
  bool version = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" every later argument, even "-x", is taken as an argument.
    if (options && arg == "--") {
      options = false;
    } else if (options && (arg == "--help" || arg == "-h")) {
      help = true;
    } else if (options && arg == "--version") {
      version = true;
    } else if (options && arg == "--data") {
      // The next argument is taken whatever it is: "--data --help" sets the folder to "--help".
      if (i + 1 < args.size() && !args[i + 1].empty())
        line.dataFolder = args[++i];
      else
        refuse(line, CommandLine::Refusal::missingValue, arg);
    } else if (options && arg.starts_with("--data=")) {
      // 7 is the length of "--data=".
      line.dataFolder = arg.substr(7);
      if (line.dataFolder.empty()) refuse(line, CommandLine::Refusal::missingValue, "--data");
    } else if (options && rules.refreshAll && arg == "--refresh-all") {
      line.refreshAll = true;
    } else if (options && rules.search && arg == "--json") {
      line.json = true;
    } else if (options && rules.search && arg == "--scope") {
      if (i + 1 < args.size() && !args[i + 1].empty())
        line.scope = args[++i];
      else
        refuse(line, CommandLine::Refusal::missingValue, arg);
    } else if (options && arg.size() > 1 && arg.front() == '-') {
      refuse(line, CommandLine::Refusal::unknownOption, arg);
    } else if (rules.maxArguments >= 0 &&
               line.arguments.size() >= static_cast<size_t>(rules.maxArguments)) {
      refuse(line, CommandLine::Refusal::tooManyArguments, arg);
    } else if (rules.addresses && channelAddressOf(arg, "/").empty()) {
      refuse(line, CommandLine::Refusal::notAnAddress, arg);
    } else {
      line.arguments.push_back(arg);
    }
  }
  if (help || version) {
    // help wins over version when both are given.
    line.action = help ? CommandLine::Action::help : CommandLine::Action::version;
    line.refusal = CommandLine::Refusal::none;
    line.refused.clear();
  }
  return line;
}

std::string channelAddressOf(const std::string& argument, const std::string& workingFolder) {
  if (argument.empty()) return {};
  const std::string scheme = schemeOf(argument);
  if (scheme == "http" || scheme == "https" || scheme == "file") return argument;
  if (scheme == "feed" || scheme == "feeds") {
    std::string rest = argument.substr(scheme.size() + 1);
    // feed:https://h/f wraps a whole address.
    if (startsWithNoCase(rest, "http://") || startsWithNoCase(rest, "https://")) return rest;
    if (rest.starts_with("//")) rest.erase(0, 2);
    if (rest.empty()) return {};
    return (scheme == "feeds" ? "https://" : "http://") + rest;
  }
  if (!scheme.empty()) return {};
  const std::filesystem::path path =
      std::filesystem::path(workingFolder) / std::filesystem::path(argument);
  return "file://" + path.lexically_normal().string();
}

}  // namespace zp
