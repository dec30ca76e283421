/*
 * Runs the channel property dialog: the shared address rows plus a refresh interval box and a
 * retention box, with the address checked in the background before accepting. readyToAccept starts
 * an AddressCheck and returns false. onChecked then accepts with the feed address found, offers a
 * list of feeds to choose from, or shows why it cannot go on. After a failed check, a second
 * Accept stores the address as typed. The interval and retention are loaded from the public fields
 * each time the dialog is shown, and copied back only on accept.
 */
#include "mainwindow/frmUpdateRSS.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>

#include "mainwindow/AddressCheck.h"
#include "mainwindow/AddressScheme.h"
#include "mainwindow/ChannelRetentionBox.h"
#include "mainwindow/RefreshIntervalBox.h"
#include "project/ChannelAddress.h"
#include "project/FailureText.h"

namespace zp {
namespace {

constexpr const char* kSection = "AddChannel";
constexpr int kWidth = 5250;
// Below the frame: the refresh interval's row, then the channel's retention;
// what follows moves down.
constexpr int kIntervalRow = 375;
// Worked example: the retention box starts at 1620 + 375 = 1995, the buttons at 1680 + 375 + 1560
// = 3615, and the dialog is 2070 + 375 + 1560 = 4005 high.
constexpr int kRetentionTop = 1620 + kIntervalRow;
constexpr int kRetentionHeight = 1560;
constexpr int kHeight = 2070 + kIntervalRow + kRetentionHeight;
constexpr int kButtonsTop = 1680 + kIntervalRow + kRetentionHeight;
constexpr int kChoiceHeight = 1980;  // what the list of feeds adds

PropertyDialogDesign channelDesign() {
  PropertyDialogDesign design;
  design.section = "frmUpdateRSS";
  design.caption = "Canal RSS";
  design.width = kWidth;
  design.height = kHeight;
  design.frame = {150, 90, 4965, 1485};
  design.rows = AddressPropertyDialog::addressRows();
  design.rows[0].missingMessage = -1;  // the feed's own title stands in
  design.accept = {2580, kButtonsTop, 1215, 315};
  design.cancel = {3915, kButtonsTop, 1215, 315};
  design.messages = {"Introduzca el nombre del canal", "Introduzca la dirección del canal"};
  return design;
}

}  // namespace

// The catalogue is also kept in catalogue_, for texts looked up after construction.
frmUpdateRSS::frmUpdateRSS(QWidget* owner, colLanguage& catalogue)
    : AddressPropertyDialog(channelDesign(), owner, catalogue), catalogue_(catalogue) {
  check_ = new AddressCheck(this);
  connect(check_, &AddressCheck::finished, this, &frmUpdateRSS::onChecked);

  lblCheck_ = new QLabel(this);
  lblCheck_->setObjectName(QStringLiteral("lblCheck"));
  lblCheck_->setTextFormat(Qt::PlainText);
  lblCheck_->setWordWrap(true);
  lblCheck_->setGeometry(toPixels({150, kButtonsTop - 30, 2350, 420}));
  lblCheck_->hide();

  intervalBox_ = new RefreshIntervalBox(catalogue, this);
  intervalBox_->setGeometry(toPixels({150, 1620, 4965, 330}));
  // Read only on accept, so Cancel leaves refreshMinutes as it was.
  connect(this, &QDialog::accepted, this,
          [this] { refreshMinutes = intervalBox_->refreshMinutes(); });

  lstFeeds_ = new QListWidget(this);
  lstFeeds_->setObjectName(QStringLiteral("lstFeeds"));
  lstFeeds_->setGeometry(toPixels({150, kButtonsTop + 270, 4965, 1560}));
  lstFeeds_->hide();
  // A double click goes to acceptData with the clicked row current, which readyToAccept then
  // takes.
  connect(lstFeeds_, &QListWidget::itemDoubleClicked, this, [this] { acceptData(); });
  // Another address typed: the list was for the one before.
  connect(box(1), &QLineEdit::textEdited, this, [this] {
    if (lstFeeds_->isVisible()) hideFeeds();
  });
  buildRetention();
}

void frmUpdateRSS::buildRetention() {
  retentionBox_ = new ChannelRetentionBox(catalogue_, this);
  retentionBox_->setGeometry(toPixels({150, kRetentionTop, 4965, kRetentionHeight - 90}));
  connect(this, &QDialog::accepted, this, [this] { retention = retentionBox_->retention(); });
}

bool frmUpdateRSS::checking() const { return check_->running(); }

// Spontaneous shows, such as a restore by the window system, reload nothing; only a show from code
// resets the state from the public fields. openedWith_ stays empty for a new channel, so only an
// existing channel's unchanged address skips the check.
void frmUpdateRSS::showEvent(QShowEvent* event) {
  AddressPropertyDialog::showEvent(event);
  if (event->spontaneous()) return;
  openedWith_ = strURL.empty() || newChannel ? std::string() : withAddressScheme(strURL);
  passAsTyped_.clear();
  intervalBox_->setRefreshMinutes(refreshMinutes);
  hideFeeds();
  box(0)->setPlaceholderText(catalogueText(4, "(el título del canal)"));
  retentionBox_->loadTexts();
  retentionBox_->setRetention(retention);
}

// Looks up id in the AddChannel section, with values filling the text's placeholders.
QString frmUpdateRSS::catalogueText(int id, const char* builtIn,
                                    std::vector<std::string> values) const {
  return QString::fromStdString(catalogue_.searchItemValue(kSection, id, builtIn, values));
}

std::string frmUpdateRSS::typedAddress() const {
  return withAddressScheme(box(1)->text().toStdString());  // acceptData trimmed it
}

// True lets the dialog accept and false keeps it open. With the feed list up, the chosen row's
// address replaces the typed one. No check runs when checks are off, when the address is unchanged
// since opening, when it already failed a check once, or when it is not checkable; otherwise a
// check starts and acceptance waits for onChecked.
bool frmUpdateRSS::readyToAccept() {
  if (lstFeeds_->isVisible()) {
    const int row = lstFeeds_->currentRow();
    if (row < 0 || row >= static_cast<int>(offered_.size())) return false;
    box(1)->setText(QString::fromStdString(offered_[static_cast<size_t>(row)].address));
    hideFeeds();
    return true;
  }
  // typedAddress adds the scheme, so it compares in the same form as openedWith_ and passAsTyped_.
  const std::string address = typedAddress();
  if (!checkAddresses_ || address == openedWith_ || address == passAsTyped_ ||
      !isCheckableAddress(address))
    return true;
  setChecking(true);
  check_->start(address, box(2)->text().toStdString(), box(3)->text().toStdString());
  return false;
}

// Locks the four boxes and Accept while a check runs. The label's text is set either way but shown
// only while checking, and focus returns to the address box afterwards.
void frmUpdateRSS::setChecking(bool checking) {
  for (size_t row = 0; row < 4; ++row) box(row)->setEnabled(!checking);
  acceptButton()->setEnabled(!checking);
  lblCheck_->setText(catalogueText(1, "Comprobando la dirección…"));
  lblCheck_->setVisible(checking);
  if (!checking && !box(1)->hasFocus()) box(1)->setFocus();
}

void frmUpdateRSS::reject() {
  if (checking()) {  // Cancel and Escape stop the look, not the dialog
    check_->cancel();
    setChecking(false);
    return;
  }
  AddressPropertyDialog::reject();
}

// feed: the found address replaces the typed one and accepting finishes. choose: the list is
// offered. noFeed: a message is shown and the dialog stays open. failed: the address is kept in
// passAsTyped_, so the next Accept skips the check.
void frmUpdateRSS::onChecked(const AddressAnswer& answer) {
  setChecking(false);
  switch (answer.kind) {
    case AddressAnswer::Kind::feed:
      box(1)->setText(QString::fromStdString(answer.address));
      finishAccept();
      break;
    case AddressAnswer::Kind::choose:
      offerFeeds(answer.feeds);
      break;
    case AddressAnswer::Kind::noFeed:
      showText(QString::fromStdString(
          catalogue_.searchItem("Failures", 18, "La página no anuncia ningún canal de noticias")));
      break;
    case AddressAnswer::Kind::failed:
      passAsTyped_ = answer.address;
      showText(catalogueText(3,
                             "No se ha podido comprobar la dirección: %1\nPulse Aceptar otra vez "
                             "para guardarla tal como está.",
                             {describeFailure(answer.status)}));
      break;
  }
}

// A titled feed reads as title, a dash, then the address. The first row is preselected, so Accept
// with no choice takes it. The dialog grows by kChoiceHeight and the buttons move down by the same
// amount to make room for the list.
void frmUpdateRSS::offerFeeds(const std::vector<DiscoveredFeed>& feeds) {
  offered_ = feeds;
  lstFeeds_->clear();
  for (const DiscoveredFeed& feed : feeds) {
    QString line = QString::fromStdString(feed.address);
    if (!feed.title.empty()) line = QString::fromStdString(feed.title) + "  —  " + line;
    lstFeeds_->addItem(line);  // list items show plain text
  }
  lstFeeds_->setCurrentRow(0);
  lblCheck_->setText(catalogueText(2, "La página anuncia varios canales; elija uno:"));
  lblCheck_->setGeometry(toPixels({150, kButtonsTop, 4965, 255}));
  lblCheck_->show();
  const int shift = kChoiceHeight;
  acceptButton()->setGeometry(toPixels({2580, kButtonsTop + shift, 1215, 315}));
  cancelButton()->setGeometry(toPixels({3915, kButtonsTop + shift, 1215, 315}));
  setFixedSize(toPixels({0, 0, kWidth, kHeight + shift}).size());
  lstFeeds_->show();
  lstFeeds_->setFocus();
}

// Undoes offerFeeds: the list and offered_ are emptied, and the label, the buttons and the
// dialog's size return to their places in the design.
void frmUpdateRSS::hideFeeds() {
  offered_.clear();
  lstFeeds_->clear();
  lstFeeds_->hide();
  lblCheck_->hide();
  lblCheck_->setGeometry(toPixels({150, kButtonsTop - 30, 2350, 420}));
  acceptButton()->setGeometry(toPixels({2580, kButtonsTop, 1215, 315}));
  cancelButton()->setGeometry(toPixels({3915, kButtonsTop, 1215, 315}));
  setFixedSize(toPixels({0, 0, kWidth, kHeight}).size());
}

}  // namespace zp
