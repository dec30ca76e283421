// zorvik-pelrin-cli: the reader's companion for scripting and diagnosis. It
// works on the data folder the window would use, or the one --data names.
#include <iostream>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "base/DataLocations.h"
#include "cli/Commands.h"
#include "project/CommandLineHelp.h"

namespace {

constexpr const char* kName = "zorvik-pelrin-cli";

int run(const zp::CommandLine& line) {
  const std::vector<std::string>& args = line.arguments;
  const size_t n = args.size();
  const std::string& command = args[0];
  if (command == "search" && n == 2)
    return zp::cli::search(args[1], line.scope, line.json, std::cout, std::cerr);
  if (line.json || !line.scope.empty()) {
    std::cerr << zp::unknownCommandText(kName, command);
    return zp::kWrongCommandLine;
  }
  if (command == "tree" && n == 1) return zp::cli::tree(std::cout, std::cerr);
  if (command == "parse" && n == 2) return zp::cli::parse(args[1], std::cout, std::cerr);
  if (command == "refresh" && n == 1) return zp::cli::refresh(std::cout, std::cerr);
  if (command == "page" && n == 2) return zp::cli::page(args[1], std::cout, std::cerr);
  if (command == "discover" && n == 2) return zp::cli::discover(args[1], std::cout, std::cerr);
  if (command == "import-opml" && (n == 2 || n == 3))
    return zp::cli::importOpml(args[1], n == 3 ? args[2] : "", std::cout, std::cerr);
  if (command == "export-opml" && n <= 2)
    return zp::cli::exportOpml(n == 2 ? args[1] : "", std::cout, std::cerr);
  std::cerr << zp::unknownCommandText(kName, command);
  return zp::kWrongCommandLine;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);  // everything goes through the streams; large outputs
  const zp::CommandLine line =
      zp::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), zp::companionRules());
  zp::useLocations(zp::decideLocations(zp::processLocationInputs(line.dataFolder)));
  zp::cli::openCatalogue();
  const int answered =
      zp::answerCommandLine(line, zp::Program::companion, kName, "", std::cout, std::cerr);
  if (answered >= 0) return answered;
  if (line.arguments.empty()) {
    std::cerr << zp::unknownCommandText(kName, "");
    return zp::kWrongCommandLine;
  }
  // A failure shows as the project's own when the command reads it.
  static_cast<void>(zp::prepareDataFolder());
  return run(line);
}
