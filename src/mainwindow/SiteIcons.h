#pragma once
// The site's icon of each channel, in place of the standard picture: the one
// kept beside its cache file, or, when a look is due, looked for on a thread
// of its own with transfers of its own. It says which channel got an icon;
// the tree paints it.
#include <QImage>
#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "project/ChannelRefresh.h"
#include "retrieval/TransferRequest.h"

class QThreadPool;

namespace zp {

class SiteIcons : public QObject {
  Q_OBJECT
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  explicit SiteIcons(QObject* parent = nullptr);
  // Waits for a look under way, which ends within a tenth of a second.
  ~SiteIcons() override;

  // Off: channels keep the standard picture and no site is asked. For tests.
  void setEnabled(bool on) { enabled_ = on; }
  void setLimits(const TransferLimits& limits) { limits_ = limits; }
  // The clock the retry rule of icon looks goes by; for tests.
  void setClock(Clock clock) { clock_ = std::move(clock); }

  // The kept icons show first, each as soon as it is read; then the sites
  // due are asked. Channels with an icon or being looked at are left out.
  void lookFor(std::vector<ChannelParticulars> channels);
  // After a fetch that worked: a channel without an icon gets one looked for.
  void afterFetched(const ChannelParticulars& channel);
  // The channel's icon, or nullptr.
  const QImage* iconOf(const std::string& key) const;
  // The channel's address changed (another site), or the keys are made anew.
  void forget(const std::string& key) { icons_.erase(key); }
  void forgetAll() { icons_.clear(); }
  // Ends the looks under way and asks for no more.
  void stop();
  bool busy() const { return batches_ > 0; }

 signals:
  void iconFound(const std::string& key);

 private:
  bool enabled_ = true;
  TransferLimits limits_;
  Clock clock_;
  std::unordered_map<std::string, QImage> icons_;  // by channel key
  std::set<std::string> looking_;                  // channel keys looked at now
  int batches_ = 0;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  std::unique_ptr<QThreadPool> pool_;
};

}  // namespace zp
