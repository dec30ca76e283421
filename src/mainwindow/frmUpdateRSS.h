#pragma once
// The property dialog of an RSS channel. Fields: strName, strURL, strUser,
// strPassword, retention, blnCancel (see PropertyDialog for the way it is run).
//
// The name may stay empty: the channel then takes its feed's title after its
// first fetch. A new or changed http, https or file address is looked at
// before the dialog closes: a feed is kept; a web page is searched for the
// feeds it announces (one is taken, several are offered in a list, none is
// said so). The look runs on a transfer of its own, says so in the dialog,
// and Cancel or Escape stops it.
#include <string>
#include <vector>

#include "feed/FeedDiscovery.h"
#include "language/colLanguage.h"
#include "mainwindow/AddressPropertyDialog.h"
#include "project/ChannelRetention.h"

class QLabel;
class QListWidget;

namespace zp {

class AddressCheck;
class ChannelRetentionBox;
class RefreshIntervalBox;
struct AddressAnswer;

class frmUpdateRSS : public AddressPropertyDialog {
  Q_OBJECT

 public:
  // owner: the window the dialog is shown over, or nullptr. The catalogue
  // supplies the texts and must outlive the dialog.
  explicit frmUpdateRSS(QWidget* owner = nullptr, colLanguage& catalogue = objLanguage());

  // Whether a new address is looked at before the dialog closes; off unless
  // the owner turns it on (the window does).
  void setAddressCheck(bool on) { checkAddresses_ = on; }
  AddressCheck& addressCheck() const { return *check_; }
  // A new channel: an address it opens with (given from outside, on the
  // command line) is looked at as a typed one is; an edited channel's is not.
  bool newChannel = false;
  bool checking() const;
  // The status line of the look, and the list of feeds to choose from.
  QLabel* checkLabel() const { return lblCheck_; }
  QListWidget* feedList() const { return lstFeeds_; }

  void reject() override;

  // The channel's own limits of retention; none: the settings'.
  ChannelRetention retention;
  ChannelRetentionBox* retentionBox() const { return retentionBox_; }
  // How often the channel is refreshed (clsItem::refreshMinutes); read back
  // after a valid accept.
  int refreshMinutes = 0;
  RefreshIntervalBox* intervalBox() const { return intervalBox_; }

 protected:
  bool readyToAccept() override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildRetention();
  void setChecking(bool checking);
  void onChecked(const AddressAnswer& answer);
  void offerFeeds(const std::vector<DiscoveredFeed>& feeds);
  void hideFeeds();
  std::string typedAddress() const;
  QString catalogueText(int id, const char* builtIn, std::vector<std::string> values = {}) const;

  colLanguage& catalogue_;
  bool checkAddresses_ = false;
  AddressCheck* check_ = nullptr;
  QLabel* lblCheck_ = nullptr;
  QListWidget* lstFeeds_ = nullptr;
  ChannelRetentionBox* retentionBox_ = nullptr;
  RefreshIntervalBox* intervalBox_ = nullptr;
  std::vector<DiscoveredFeed> offered_;
  std::string openedWith_;   // the address the dialog opened with: not looked at again
  std::string passAsTyped_;  // an address whose look failed: a second accept keeps it
};

}  // namespace zp
