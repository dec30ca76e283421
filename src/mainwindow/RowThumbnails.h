#pragma once
// The pictures news rows show beside their text. The list asks for one while
// it paints a row that has one; the first ask reads the copy kept below
// thumbnailFolder(), else fetches the picture (a few at a time, on workers
// with transfers of their own) and keeps a small copy there for the next
// start. An arrival is signalled so that the list paints again. A picture
// that cannot be had is not asked for again this session and shows nothing.
#include <QImage>
#include <QObject>
#include <QSize>
#include <atomic>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "retrieval/TransferRequest.h"

class QThreadPool;

namespace zp {

// The largest picture fetched.
inline constexpr std::size_t kMaxThumbnailBytes = 2 * 1024 * 1024;
// The longest "data:" address read.
inline constexpr std::size_t kMaxInlineThumbnailAddress = 8 * 1024;

// Where a thumbnail's bytes come from: a fetch over http or https, the
// address itself (a short base64 "data:image/" address), or nowhere (file:,
// javascript:, any other scheme, a longer "data:" address).
enum class ThumbnailOrigin { web, inlineData, refused };
ThumbnailOrigin thumbnailOriginOf(std::string_view address);

// The picture in bytes made size: scaled to cover it and centred, the rest
// cut off, unless that would cut away more than half of it: then scaled to fit
// whole on a transparent ground. A null image when the bytes are no picture
// Qt reads here, an SVG, or a picture too large to decode. Safe on any thread.
QImage thumbnailOf(std::string_view bytes, QSize size);

class RowThumbnails : public QObject {
  Q_OBJECT
 public:
  enum class State { unasked, loading, shown, failed };

  explicit RowThumbnails(QObject* parent = nullptr);
  // Waits for the workers, which end within a tenth of a second.
  ~RowThumbnails() override;

  // Off: no row shows a picture and none is fetched. For tests.
  void setEnabled(bool on) { enabled_ = on; }
  // The picture of address at size (device pixels); nullptr while it is
  // being had, or when it cannot be. The first ask starts getting it.
  const QImage* picture(const std::string& address, QSize size);
  State state(const std::string& address) const;
  // Ends the fetches under way and starts no more.
  void stop();

 signals:
  void arrived(const std::string& address);

 private:
  void start(const std::string& address);
  void queueFetch(const std::string& address);
  void fetchMore();
  void settle(const std::string& address, const QImage& image, QSize size);

  bool enabled_ = true;
  bool pruned_ = false;  // the kept copies long unused were deleted this session
  QSize size_;
  TransferLimits limits_;
  std::unordered_map<std::string, QImage> shown_;
  std::unordered_set<std::string> loading_, failed_;
  std::deque<std::string> waiting_;  // for a fetch, the last asked at the back
  int fetching_ = 0;
  std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
  // The kept copies are read apart from the fetches: a slow site never holds
  // up the pictures already on disk.
  std::unique_ptr<QThreadPool> diskPool_, fetchPool_;
};

}  // namespace zp
