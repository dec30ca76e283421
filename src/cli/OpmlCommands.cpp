// zorvik-pelrin-cli import-opml and export-opml: subscriptions in and out.
#include <ostream>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/ProgramLock.h"
#include "cli/Commands.h"
#include "language/colLanguage.h"
#include "project/FailureText.h"
#include "project/Opml.h"
#include "project/TemporaryFiles.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp::cli {
namespace {

// The project's title in the exported file.
constexpr std::string_view kExportTitle = "Zorvik Pelrin";

// Prints tab-separated lines, all added items first and then all skipped outlines, each skipped
// line ending with its reason.
void printReport(const OpmlImportReport& report, std::ostream& out) {
  for (const OpmlImported& a : report.added)
    out << "added\t" << typeWord(a.type) << '\t' << a.title << '\t' << shownAddress(a.address)
        << '\n';
  for (const OpmlImported& s : report.skipped)
    out << "skipped\t" << s.title << '\t' << shownAddress(s.address) << '\t'
        << describeSkip(s.skipped) << '\n';
}

}  // namespace

int importOpml(const std::string& file, const std::string& folderKey, std::ostream& out,
               std::ostream& err) {
  // The OPML file is read before the lock is taken, so an unreadable file fails without touching
  // the program folder.
  const OpmlDocument opml = readOpmlFile(file);
  if (!opml.status) {
    err << file << ": " << describeFailure(opml.status) << "\n";
    return 1;
  }
  std::unique_ptr<ProgramLock> lock = lockProgramFolder(err);  // the window saves the same file
  if (!lock) return kRefusedWhileRunning;
  removeOrphanedTemporaryFiles();  // what a killed run left behind
  clsProject project;
  if (!loadProject(project, err)) return 1;
  // An empty key means the top level; a key that is unknown or names a channel or web page is
  // refused before anything changes.
  if (!folderKey.empty()) {
    const clsItem* folder = project.objColItems.Search(folderKey);
    if (!folder || folder->intType != kFolder) {
      err << objLanguage().searchItem("frmMain", 31,
                                      "No se pueden encontrar los datos de este elemento")
          << ": " << folderKey << "\n";
      return 1;
    }
  }
  const OpmlImportReport report = importOpml(project, folderKey, opml.outlines);
  // When nothing was added the save is skipped and the project file is left as it was; the report
  // is printed only after a save succeeds.
  if (const Status saved = report.added.empty() ? Status::ok() : project.Save(projectFilePath());
      !saved) {
    err << objLanguage().searchItem("frmMain", 16, "Error al grabar el archivo de proyecto") << ": "
        << describeFailure(saved) << "\n";
    return 1;
  }
  printReport(report, out);
  return 0;
}

// Takes no lock and saves nothing, since it only reads the project file.
int exportOpml(const std::string& file, std::ostream& out, std::ostream& err) {
  clsProject project;
  if (!loadProject(project, err)) return 1;
  std::vector<std::string> cacheFiles;
  // outlinesOf fills cacheFiles as it walks the items, and fillSiteAddresses uses those files to
  // complete the outlines before they are written.
  std::vector<OpmlOutline> outlines = outlinesOf(project.objColItems, &cacheFiles);
  fillSiteAddresses(outlines, cacheFiles);
  const std::string text = writeOpml(outlines, kExportTitle);
  if (file.empty()) {
    out << text;
    return 0;
  }
  // On failure the message goes to err and the command returns 1.
  if (const Status written = writeFileAtomically(file, text); !written) {
    err << describeFailure(written) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zp::cli
