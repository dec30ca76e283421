// zorvik-pelrin-cli: the reader's companion for scripting and diagnosis. It
// works on the program folder it was installed in.
#include <iostream>
#include <string>

#include "cli/Commands.h"

namespace {

int usage() {
  std::cerr << "usage: zorvik-pelrin-cli tree\n"
               "       zorvik-pelrin-cli parse SOURCE   (a path, file:// or http(s):// address)\n"
               "       zorvik-pelrin-cli refresh\n"
               "       zorvik-pelrin-cli page KEY\n"
               "       zorvik-pelrin-cli discover URL   (the feeds a web page announces)\n"
               "       zorvik-pelrin-cli import-opml FILE [FOLDER-KEY]\n"
               "       zorvik-pelrin-cli export-opml [FILE]   (standard output without FILE)\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);  // everything goes through the streams; large outputs
  if (argc < 2) return usage();
  std::string command = argv[1];
  zp::cli::openCatalogue();
  if (command == "tree" && argc == 2) return zp::cli::tree(std::cout, std::cerr);
  if (command == "parse" && argc == 3) return zp::cli::parse(argv[2], std::cout, std::cerr);
  if (command == "refresh" && argc == 2) return zp::cli::refresh(std::cout, std::cerr);
  if (command == "page" && argc == 3) return zp::cli::page(argv[2], std::cout, std::cerr);
  if (command == "discover" && argc == 3) return zp::cli::discover(argv[2], std::cout, std::cerr);
  if (command == "import-opml" && (argc == 3 || argc == 4))
    return zp::cli::importOpml(argv[2], argc == 4 ? argv[3] : "", std::cout, std::cerr);
  if (command == "export-opml" && argc <= 3)
    return zp::cli::exportOpml(argc == 3 ? argv[2] : "", std::cout, std::cerr);
  return usage();
}
