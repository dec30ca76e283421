// The project file, Data/Velmora.xml. Written in ISO-8859-1 with CR LF line
// ends; every element line is followed by an empty line, and indentation does
// not grow with depth:
//
//   <?xml version='1.0' encoding='iso-8859-1' ?>
//   <NewsProject>
//     <folder>                      <rss>                         <webPage>
//       <title>CDATA</title>          <title>, <url>, <user>,       <title>, <url>
//       <items> ...blocks... </items> <password>, <localFile>
//                                     [<keepNews>, <keepDays>]
//     </folder>                     </rss>                        </webPage>
//   </NewsProject>
//
// Values are CDATA sections (cdata() keeps any text intact); the password is
// stored protected (PasswordVault). Keys are not stored: a load gives fresh ones.
// A channel with a refresh interval of its own adds
//   <refreshMinutes>90</refreshMinutes>  (or "never": only when asked)
// after <localFile>; without it the user's interval holds. Older readers skip
// elements they do not know.
// An address of a file below the program folder is stored relative to it, as
// "file:" and the path below the folder (file:Samples/welcome-feed.xml), so
// that the project still finds it when the program folder has moved.
#include <algorithm>
#include <charconv>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "base/XmlDocument.h"
#include "project/CacheFileNames.h"
#include "project/PasswordVault.h"
#include "project/ProjectCopies.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {
namespace {

constexpr std::string_view kBlockEnd = "\r\n\r\n";

void line(std::string& out, std::string_view text) {
  out += text;
  out += kBlockEnd;
}

void field(std::string& out, std::string_view name, std::string_view value) {
  out += "    <";
  out += name;
  out += '>';
  appendCdata(out, value);
  out += "</";
  out += name;
  out += '>';
  out += kBlockEnd;
}

constexpr std::string_view kFileScheme = "file:";

std::string programFolderUrl() { return std::string(kFileScheme) + "//" + programFolder() + "/"; }

std::string storedUrl(const std::string& url) {
  const std::string folder = programFolderUrl();
  if (url.size() > folder.size() && url.starts_with(folder))
    return std::string(kFileScheme) + url.substr(folder.size());
  return url;
}

std::string loadedUrl(const std::string& url) {
  if (url.size() > kFileScheme.size() && url.starts_with(kFileScheme) &&
      url[kFileScheme.size()] != '/')
    return programFolderUrl() + url.substr(kFileScheme.size());
  return url;
}

// A channel's own limits of retention, each only when it has one: a reader
// that knows them not reads the channel as before.
constexpr std::string_view kKeepNews = "keepNews";
constexpr std::string_view kKeepDays = "keepDays";

void retentionFields(std::string& out, const ChannelRetention& own) {
  if (own.keepNews) field(out, kKeepNews, std::to_string(*own.keepNews));
  if (own.keepDays) field(out, kKeepDays, std::to_string(*own.keepDays));
}

// A value that does not read leaves the channel following the settings.
void readRetentionField(ChannelRetention& own, std::string_view name, const std::string& text) {
  if (name == kKeepNews) own.keepNews = retentionValueOf(text, kMaxKeepNews);
  if (name == kKeepDays) own.keepDays = retentionValueOf(text, kMaxKeepDays);
}

// The channel's own refresh interval: written only when it has one.
constexpr std::string_view kRefreshMinutes = "refreshMinutes";
constexpr std::string_view kNever = "never";
constexpr int kMostRefreshMinutes = 24 * 60;

void saveRefreshInterval(std::string& out, const clsItem& item) {
  if (item.refreshMinutes == clsItem::kRefreshByDefault) return;
  field(out, kRefreshMinutes,
        item.refreshMinutes == clsItem::kRefreshNever ? std::string(kNever)
                                                      : std::to_string(item.refreshMinutes));
}

// A value that is neither "never" nor a number of minutes leaves the default.
int refreshIntervalOf(std::string_view text) {
  text = trimBlanks(text);
  if (text == kNever) return clsItem::kRefreshNever;
  int minutes = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
  if (error != std::errc() || end != text.data() + text.size() || minutes <= 0)
    return clsItem::kRefreshByDefault;
  return std::min(minutes, kMostRefreshMinutes);
}

int typeOfElement(std::string_view name) {
  if (name == "rss") return kChannel;
  if (name == "folder" || name == "opml") return kFolder;
  if (name == "webPage") return kWebPage;
  return -1;
}

}  // namespace

void colItems::Save(std::string& out, PasswordVault& vault) const {
  for (const clsItem& item : *this) {
    switch (item.intType) {
      case kFolder:
        line(out, "  <folder>");
        field(out, "title", item.strTitle);
        line(out, "    <items>");
        item.objColItems.Save(out, vault);
        line(out, "    </items>");
        line(out, "  </folder>");
        break;
      case kChannel:
        line(out, "  <rss>");
        field(out, "title", item.strTitle);
        field(out, "url", storedUrl(item.strURL));
        field(out, "user", item.strUser);
        field(out, "password", vault.protect(item.strPassword));
        field(out, "localFile", item.LocalFile());
        retentionFields(out, item.retention);
        saveRefreshInterval(out, item);
        line(out, "  </rss>");
        break;
      case kWebPage:
        line(out, "  <webPage>");
        field(out, "title", item.strTitle);
        field(out, "url", storedUrl(item.strURL));
        line(out, "  </webPage>");
        break;
    }
  }
}

bool colItems::Load(const XmlNode& element, PasswordVault& vault) {
  bool result = true;
  try {
    for (const XmlNode& child : element.childNodes()) {
      if (!result) break;
      int type = typeOfElement(child.baseName());
      if (type < 0) continue;
      clsItem& item = Add(kFolder, "", "", "", "");
      item.intType = type;
      std::string localFile;
      for (const XmlNode& f : child.childNodes()) {
        std::string_view name = f.baseName();
        if (name == "title")
          item.strTitle = f.text();
        else if (name == "url")
          item.strURL = loadedUrl(f.text());
        else if (name == "user")
          item.strUser = f.text();
        else if (name == "password")
          item.strPassword = vault.reveal(f.text());
        else if (name == "localFile")
          localFile = f.text();
        else if (name == kRefreshMinutes && item.intType == kChannel)
          item.refreshMinutes = refreshIntervalOf(f.text());
        else if (name == "items" && item.intType == kFolder)
          result = item.objColItems.Load(f, vault);
        else if (item.intType == kChannel)
          readRetentionField(item.retention, name, f.text());
      }
      // A name that would leave the RSS folder is not taken: the channel
      // gets one as if it had none.
      if (item.intType == kChannel && isUsableLocalFile(localFile))
        item.assignLocalFile(std::move(localFile));
    }
  } catch (const std::exception&) {
    return false;
  }
  return result;
}

std::string clsProject::toFileText(PasswordVault& vault) const {
  std::string out = "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>\r\n";
  objColItems.Save(out, vault);
  out += "</NewsProject>\r\n";
  return utf8ToLatin1(out);
}

namespace {

// Fills items from the file's text as a load does.
Status readProjectText(const XmlDocument& doc, colItems& items, PasswordVault& vault) {
  for (const XmlNode& node : doc.childNodes())
    if (node.baseName() == "NewsProject")
      return items.Load(node, vault) ? Status::ok()
                                     : Status(Failure::contentError, 0, "NewsProject");
  return {Failure::contentError, 0, "NewsProject"};
}

}  // namespace

Status clsProject::Save(const std::string& path, PasswordVault& vault) {
  assignLocalFiles();
  std::string text;
  try {
    text = toFileText(vault);
    // A file the next start could not read would lose the whole project:
    // what is written must read back, as the start will read it.
    XmlDocument doc;
    clsProject readBack;
    if (!doc.loadBytes(text)) return {Failure::writeFailed, 0, path + ": " + doc.status().text()};
    if (Status read = readProjectText(doc, readBack.objColItems, vault); !read)
      return {Failure::writeFailed, 0, path};
  } catch (const std::exception&) {
    return {Failure::writeFailed, 0, path};  // the text could not be made: nothing written
  }
  if (Status kept = keepProjectCopies(path, today()); !kept) return kept;
  return writeFileAtomically(path, text);
}

Status clsProject::Save(const std::string& path) {
  return Save(path, PasswordVault::forCurrentUser());
}

Status clsProject::Load(const std::string& path, PasswordVault& vault) {
  try {
    XmlDocument doc;
    if (!doc.load(path)) return doc.status();
    Status read = readProjectText(doc, objColItems, vault);
    assignLocalFiles();  // only once every channel is known: the first keeps its name
    return read;
  } catch (const std::exception& e) {
    return {Failure::contentError, 0, e.what()};
  }
}

Status clsProject::Load(const std::string& path) {
  return Load(path, PasswordVault::forCurrentUser());
}

clsProject::clsProject() = default;
clsProject::~clsProject() { Clear(); }

}  // namespace zp
