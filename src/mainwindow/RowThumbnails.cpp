#include "mainwindow/RowThumbnails.h"

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "base/Base64.h"
#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "base/TextEncoding.h"
#include "retrieval/Download.h"

namespace zp {
namespace {

constexpr int kParallelFetches = 3;
// Asks beyond these drop the oldest: rows long scrolled away or another
// channel's, asked again should they be painted again.
constexpr std::size_t kMostWaiting = 64;
constexpr std::size_t kMostShown = 2000;  // pictures held in memory
// The kept copy: small on disk, yet sharp on a screen of twice the usual
// dots per inch.
constexpr QSize kKeptSize(160, 120);
// A copy no row has shown for this long goes at the first ask of a session.
constexpr auto kUnusedFor = std::chrono::days(30);
constexpr std::size_t kLongestAddress = 4096;

std::string keptPath(const std::string& address) {
  const QByteArray hash =
      QCryptographicHash::hash(QByteArray::fromStdString(address), QCryptographicHash::Sha256);
  return thumbnailFolder() + hash.toHex().left(32).toStdString() + ".img";
}

// Photographs keep small as JPEG; a picture with transparency keeps it as PNG.
std::string encoded(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  const bool alpha = image.hasAlphaChannel();
  if (!image.save(&buffer, alpha ? "PNG" : "JPEG", alpha ? -1 : 85)) return {};
  return bytes.toStdString();
}

std::string inlineBytes(std::string_view address) {
  return decodeBase64(address.substr(address.find(',') + 1)).value_or(std::string());
}

// On a worker: the copy kept of address made size, marked as used now.
QImage keptPicture(const std::string& address, QSize size) {
  const std::string path = keptPath(address);
  const std::string bytes = readSmallFile(path, kMaxThumbnailBytes);
  QImage image = bytes.empty() ? QImage() : thumbnailOf(bytes, size);
  std::error_code ec;
  if (!image.isNull())
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), ec);
  return image;
}

// On a worker: the picture fetched, a copy kept for the next start, made size.
QImage fetchedPicture(const std::string& address, QSize size, const TransferLimits& limits,
                      const std::atomic<bool>* stop) {
  const TransferResponse response = fetchResponse(address, "", "", {}, limits, stop);
  if (!response.completed || response.status != 200) return {};
  const QImage kept = thumbnailOf(response.body, kKeptSize);
  if (kept.isNull()) return {};
  std::error_code ec;
  std::filesystem::create_directories(thumbnailFolder(), ec);
  // Unwritten, the picture is only fetched again at the next start.
  if (const std::string bytes = encoded(kept); !bytes.empty())
    static_cast<void>(writeFileAtomically(keptPath(address), bytes));
  return kept.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void deleteLongUnused() {
  namespace fs = std::filesystem;
  const auto oldest = fs::file_time_type::clock::now() - kUnusedFor;
  std::error_code ec;
  for (fs::directory_iterator it(thumbnailFolder(), ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError) && it->last_write_time(fileError) < oldest && !fileError)
      fs::remove(it->path(), fileError);
  }
}

}  // namespace

ThumbnailOrigin thumbnailOriginOf(std::string_view address) {
  const std::string head = upperCase(address.substr(0, 11));
  if (head.starts_with("DATA:IMAGE/")) {
    const std::size_t comma = address.find(',');
    const bool base64 =
        comma != std::string_view::npos && upperCase(address.substr(0, comma)).ends_with(";BASE64");
    return base64 && address.size() <= kMaxInlineThumbnailAddress ? ThumbnailOrigin::inlineData
                                                                  : ThumbnailOrigin::refused;
  }
  const bool web = head.starts_with("HTTP://") || head.starts_with("HTTPS://");
  return web && address.size() <= kLongestAddress ? ThumbnailOrigin::web : ThumbnailOrigin::refused;
}

QImage thumbnailOf(std::string_view bytes, QSize size) {
  if (size.isEmpty() || bytes.empty()) return {};
  QBuffer buffer;
  buffer.setData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // A picture's header can promise any size; SVG draws without bound.
  constexpr int kMostDecodedMegabytes = 64;
  reader.setAllocationLimit(kMostDecodedMegabytes);
  const QByteArray format = reader.format();
  if (format.isEmpty() || format.startsWith("svg")) return {};
  // A photograph of megapixels is read at a fraction of its size where the
  // format can (JPEG), which saves most of the work.
  const QSize full = reader.size();
  if (full.isValid()) {
    const QSize enough = full.scaled(size * 2, Qt::KeepAspectRatioByExpanding);
    if (enough.width() < full.width()) reader.setScaledSize(enough);
  }
  const QImage image = reader.read();
  if (image.isNull()) return {};
  const QSize cover = image.size().scaled(size, Qt::KeepAspectRatioByExpanding);
  if (cover.width() <= 2 * size.width() && cover.height() <= 2 * size.height()) {
    return image.scaled(cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .copy((cover.width() - size.width()) / 2, (cover.height() - size.height()) / 2,
              size.width(), size.height());
  }
  const QImage fitted = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QImage ground(size, QImage::Format_ARGB32_Premultiplied);
  ground.fill(Qt::transparent);
  QPainter painter(&ground);
  painter.drawImage((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2,
                    fitted);
  return ground;
}

RowThumbnails::RowThumbnails(QObject* parent)
    : QObject(parent),
      diskPool_(std::make_unique<QThreadPool>()),
      fetchPool_(std::make_unique<QThreadPool>()) {
  diskPool_->setMaxThreadCount(1);
  fetchPool_->setMaxThreadCount(kParallelFetches);
  limits_.maxBodyBytes = kMaxThumbnailBytes;
  limits_.connectTimeout = std::chrono::seconds(10);
  limits_.totalTimeout = std::chrono::seconds(30);
}

RowThumbnails::~RowThumbnails() {
  stop();
  diskPool_->waitForDone();
  fetchPool_->waitForDone();
}

void RowThumbnails::stop() { stop_->store(true); }

RowThumbnails::State RowThumbnails::state(const std::string& address) const {
  if (shown_.count(address)) return State::shown;
  if (loading_.count(address)) return State::loading;
  return failed_.count(address) ? State::failed : State::unasked;
}

const QImage* RowThumbnails::picture(const std::string& address, QSize size) {
  if (!enabled_ || size.isEmpty()) return nullptr;
  if (size != size_) {
    // Rows of another size: the pictures are made again as they are asked.
    shown_.clear();
    size_ = size;
  }
  if (auto it = shown_.find(address); it != shown_.end()) return &it->second;
  if (!loading_.count(address) && !failed_.count(address)) start(address);
  return nullptr;
}

void RowThumbnails::start(const std::string& address) {
  const ThumbnailOrigin origin = thumbnailOriginOf(address);
  if (origin == ThumbnailOrigin::refused || stop_->load()) {
    failed_.insert(address);
    return;
  }
  loading_.insert(address);
  if (!pruned_) {
    pruned_ = true;
    diskPool_->start(deleteLongUnused);
  }
  diskPool_->start([this, address, origin, size = size_] {
    const QImage image = origin == ThumbnailOrigin::inlineData
                             ? thumbnailOf(inlineBytes(address), size)
                             : keptPicture(address, size);
    QMetaObject::invokeMethod(
        this,
        [this, address, origin, image, size] {
          if (image.isNull() && origin == ThumbnailOrigin::web)
            queueFetch(address);
          else
            settle(address, image, size);
        },
        Qt::QueuedConnection);
  });
}

void RowThumbnails::queueFetch(const std::string& address) {
  waiting_.push_back(address);
  if (waiting_.size() > kMostWaiting) {
    loading_.erase(waiting_.front());
    waiting_.pop_front();
  }
  fetchMore();
}

void RowThumbnails::fetchMore() {
  while (fetching_ < kParallelFetches && !waiting_.empty() && !stop_->load()) {
    // The rows painted last are the ones in view.
    std::string address = std::move(waiting_.back());
    waiting_.pop_back();
    ++fetching_;
    fetchPool_->start(
        [this, address = std::move(address), size = size_, limits = limits_, stop = stop_] {
          const QImage image = fetchedPicture(address, size, limits, stop.get());
          QMetaObject::invokeMethod(
              this,
              [this, address, image, size] {
                --fetching_;
                settle(address, image, size);
                fetchMore();
              },
              Qt::QueuedConnection);
        });
  }
}

void RowThumbnails::settle(const std::string& address, const QImage& image, QSize size) {
  if (!loading_.erase(address)) return;
  if (size != size_) {
    emit arrived(address);  // made for rows of another size: the list asks again
    return;
  }
  if (image.isNull()) {
    failed_.insert(address);
    return;
  }
  if (shown_.size() >= kMostShown) shown_.clear();  // read again from disk when painted
  shown_.emplace(address, image);
  emit arrived(address);
}

}  // namespace zp
