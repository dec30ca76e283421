/*
 * Finds each channel's site icon on a single-thread pool of its own and keeps the decoded pictures
 * by channel key. lookFor leaves out channels that are done or under way, marks the rest in
 * looking_, and runs one batch: first each channel's kept icon, then a look at the site for those
 * still without one. Each picture found is posted back to this object's thread, stored, and
 * announced with iconFound; when the batch finishes, its keys leave looking_. A shared stop flag
 * is checked before each channel and is also handed to channelIcon.
 */
#include "mainwindow/SiteIcons.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

#include "mainwindow/SiteIcon.h"
#include "project/ChannelIcon.h"

namespace zp {
namespace {

std::vector<std::string> keysOf(const std::vector<ChannelParticulars>& channels) {
  std::vector<std::string> keys;
  for (const ChannelParticulars& c : channels) keys.push_back(c.key);
  return keys;
}

std::vector<const ChannelParticulars*> pointersTo(const std::vector<ChannelParticulars>& channels) {
  std::vector<const ChannelParticulars*> out;
  for (const ChannelParticulars& c : channels) out.push_back(&c);
  return out;
}

}  // namespace

SiteIcons::SiteIcons(QObject* parent) : QObject(parent), pool_(std::make_unique<QThreadPool>()) {
  pool_->setMaxThreadCount(1);
}

// Setting stop before waiting lets a running batch return at its next check instead of going
// through every remaining channel.
SiteIcons::~SiteIcons() {
  stop();
  pool_->waitForDone();
}

void SiteIcons::stop() { stop_->store(true); }

const QImage* SiteIcons::iconOf(const std::string& key) const {
  auto it = icons_.find(key);
  // Points into icons_ and holds until forget or forgetAll removes that key.
  return it == icons_.end() ? nullptr : &it->second;
}

void SiteIcons::afterFetched(const ChannelParticulars& channel) {
  if (!icons_.count(channel.key)) lookFor({channel});
}

void SiteIcons::lookFor(std::vector<ChannelParticulars> channels) {
  if (!enabled_ || stop_->load()) return;
  // A channel that already has an icon or is in a batch is dropped, so no channel is in two
  // batches through this path.
  std::erase_if(channels, [this](const ChannelParticulars& c) {
    return looking_.count(c.key) > 0 || icons_.count(c.key) > 0;
  });
  if (channels.empty()) return;
  for (const ChannelParticulars& c : channels) looking_.insert(c.key);
  // busy() reports true until this batch's watcher finishes.
  ++batches_;
  IconLookOptions options;
  options.limits = limits_;
  // A candidate counts only if it decodes to a picture.
  options.decodes = [](std::string_view bytes) { return !decodeSiteIcon(bytes).isNull(); };
  options.now = clock_;
  options.stop = stop_.get();
  auto* job = new QFutureWatcher<void>(this);
  // keysOf runs here, before channels is moved into the task below.
  connect(job, &QFutureWatcher<void>::finished, this, [this, job, keys = keysOf(channels)] {
    job->deleteLater();
    --batches_;
    for (const std::string& key : keys) looking_.erase(key);
  });
  // One batch at a time, on a pool of its own: a slow site never holds up
  // the workers that store refreshed news. The pool is waited for before
  // this object goes, so the icons posted to it find it.
  job->setFuture(QtConcurrent::run(
      pool_.get(), [this, channels = std::move(channels), options, stop = stop_]() mutable {
        std::vector<const ChannelParticulars*> without;
        // First pass: mayLook is false, so only kept icons are read and they show before any site
        // is asked. Second pass: with looks allowed, only the channels the first pass left without
        // a picture are tried.
        for (bool looking : {false, true}) {
          options.mayLook = looking;
          // without holds pointers into channels, which the task owns and leaves in place across
          // both passes.
          for (const ChannelParticulars* c : looking ? without : pointersTo(channels)) {
            if (stop->load()) return;
            IconOutcome outcome = channelIcon(*c, options);
            QImage image = outcome.bytes.empty() ? QImage() : decodeSiteIcon(outcome.bytes);
            if (image.isNull()) {
              if (!looking) without.push_back(c);
              continue;
            }
            // The picture is stored and announced on this object's thread, through a queued call.
            QMetaObject::invokeMethod(
                this,
                [this, key = c->key, image] {
                  icons_[key] = image;
                  emit iconFound(key);
                },
                Qt::QueuedConnection);
          }
        }
      }));
}

}  // namespace zp
