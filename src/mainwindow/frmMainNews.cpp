// The news list and the reading pane: the entry points of showing items and
// news (Reading), the list's clicks and keys, deleting news.
#include <QAction>
#include <QMenu>
#include <utility>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "feed/NewsKey.h"
#include "language/colLanguage.h"
#include "mainwindow/Organiser.h"
#include "mainwindow/Reading.h"
#include "mainwindow/SmartFolderNodes.h"
#include "mainwindow/frmMain.h"
#include "project/FailureText.h"
#include "project/clsItem.h"

namespace zp {

// The schedule label is refreshed after the pane changes because showSchedule looks up the key
// that reading_ now shows.
void frmMain::showItem(const std::string& key, const QString& caption) {
  reading_->showItem(key, caption);
  showSchedule();
}

void frmMain::showPage(const std::string& key, const QString& caption) {
  reading_->showPage(key, caption);
}

void frmMain::deleteNews(const std::string& key) {
  if (key.empty()) {
    message(text(12, "No se ha seleccionado ninguna noticia"));
    return;
  }
  // The row supplies only the caption for the confirmation question; with no row the question
  // names an empty caption.
  const auto row = lsmRSS_->Item(lsmRSS_->model().indexOfKey(key));
  if (!message(objLanguageText(73, "¿Realmente desea eliminar la noticia «%1»?",
                               row ? row->Caption() : std::string()),
               true))
    return;
  // The key must split into exactly three parts, the first being the item's key; otherwise, or
  // with no project, nothing is removed even after the user confirmed.
  std::vector<std::string_view> parts = splitNewsKey(key);
  if (parts.size() != 3 || !project_) return;
  const std::string itemKey(parts[0]);
  Status written = project_->removeRSSItem(parts[0], parts[1], parts[2]);
  // Showing nothing and then the item again, under the header's current caption, lists it as the
  // project holds it after the removal; a failed write only reaches the status line.
  showItem("", "");
  showItem(itemKey, lblHeader_->Caption());
  if (!written) showStatus(QString::fromStdString(describeFailure(written)));
  smartNodes_->recount();
}

void frmMain::onNewsMouseDown(const std::string& key, int button) {
  strCurrentNews_ = key;  // before the menus are fitted to it
  setFocusState(1);
  if (button == 4) {  // the middle button: the user's own browser, not the pane
    // onNewsClick reads and clears this flag, so the click that follows this press opens nothing
    // in the pane.
    middleClicked_ = true;
    const QString link = QString::fromStdString(organiser_->linkOf(key));
    // The news is marked read only when the browser opened the link and the key is a news key.
    if (organiser_->openInBrowser(link) && isNewsKey(key)) reading_->markNewsRead(link);
    return;
  }
  if (button == 2) {
    mnuProjectDrop_->setVisible(true);
    if (menusPopUp_) mnuProject_->exec(QCursor::pos());
  }
}

void frmMain::onNewsClick(const std::string& key) {
  setFocusState(1);
  // std::exchange clears the flag in the same test, so exactly one click is swallowed.
  if (std::exchange(middleClicked_, false) || key.empty()) return;
  auto index = lsmRSS_->model().indexOfKey(key);
  auto row = lsmRSS_->Item(index);
  QString caption = row ? QString::fromStdString(row->Caption()) : QString();
  // A key that is not a news gets both its listing and its page; a news only its page.
  if (!isNewsKey(key)) {
    showItem(key, caption);
    showPage(key, caption);
  } else {
    showPage(key, caption);
  }
  strCurrentNews_ = key;
}

void frmMain::onNewsKeyDown(const std::string& key, int keyCode) {
  if (key.empty()) return;
  // Code 46 goes to deleteNews, which asks before removing; 13 is Enter.
  if (keyCode == 46) {
    deleteNews(key);
  } else if (keyCode == 13) {
    if (isNewsKey(key)) {
      reading_->openArticle(key);  // its page shows already: Enter goes on to the article
      return;
    }
    auto row = lsmRSS_->Item(lsmRSS_->model().indexOfKey(key));
    showPage(key, row ? QString::fromStdString(row->Caption()) : QString());
  }
}

}  // namespace zp
