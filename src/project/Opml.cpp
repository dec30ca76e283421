#include "project/Opml.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <unordered_set>

#include "base/TextEncoding.h"
#include "base/XmlDocument.h"
#include "base/XmlWriter.h"
#include "feed/FeedReader.h"
#include "language/colLanguage.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp {
namespace {

std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Readers differ in the letter case of attribute names (xmlUrl, xmlurl):
// the first of the spellings that is present, trimmed.
std::string attributeOf(const XmlNode& node, std::initializer_list<std::string_view> spellings) {
  for (std::string_view name : spellings)
    if (std::optional<std::string> value = node.attribute(name))
      return std::string(trimBlanks(*value));
  return {};
}

// The scheme of an address in lower case, "" when it names none.
std::string schemeOf(std::string_view address) {
  const size_t colon = address.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  for (size_t i = 0; i < colon; ++i) {
    const char c = address[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')))
      return {};
  }
  return lowerAscii(address.substr(0, colon));
}

// The authority of an address ("user@host:port" of "http://user@host:port/x"),
// and where it begins; npos when the address has no "://".
std::pair<std::string_view, size_t> authorityOf(std::string_view address) {
  const size_t start = address.find("://");
  if (start == std::string_view::npos) return {{}, std::string_view::npos};
  const size_t host = start + 3;
  const size_t end = address.find_first_of("/?#", host);
  return {address.substr(host, end == std::string_view::npos ? std::string_view::npos : end - host),
          host};
}

// True when a web address names a host: "http://user@/x" and "http:///x" do not.
bool namesAHost(std::string_view address) {
  std::string_view authority = authorityOf(address).first;
  if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  return !authority.empty() && authority.front() != ':';
}

// The address as the program keeps it, or "" when it cannot use it. Without
// a scheme it is a web address, as in the channel dialog; "feed:" is the
// scheme some sites give their feeds so that a browser hands them to a reader.
std::string usableAddress(std::string address, bool feed) {
  // A line feed or another control character is no part of an address: it
  // would break every list that shows one address a line.
  if (std::any_of(address.begin(), address.end(),
                  [](unsigned char c) { return isAsciiControl(c); }))
    return {};
  std::string scheme = schemeOf(address);
  if (feed && scheme == "feed") {
    address = address.substr(5);
    if (address.starts_with("//")) address = "http:" + address;
    scheme = schemeOf(address);
  }
  if (scheme.empty()) address = "http://" + address;
  if (feed && scheme == "file") return address;
  if ((scheme.empty() || scheme == "http" || scheme == "https") && namesAHost(address))
    return address;
  return {};
}

bool hasOnlyText(const XmlNode& node) {
  for (std::string_view name : node.attributeNames())
    if (lowerAscii(name) != "text" && lowerAscii(name) != "title") return false;
  return true;
}

OpmlOutline outlineOf(const XmlNode& node) {
  OpmlOutline o;
  const std::string title = attributeOf(node, {"title"});
  const std::string text = attributeOf(node, {"text"});
  const std::string name = title.empty() ? text : title;
  const std::string feed = attributeOf(node, {"xmlUrl", "xmlurl", "xmlURL"});
  const std::string type = lowerAscii(attributeOf(node, {"type"}));
  std::vector<XmlNode> children;
  for (const XmlNode& child : node.childNodes())
    if (child.baseName() == "outline") children.push_back(child);

  if (!feed.empty()) {
    o.type = kChannel;
    o.address = usableAddress(feed, true);
    o.title = name.empty() ? feed : name;
    if (o.address.empty())
      o.unusable = OpmlSkip::notAWebAddress;
    else if (schemeOf(o.address) == "file")
      o.unusable = OpmlSkip::localFile;
    o.address = o.address.empty() ? feed : o.address;
  } else if (type == "link") {
    const std::string url = attributeOf(node, {"url"});
    o.type = kWebPage;
    o.title = name.empty() ? url : name;
    o.address = url.empty() ? url : usableAddress(url, false);
    if (url.empty())
      o.unusable = OpmlSkip::noAddress;
    else if (o.address.empty())
      o.unusable = OpmlSkip::notAWebAddress;
    if (o.address.empty()) o.address = url;
  } else if (!children.empty() || hasOnlyText(node)) {
    o.type = kFolder;
    o.title = name;
    for (const XmlNode& child : children) o.children.push_back(outlineOf(child));
  } else {
    // A feed or a note whose address is missing: reported, not guessed at.
    o.type = kChannel;
    o.title = name;
    o.address = attributeOf(node, {"htmlUrl", "htmlurl", "url"});
    o.unusable = OpmlSkip::noAddress;
  }
  return o;
}

OpmlDocument fromDocument(const XmlDocument& doc) {
  OpmlDocument result;
  const XmlNode* root = nullptr;
  std::optional<XmlNode> found;
  for (const XmlNode& node : doc.childNodes())
    if (node.isElement()) {
      found = node;
      break;
    }
  if (found && found->baseName() == "opml") root = &*found;
  if (!root) {
    result.status = Failure::notOpml;
    return result;
  }
  for (const XmlNode& part : root->childNodes()) {
    if (part.baseName() != "body") continue;
    for (const XmlNode& outline : part.childNodes())
      if (outline.baseName() == "outline") result.outlines.push_back(outlineOf(outline));
    break;
  }
  return result;
}

// --- Import ------------------------------------------------------------------

void collectAddresses(const colItems& items, std::unordered_set<std::string>& out) {
  for (const clsItem& item : items) {
    if (item.intType == kFolder)
      collectAddresses(item.objColItems, out);
    else
      out.insert(std::string(trimBlanks(item.strURL)));
  }
}

// How many folders lead down to the folder under key, itself included; 0
// when there is none.
int folderDepth(const colItems& items, std::string_view key, int depth = 1) {
  for (const clsItem& item : items) {
    if (item.intType != kFolder) continue;
    if (item.strKey == key) return depth;
    if (const int below = folderDepth(item.objColItems, key, depth + 1)) return below;
  }
  return 0;
}

class Importer {
 public:
  Importer(clsProject& project, OpmlImportReport& report, bool localFiles)
      : report_(report), localFiles_(localFiles) {
    collectAddresses(project.objColItems, known_);
  }

  // Adds outlines to list, which is the folder under listKey ("" for the
  // top level); fresh: the list was made by this import.
  void add(colItems& list, const std::string& listKey, const std::vector<OpmlOutline>& outlines,
           bool fresh, int depth) {
    std::map<std::string, clsItem*> folders;  // there before the import, by title
    if (!fresh)
      for (clsItem& item : list)
        if (!item.strKey.empty() && item.intType == kFolder) folders.emplace(item.strTitle, &item);
    for (const OpmlOutline& o : outlines) {
      if (o.unusable != OpmlSkip::none && !(o.unusable == OpmlSkip::localFile && localFiles_)) {
        skip(o, o.unusable);
      } else if (o.type != kFolder) {
        if (!known_.insert(o.address).second) {
          skip(o, OpmlSkip::alreadyInProject);
          continue;
        }
        clsItem& item = list.Add(o.type, o.title, o.address, "", "");
        added(o, item, listKey, fresh);
      } else if (auto same = folders.find(o.title); same != folders.end()) {
        add(same->second->objColItems, same->second->strKey, o.children, false, depth + 1);
      } else if (depth >= kMaxFolderDepth) {
        skip(o, OpmlSkip::tooDeep);  // with everything below it
      } else {
        clsItem& folder = list.Add(kFolder, o.title, "", "", "");
        const std::string key = folder.strKey;
        added(o, folder, listKey, fresh);
        add(folder.objColItems, key, o.children, true, depth + 1);
        // A folder whose outlines were all skipped brings nothing.
        if (!o.children.empty() && folder.objColItems.Count() == 0) {
          list.Remove(key);
          report_.added.pop_back();
          if (!fresh) report_.newRoots.pop_back();
        }
      }
    }
  }

 private:
  void skip(const OpmlOutline& o, OpmlSkip reason) {
    report_.skipped.push_back({o.type, o.title, o.address, reason});
  }
  void added(const OpmlOutline& o, const clsItem& item, const std::string& listKey, bool fresh) {
    report_.added.push_back({o.type, o.title, o.address, OpmlSkip::none});
    if (!fresh) report_.newRoots.push_back({listKey, item.strKey});
  }

  OpmlImportReport& report_;
  bool localFiles_;
  std::unordered_set<std::string> known_;
};

// --- Export --------------------------------------------------------------------

void writeOutlines(XmlWriter& out, const std::vector<OpmlOutline>& outlines) {
  for (const OpmlOutline& o : outlines) {
    out.startElement("outline");
    if (o.type == kChannel) out.attribute("type", "rss");
    if (o.type == kWebPage) out.attribute("type", "link");
    out.attribute("text", o.title);
    out.attribute("title", o.title);
    if (o.type == kChannel) {
      out.attribute("xmlUrl", o.address);
      if (const std::string scheme = schemeOf(o.siteAddress); scheme == "http" || scheme == "https")
        out.attribute("htmlUrl", withoutCredentials(o.siteAddress));
    }
    if (o.type == kWebPage) out.attribute("url", o.address);
    writeOutlines(out, o.children);
    out.endElement();
  }
}

void forEachChannel(std::vector<OpmlOutline>& outlines,
                    const std::function<void(OpmlOutline&)>& visit) {
  for (OpmlOutline& o : outlines) {
    if (o.type == kChannel) visit(o);
    forEachChannel(o.children, visit);
  }
}

}  // namespace

std::string shownAddress(std::string_view address) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : withoutCredentials(address)) {
    if (isAsciiControl(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string withoutCredentials(std::string_view address) {
  const auto [authority, host] = authorityOf(address);
  const size_t at = authority.rfind('@');
  if (at == std::string_view::npos) return std::string(address);
  return std::string(address.substr(0, host)) + std::string(address.substr(host + at + 1));
}

OpmlDocument readOpml(std::string_view bytes) {
  XmlDocument doc;
  if (!doc.loadBytes(bytes)) return {doc.status(), {}};
  return fromDocument(doc);
}

OpmlDocument readOpmlFile(const std::string& path) {
  XmlDocument doc;
  if (!doc.load(path)) return {doc.status(), {}};
  return fromDocument(doc);
}

int OpmlImportReport::countAdded(int type) const {
  int n = 0;
  for (const OpmlImported& a : added) n += a.type == type;
  return n;
}

int countLocalFiles(const std::vector<OpmlOutline>& outlines, std::string* first) {
  int n = 0;
  for (const OpmlOutline& o : outlines) {
    if (o.unusable == OpmlSkip::localFile) {
      if (first && first->empty()) *first = o.address;
      ++n;
    }
    n += countLocalFiles(o.children, first);
  }
  return n;
}

OpmlImportReport importOpml(clsProject& project, std::string_view folderKey,
                            const std::vector<OpmlOutline>& outlines, bool localFiles) {
  OpmlImportReport report;
  colItems* list = &project.objColItems;
  std::string listKey;
  int depth = 0;  // folders above the list
  if (clsItem* folder = project.objColItems.Search(folderKey);
      folder && folder->intType == kFolder) {
    list = &folder->objColItems;
    listKey = folder->strKey;
    depth = folderDepth(project.objColItems, listKey);
  }
  Importer(project, report, localFiles).add(*list, listKey, outlines, false, depth);
  project.assignLocalFiles();  // before any of them is fetched
  return report;
}

std::string describeSkip(OpmlSkip reason) {
  colLanguage& lang = objLanguage();
  switch (reason) {
    case OpmlSkip::alreadyInProject:
      return lang.searchItem("Failures", 22, "Ya está en el proyecto");
    case OpmlSkip::noAddress:
      return lang.searchItem("Failures", 23, "No tiene dirección de canal");
    case OpmlSkip::notAWebAddress:
      return lang.searchItem("Failures", 24, "No es una dirección web");
    case OpmlSkip::tooDeep:
      return lang.searchItem("Failures", 25, "Está dentro de demasiadas carpetas");
    case OpmlSkip::localFile:
      return lang.searchItem("Failures", 30, "Es un archivo de este ordenador");
    case OpmlSkip::none:
      break;
  }
  return {};
}

std::vector<OpmlOutline> outlinesOf(const colItems& items, std::vector<std::string>* cacheFiles) {
  std::vector<OpmlOutline> outlines;
  for (const clsItem& item : items) {
    OpmlOutline o;
    o.type = item.intType;
    // A channel kept without a title is named as the tree names it.
    o.title = item.intType == kChannel ? item.shownTitle() : item.strTitle;
    if (item.intType == kFolder) {
      o.children = outlinesOf(item.objColItems, cacheFiles);
    } else {
      o.address = withoutCredentials(item.strURL);
      if (item.intType == kChannel && cacheFiles) cacheFiles->push_back(item.localPath());
    }
    outlines.push_back(std::move(o));
  }
  return outlines;
}

void fillSiteAddresses(std::vector<OpmlOutline>& outlines,
                       const std::vector<std::string>& cacheFiles) {
  size_t next = 0;
  forEachChannel(outlines, [&](OpmlOutline& channel) {
    if (next < cacheFiles.size()) channel.siteAddress = channelLinkOfCacheFile(cacheFiles[next++]);
  });
}

std::string writeOpml(const std::vector<OpmlOutline>& outlines, std::string_view title) {
  XmlWriter out;
  out.startElement("opml");
  out.attribute("version", "2.0");
  out.startElement("head");
  out.startElement("title");
  out.text(title);
  out.endElement();
  out.endElement();
  out.startElement("body");
  writeOutlines(out, outlines);
  out.endElement();
  out.endElement();
  std::string text = out.finish();
  if (!text.ends_with('\n')) text += '\n';
  return text;
}

}  // namespace zp
