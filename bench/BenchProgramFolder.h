#pragma once
// The window benches' program folder: a temporary folder made the program's,
// with the news page's pictures and settings of its own, and its project;
// and their yardstick, libxml2 alone reading a cache file.
#include <fcntl.h>
#include <libxml/parser.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/DataLocations.h"
#include "support/TestSupport.h"

namespace zpbench {

inline void makeProgramFolder(const zp::test::TempDir& dir) {
  zp::test::bypassProxies();
  std::filesystem::create_directories(dir / "Data");
  std::filesystem::create_directories(dir / "RSS");
  // The news page's pictures, as a program folder has them.
  std::filesystem::copy(std::filesystem::path(ZP_SOURCE_DIR) / "assets/Images", dir / "Images");
  zp::setProgramFolder(dir.str());
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
}

// The project: a web page that fails at once (the item shown at start-up),
// then items.
inline void writeProject(const zp::test::TempDir& dir, const std::string& items) {
  zp::test::writeFile(dir / "Data/Velmora.xml",
                      "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject><webPage>"
                      "<title>Page</title><url>http://127.0.0.1:9/</url></webPage>" +
                          items + "</NewsProject>");
}

// libxml2 building its tree from the file and freeing it (xmlReadFd).
inline void readWithLibxml2(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  xmlDocPtr doc = fd < 0 ? nullptr
                         : xmlReadFd(fd, nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (fd >= 0) ::close(fd);
  if (!doc) std::abort();
  xmlFreeDoc(doc);
}

}  // namespace zpbench
