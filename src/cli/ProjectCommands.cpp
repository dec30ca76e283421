// The commands that work on the project of the program folder.
#include <condition_variable>
#include <map>
#include <mutex>
#include <ostream>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"
#include "cli/Commands.h"
#include "language/colLanguage.h"
#include "project/Browser.h"
#include "project/ChannelRefresh.h"
#include "project/FailureText.h"
#include "project/Opml.h"
#include "project/RefreshEngine.h"
#include "project/Settings.h"
#include "project/TemporaryFiles.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace zp::cli {

namespace {

// Recurses into folders, indenting two spaces per depth: an item inside two folders gets depth 2
// and four spaces.
void printItems(const colItems& items, int depth, std::ostream& out) {
  for (const clsItem& item : items) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << typeWord(item.intType) << '\t'
        << item.strTitle << '\t' << shownAddress(item.strURL) << '\t' << item.strKey << '\n';
    if (item.intType == kFolder) printItems(item.objColItems, depth + 1, out);
  }
}

// Collects the engine's outcomes for the command's own thread.
class Outcomes : public RefreshListener {
 public:
  // A later outcome for the same key replaces the earlier one; only the command's thread waits, so
  // one notification is enough.
  void refreshed(RefreshOutcome outcome) override {
    std::lock_guard lock(mutex_);
    byKey_[outcome.key] = std::move(outcome);
    came_.notify_one();
  }
  // The channel's outcome once it came.
  RefreshOutcome waitFor(const std::string& key) {
    std::unique_lock lock(mutex_);
    // The predicate also covers outcomes that arrived before the wait began, as well as spurious
    // wakeups.
    came_.wait(lock, [&] { return byKey_.count(key) > 0; });
    // Returns a copy and leaves the entry in the map.
    return byKey_.at(key);
  }

 private:
  std::mutex mutex_;
  std::condition_variable came_;
  std::map<std::string, RefreshOutcome> byKey_;
};

// Every channel at once on the engine; the lines come in tree order, each as
// soon as it and those above it are done.
void mergeAll(const colItems& items, std::ostream& out) {
  // channelsBelow gives the channels in tree order, which is the order the lines are printed in.
  const std::vector<ChannelParticulars> channels = channelsBelow(items);
  // Retention as the settings have it; a settings file that does not read
  // gives the usual settings, which keep everything.
  setRetentionSettings(readSettings(settingsPath()).settings);
  Outcomes outcomes;
  RefreshEngine engine(outcomes);
  // All channels are queued before any wait, so they refresh together while the output still
  // follows tree order; a slow channel holds back the lines after it.
  for (const ChannelParticulars& channel : channels) engine.enqueue(channel);
  for (const ChannelParticulars& channel : channels) {
    const RefreshOutcome outcome = outcomes.waitFor(channel.key);
    out << channel.title << '\t';
    if (!outcome.status)
      out << "failed\t" << describeFailure(outcome.status) << '\n';
    else
      out << (outcome.changed || outcome.firstFetch ? "new" : "unchanged") << '\n';
    // Flushed each time, so a line shows as soon as its channel and those above it are done.
    out.flush();
  }
}

// Stands in for the window's browser: loadHTML's navigation is recorded, and the page command
// prints that address.
class RecordingBrowser : public Browser {
 public:
  std::string address;
  void navigate(const std::string& a) override { address = a; }
};

}  // namespace

// Any type other than channel or web page, including unknown values, prints as folder.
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

// Returns true only when the project file loads; otherwise the message is written to err.
bool loadProject(clsProject& project, std::ostream& err) {
  if (project.Load(projectFilePath())) return true;
  err << objLanguage().searchItem("frmMain", 9, "Error al cargar el archivo de definición") << "\n";
  return false;
}

// A settings file that cannot be read still yields settings, whose language picks the file.
void openCatalogue() {
  const std::string file = languageFileOf(readSettings(settingsPath()).settings.language);
  objLanguage().initLanguage(file, "Velmora", "1.0.0");
}

std::unique_ptr<ProgramLock> lockProgramFolder(std::ostream& err) {
  // Gives the lock when it was taken; a read-only folder or a lock held by another process gives
  // null after a message naming the cause.
  LockAttempt attempt = ProgramLock::take();
  colLanguage& lang = objLanguage();
  switch (attempt.refusal) {
    case LockRefusal::none:
      return std::move(attempt.lock);
    case LockRefusal::readOnly:
      err << lang.searchItemValue("Failures", 28,
                                  "No se puede escribir en la carpeta %1: esta orden no puede "
                                  "guardar sus cambios",
                                  {programFolder()})
          << "\n";
      return nullptr;
    case LockRefusal::held:
      break;
  }
  // The system keeps 15 characters of a program's name.
  if (attempt.holderName != std::string_view("zorvik-pelrin-cli").substr(0, 15)) {
    // A holder with any other name is taken to be the window.
    err << lang.searchItem("Failures", 19,
                           "Zorvik Pelrin está abierto en esta carpeta: ciérrelo antes de "
                           "usar esta orden")
        << "\n";
  } else {
    err << lang.searchItemValue("Failures", 27,
                                "Otra orden de zorvik-pelrin-cli (proceso %1) está usando esta "
                                "carpeta: inténtelo de nuevo cuando termine",
                                {std::to_string(attempt.holder)})
        << "\n";
  }
  return nullptr;
}

// Prints whatever the project holds even when loading failed; the failure shows only in the exit
// status.
int tree(std::ostream& out, std::ostream& err) {
  clsProject project;
  bool loaded = loadProject(project, err);
  printItems(project.objColItems, 0, out);
  return loaded ? 0 : 1;
}

// The refresh still runs when loading failed, over whatever items were loaded, and the exit status
// reports the failure.
int refresh(std::ostream& out, std::ostream& err) {
  std::unique_ptr<ProgramLock> lock = lockProgramFolder(err);
  if (!lock) return kRefusedWhileRunning;
  // Runs only once the lock is held, so no other process is using those files.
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
  // The key may name a project item or a news; loadHTML makes the page and passes its address to
  // the browser.
  if (!project.loadHTML(key, browser)) {
    err << objLanguage().searchItemValue("frmMain", 11, "Error al cargar la noticia %1", {key})
        << "\n";
    return 1;
  }
  out << browser.address << "\n";
  return 0;
}

}  // namespace zp::cli
