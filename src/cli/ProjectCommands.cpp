// The commands that work on the project of the program folder.
#include <ostream>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"
#include "cli/Commands.h"
#include "language/colLanguage.h"
#include "project/Browser.h"
#include "project/FailureText.h"
#include "project/TemporaryFiles.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp::cli {
namespace {

void printItems(const colItems& items, int depth, std::ostream& out) {
  for (const clsItem& item : items) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << typeWord(item.intType) << '\t'
        << item.strTitle << '\t' << item.strURL << '\t' << item.strKey << '\n';
    if (item.intType == kFolder) printItems(item.objColItems, depth + 1, out);
  }
}

void mergeAll(const colItems& items, std::ostream& out) {
  for (clsItem& item : items) {
    if (item.intType == kFolder) {
      mergeAll(item.objColItems, out);
    } else if (item.intType == kChannel) {
      bool changed = item.Merge();
      out << item.strTitle << '\t';
      if (!item.LastFetchStatus())
        out << "failed\t" << describeFailure(item.LastFetchStatus()) << '\n';
      else
        out << (changed ? "new" : "unchanged") << '\n';
    }
  }
}

class RecordingBrowser : public Browser {
 public:
  std::string address;
  void navigate(const std::string& a) override { address = a; }
};

}  // namespace

const char* typeWord(int type) {
  switch (type) {
    case kChannel:
      return "rss";
    case kWebPage:
      return "webPage";
    default:
      return "folder";
  }
}

bool loadProject(clsProject& project, std::ostream& err) {
  if (project.Load(projectFilePath())) return true;
  err << objLanguage().searchItem("frmMain", 9, "Error al cargar el archivo de definición") << "\n";
  return false;
}

void openCatalogue() { objLanguage().initLanguage(languageFilePath(), "Velmora", "1.0.0"); }

std::unique_ptr<ProgramLock> lockProgramFolder(std::ostream& err) {
  std::unique_ptr<ProgramLock> lock = ProgramLock::tryTake();
  if (!lock) {
    err << objLanguage().searchItem("Failures", 19,
                                    "Zorvik Pelrin está abierto en esta carpeta: ciérrelo antes de "
                                    "usar esta orden")
        << "\n";
  }
  return lock;
}

int tree(std::ostream& out, std::ostream& err) {
  clsProject project;
  bool loaded = loadProject(project, err);
  printItems(project.objColItems, 0, out);
  return loaded ? 0 : 1;
}

int refresh(std::ostream& out, std::ostream& err) {
  std::unique_ptr<ProgramLock> lock = lockProgramFolder(err);
  if (!lock) return kRefusedWhileRunning;
  removeOrphanedTemporaryFiles();
  clsProject project;
  bool loaded = loadProject(project, err);
  mergeAll(project.objColItems, out);
  return loaded ? 0 : 1;
}

int page(const std::string& key, std::ostream& out, std::ostream& err) {
  std::unique_ptr<ProgramLock> lock = lockProgramFolder(err);  // the window shows the page file
  if (!lock) return kRefusedWhileRunning;
  clsProject project;
  if (!loadProject(project, err)) return 1;
  clsItem* item = project.objColItems.Search(key);
  if (!item) {
    err << objLanguage().searchItem("frmMain", 31,
                                    "No se pueden encontrar los datos de este elemento")
        << "\n";
    return 1;
  }
  // As showing the channel's list does: one that cannot be loaded has a page
  // that says why.
  if (item->intType == kChannel) static_cast<void>(item->Load(false));
  RecordingBrowser browser;
  if (!project.loadHTML(key, browser)) {
    err << objLanguage().searchItemValue("frmMain", 11, "Error al cargar la noticia %1", {key})
        << "\n";
    return 1;
  }
  out << browser.address << "\n";
  return 0;
}

}  // namespace zp::cli
