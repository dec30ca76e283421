#pragma once
// Subscriptions in and out as OPML, the format every feed reader exchanges
// them in (1.0 and 2.0 are read, 2.0 is written).
//
// Reading maps outlines to items: an outline with xmlUrl is a channel (title
// from "title", else "text", else the address), one of type "link" with url a
// web page, one with child outlines a folder. An outline without children and
// without any attribute but its text is an empty folder (our own export
// writes empty folders so); every other outline without an address cannot be
// imported and is reported. htmlUrl, categories and unknown attributes are
// ignored.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Status.h"
#include "project/ItemType.h"

namespace zp {

class clsProject;
class colItems;

// Why an outline was not imported.
enum class OpmlSkip {
  none,
  alreadyInProject,  // its address is in the project (or came earlier in the file)
  noAddress,         // neither a feed address, nor a link, nor child outlines
  notAWebAddress,    // a scheme the program cannot fetch (or show, for a web page)
  tooDeep,           // a folder below kMaxFolderDepth folders: the project file could not hold it
  localFile,         // a feed in a file of this computer: imported only when the user agrees
};

struct OpmlOutline {
  int type = kFolder;  // kFolder, kChannel or kWebPage
  std::string title;
  std::string address;                 // a channel's feed address, a web page's address
  std::string siteAddress;             // htmlUrl: a channel's site, when known
  OpmlSkip unusable = OpmlSkip::none;  // set by reading: cannot become an item
  std::vector<OpmlOutline> children;
};

struct OpmlDocument {
  Status status;  // Failure::notOpml when the file is no OPML document
  std::vector<OpmlOutline> outlines;
};

// Reads an OPML document from its bytes (the declared encoding honoured) or
// from a file. Safe for files from anywhere: XmlDocument's limits apply.
OpmlDocument readOpml(std::string_view bytes);
OpmlDocument readOpmlFile(const std::string& path);

// One outline's fate in an import.
struct OpmlImported {
  int type = kFolder;
  std::string title;
  std::string address;
  OpmlSkip skipped = OpmlSkip::none;
};

struct OpmlImportReport {
  std::vector<OpmlImported> added;    // in document order
  std::vector<OpmlImported> skipped;  // in document order
  // The roots of the new subtrees, in order, each with the key of the folder
  // that holds it ("" for the top level): what a caller that shows the tree
  // has to add.
  std::vector<std::pair<std::string, std::string>> newRoots;
  int countAdded(int type) const;
};

// Adds the outlines into the folder under folderKey (the top level when it
// is empty or no folder), with fresh keys. Addresses already in the project
// are skipped, as are the outlines that cannot be imported; a folder all of
// whose outlines were skipped is not made. A folder goes into a folder of the
// same title that was there before the import, so a second import of the
// same file adds nothing. Saves nothing.
// localFiles: the user agreed to the feeds in files of this computer too (a
// list from elsewhere must not subscribe to /etc/passwd unasked).
OpmlImportReport importOpml(clsProject& project, std::string_view folderKey,
                            const std::vector<OpmlOutline>& outlines, bool localFiles = false);
// The outlines that importOpml takes only with localFiles; the address of
// the first of them in first.
int countLocalFiles(const std::vector<OpmlOutline>& outlines, std::string* first = nullptr);

// The address without a user name and password ("http://user:secret@host/"):
// those never leave the project, in an exported file or a printed line.
std::string withoutCredentials(std::string_view address);
// An address as a message or a line of output shows it: without credentials,
// and with control characters percent-encoded so that one item stays one line.
std::string shownAddress(std::string_view address);

// The words for a reason, in the user's language.
std::string describeSkip(OpmlSkip reason);

// The project's items below items as outlines, without any user name or
// password, to be written with writeOpml. cacheFiles receives, for every
// channel outline in document order, the path of its cache file, so that a
// caller can fill in siteAddress with channelSiteAddresses.
std::vector<OpmlOutline> outlinesOf(const colItems& items, std::vector<std::string>* cacheFiles);
// The channel link of each cache file ("" for a missing file or one without
// a link), read from the files without loading them whole and without any
// download; then set as siteAddress of the channel outlines, in order.
void fillSiteAddresses(std::vector<OpmlOutline>& outlines,
                       const std::vector<std::string>& cacheFiles);
// An OPML 2.0 document: folders as nested outlines, channels with
// type="rss", text, title, xmlUrl and htmlUrl when known, web pages with
// type="link" and url. A user name and password in an address are left out.
std::string writeOpml(const std::vector<OpmlOutline>& outlines, std::string_view title);

}  // namespace zp
