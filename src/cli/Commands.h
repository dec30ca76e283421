#pragma once
// The commands of zorvik-pelrin-cli. Each returns the process's exit status.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace zp {
class ProgramLock;
class clsProject;
}  // namespace zp

namespace zp::cli {

// Prints the project as an indented tree: type, title, URL and key a line.
int tree(std::ostream& out, std::ostream& err);
// Loads a feed as a channel would and prints it as JSON.
int parse(const std::string& source, std::ostream& out, std::ostream& err);
// Merges every channel of the project once, in tree order.
int refresh(std::ostream& out, std::ostream& err);
// Prints the feeds that the web page at address announces, one a line.
int discover(const std::string& address, std::ostream& out, std::ostream& err);
// Writes tempRSS.html for a project item key or a news key.
int page(const std::string& key, std::ostream& out, std::ostream& err);
// Prints the news that match the query (search/SearchQuery.h), newest
// first, at most 200: title, channel, date and news key a line, or a JSON
// list; within the channels at or below scopeKey when given.
int search(const std::string& query, const std::string& scopeKey, bool json, std::ostream& out,
           std::ostream& err);

// Adds the subscriptions of an OPML file into the folder under folderKey
// (the top level when empty), saves the project once and prints a line for
// every item added and every outline skipped, with the reason.
int importOpml(const std::string& file, const std::string& folderKey, std::ostream& out,
               std::ostream& err);
// Writes the project's subscriptions as OPML into file, or to out when file
// is empty.
int exportOpml(const std::string& file, std::ostream& out, std::ostream& err);

// Opens the language file the settings of the data folder choose.
void openCatalogue();

// A command that writes holds the program folder's lock while it runs; when
// the window (or another command) holds it, the command is refused with a
// message and this exit status.
constexpr int kRefusedWhileRunning = 3;
std::unique_ptr<ProgramLock> lockProgramFolder(std::ostream& err);
// Shared by the commands: the word of an item type as tree prints it, and
// the project file loaded (on failure reported as the window does, false).
const char* typeWord(int type);
bool loadProject(clsProject& project, std::ostream& err);

}  // namespace zp::cli
