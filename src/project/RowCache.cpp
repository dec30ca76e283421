#include "project/RowCache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "base/FileSystem.h"
#include "feed/NewsKey.h"
#include "feed/clsRSS.h"

namespace zp {
namespace {

// The row cache as writeRowCache writes it. Integers are little-endian; a
// text is its length in bytes (u32), then its UTF-8 bytes.
//
//   head, 56 bytes:
//      0  "ZPRows", u16 version   (version 1)
//      8  i64 size                the cache file described (FileStamp)
//     16  i64 modification time   (nanoseconds since 1970)
//     24  u64 count               news, deleted ones too, in document order
//     32  u64 keys' check         of every news's channel key and item key
//     40  u64 marks' check        of the marks
//     48  u64 body's check        of the body
//   marks, count bytes, one per news: its status (bits 0-1: 0 new, 1 read,
//     2 deleted) and its star (bit 2). Apart from the body, so that read
//     marks and stars rewrite only these bytes and the head, in place.
//   body, count records, one per news:
//     u8  flags        bit 0: the row has an instant; bit 1: it is the date
//     i64 instant      (0 without one)
//     i64 first seen   (0 unknown)
//     u64 source       a check of what the row is made of (sourceOf)
//     texts            channel key, item key, caption, text, date, link,
//                      thumbnail
//
// The checks catch a file cut short or damaged by a crash (it is written
// without waiting for the disk), and a file read while its marks were being
// rewritten: the head, written last, carries the marks' check. Dates without
// a zone were read in the local time of the day the file was written.
//
// When the news change (a refresh), the file is written again, and a news
// whose place, keys and source are those of a record of the file before
// takes that record as it is: the texts of most rows are not made again.
// Rows made another way than before (other texts) need another version.
constexpr std::string_view kMagic{"ZPRows\x01\x00", 8};
constexpr std::size_t kHeadSize = 56;
constexpr std::size_t kStampAt = 8, kCountAt = 24, kKeysAt = 32, kMarksAt = 40, kBodyAt = 48;
constexpr unsigned kStarred = 4;
constexpr std::size_t kTexts = 7;

std::uint64_t load64(const char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

void store64(char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(v >> (8 * i));
}

void put64(std::string& out, std::uint64_t v) {
  char bytes[8];
  store64(bytes, v);
  out.append(bytes, 8);
}

void putText(std::string& out, std::string_view text) {
  const auto n = static_cast<std::uint32_t>(text.size());
  for (int i = 0; i < 4; ++i) out += static_cast<char>(n >> (8 * i));
  out += text;
}

// A check against damage, not against intent: eight bytes a step.
std::uint64_t checkOf(std::string_view bytes, std::uint64_t seed = 0x6A09E667F3BCC909ull) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t h = seed ^ bytes.size();
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    h = (h ^ load64(bytes.data() + i)) * kMultiplier;
    h ^= h >> 31;
  }
  std::uint64_t tail = 0;
  for (std::size_t k = bytes.size(); k > i; --k)
    tail = (tail << 8) | static_cast<unsigned char>(bytes[k - 1]);
  h = (h ^ tail) * kMultiplier;
  return h ^ (h >> 32);
}

// What a news's row is made of (fillNewsRow), as a check: the same source
// makes the same row.
std::uint64_t sourceOf(const clsRSSItem& it) {
  std::uint64_t h = static_cast<std::uint64_t>(it.firstSeen);
  for (const std::string* text : {&it.strTitle, &it.strDescription, &it.strContent, &it.strPubDate,
                                  &it.strLink, &it.thumbnail})
    h = checkOf(*text, h);
  return h;
}

int storedStatus(int status) { return status == Read || status == Deleted ? status : New; }

char markOf(int status, bool starred) {
  return static_cast<char>(storedStatus(status) | (starred ? kStarred : 0));
}

void addKeys(std::string& keys, std::string_view channelKey, std::string_view itemKey) {
  keys += channelKey;
  keys += '\0';
  keys += itemKey;
  keys += '\0';
}

// The marks and the keys of the document's news, in document order.
void marksOf(const clsRSS& document, std::string& marks, std::string& keys) {
  for (const clsRSSChannel& ch : document.objColChannels)
    for (const clsRSSItem& it : ch.objColItems) {
      marks += markOf(it.intStatus, it.starred);
      addKeys(keys, ch.strKey, it.strKey);
    }
}

void setStamp(char* head, const FileStamp& stamp) {
  store64(head + kStampAt, static_cast<std::uint64_t>(stamp.size));
  store64(head + kStampAt + 8, static_cast<std::uint64_t>(stamp.mtimeNs));
}

bool headDescribes(const char* head, const FileStamp& stamp) {
  return std::string_view(head, kMagic.size()) == kMagic && stamp.size >= 0 &&
         load64(head + kStampAt) == static_cast<std::uint64_t>(stamp.size) &&
         load64(head + kStampAt + 8) == static_cast<std::uint64_t>(stamp.mtimeNs);
}

// The head of the file at path, by its descriptor.
bool readHead(int fd, std::array<char, kHeadSize>& head) {
  return fd >= 0 && ::pread(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size());
}

bool writeAll(int fd, std::string_view bytes, off_t at) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), at);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return true;
}

// Replaces the file at path with bytes in one step, without waiting for the
// disk: a crash may leave it short or empty, which its checks catch.
Status replaceFile(const std::string& path, std::string_view bytes) {
  FileSystem& fs = fileSystem();
  std::unique_ptr<WritableFile> file;
  std::string temporary;
  if (std::error_code error = fs.createTemporary(path, temporary, file))
    return {Failure::writeFailed, error.value(), path};
  std::error_code error = file->append(bytes);
  if (std::error_code closed = file->close(); !error) error = closed;
  if (!error) error = fs.rename(temporary, path);
  if (error) {
    fs.remove(temporary);  // left over, it goes at the next start
    return {Failure::writeFailed, error.value(), path};
  }
  return Status::ok();
}

// Reads the body's fields in turn; once one runs past the end, every later
// one reads as empty and ok is false.
struct Cursor {
  std::string_view rest;
  bool ok = true;

  std::string_view take(std::size_t n) {
    if (!ok || rest.size() < n) {
      ok = false;
      return {};
    }
    std::string_view taken = rest.substr(0, n);
    rest.remove_prefix(n);
    return taken;
  }
  unsigned byte() {
    const std::string_view b = take(1);
    return b.empty() ? 0 : static_cast<unsigned char>(b[0]);
  }
  std::uint64_t u64() {
    const std::string_view b = take(8);
    return b.empty() ? 0 : load64(b.data());
  }
  std::string_view text() {
    const std::string_view n = take(4);
    std::uint32_t size = 0;
    for (std::size_t i = n.size(); i-- > 0;) size = (size << 8) | static_cast<unsigned char>(n[i]);
    return take(size);
  }
};

// One record of the body, its texts in the file's order.
struct Record {
  unsigned mark = 0;
  unsigned flags = 0;
  std::int64_t instant = 0, firstSeen = 0;
  std::uint64_t source = 0;
  std::array<std::string_view, kTexts> texts;
  std::string_view bytes;  // the whole record
};

// Calls each(record) for every record of a row cache in document order, once
// its head, marks and body were found whole; false when they were not (a
// fault past the checks, in a file made to pass them, comes after the
// records before it were given).
template <class Each>
bool readRecords(std::string_view file, Each&& each) {
  if (file.size() < kHeadSize || file.substr(0, kMagic.size()) != kMagic) return false;
  const std::uint64_t count = load64(file.data() + kCountAt);
  if (count > file.size() - kHeadSize) return false;
  const std::string_view marks = file.substr(kHeadSize, count);
  Cursor body{file.substr(kHeadSize + count)};
  if (checkOf(marks) != load64(file.data() + kMarksAt) ||
      checkOf(body.rest) != load64(file.data() + kBodyAt))
    return false;
  for (const char mark : marks) {
    Record r;
    r.mark = static_cast<unsigned char>(mark);
    if ((r.mark & 3) > Deleted || r.mark > (3 | kStarred)) return false;
    const char* start = body.rest.data();
    r.flags = body.byte();
    r.instant = static_cast<std::int64_t>(body.u64());
    r.firstSeen = static_cast<std::int64_t>(body.u64());
    r.source = body.u64();
    for (std::string_view& text : r.texts) text = body.text();
    if (!body.ok) return false;
    r.bytes = {start, static_cast<std::size_t>(body.rest.data() - start)};
    each(r);
  }
  return body.rest.empty();
}

void putRecord(std::string& file, const CachedNews& n) {
  file += static_cast<char>((n.row.instant ? 1 : 0) | (n.dated ? 2 : 0));
  put64(file, static_cast<std::uint64_t>(n.row.instant.value_or(0)));
  put64(file, static_cast<std::uint64_t>(n.firstSeen));
  put64(file, n.source);
  for (const std::string* text : {&n.channelKey, &n.itemKey, &n.row.caption, &n.row.text,
                                  &n.row.date, &n.row.link, &n.row.thumbnail})
    putText(file, *text);
}

CachedNews newsOf(const clsRSSChannel& ch, const clsRSSItem& it) {
  CachedNews n;
  fillNewsRow(n.row, it, "");  // the list's own word comes in where it is shown
  n.channelKey = ch.strKey;
  n.itemKey = it.strKey;
  n.status = storedStatus(it.intStatus);
  n.firstSeen = it.firstSeen;
  n.dated = !n.row.date.empty();
  n.source = sourceOf(it);
  return n;
}

// The head of a file of count news whose marks and body follow it; the
// marks' and body's checks made from them.
void finishHead(std::string& file, std::size_t count, const FileStamp& stamp,
                std::uint64_t keysCheck) {
  const std::string_view all(file);
  file.replace(0, kMagic.size(), kMagic);
  setStamp(file.data(), stamp);
  store64(file.data() + kCountAt, count);
  store64(file.data() + kKeysAt, keysCheck);
  store64(file.data() + kMarksAt, checkOf(all.substr(kHeadSize, count)));
  store64(file.data() + kBodyAt, checkOf(all.substr(kHeadSize + count)));
}

}  // namespace

std::int64_t CachedNews::latest() const {
  return std::max(dated && row.instant ? *row.instant : 0, firstSeen);
}

std::vector<CachedNews> cachedNewsOf(const clsRSS& document) {
  std::vector<CachedNews> news;
  for (const clsRSSChannel& ch : document.objColChannels) {
    news.reserve(news.size() + static_cast<std::size_t>(ch.objColItems.Count()));
    for (const clsRSSItem& it : ch.objColItems) news.push_back(newsOf(ch, it));
  }
  return news;
}

Status writeRowCache(const std::string& path, const std::vector<CachedNews>& news,
                     const FileStamp& stamp) {
  std::string file(kHeadSize + news.size(), '\0');
  std::size_t bytes = file.size();
  for (const CachedNews& n : news)
    bytes += 25 + kTexts * 4 + n.channelKey.size() + n.itemKey.size() + n.row.caption.size() +
             n.row.text.size() + n.row.date.size() + n.row.link.size() + n.row.thumbnail.size();
  file.reserve(bytes);
  std::string keys;
  std::size_t at = kHeadSize;
  for (const CachedNews& n : news) {
    file[at++] = markOf(n.status, n.row.starred);
    addKeys(keys, n.channelKey, n.itemKey);
    putRecord(file, n);
  }
  finishHead(file, news.size(), stamp, checkOf(keys));
  return replaceFile(path, file);
}

Status updateRowCache(const std::string& path, const clsRSS& document, const FileStamp& stamp) {
  std::string before;
  std::vector<Record> records;
  if (!fileSystem().read(path, before) &&
      !readRecords(before, [&](const Record& r) { records.push_back(r); }))
    records.clear();
  std::size_t count = 0;
  for (const clsRSSChannel& ch : document.objColChannels)
    count += static_cast<std::size_t>(ch.objColItems.Count());
  std::string file(kHeadSize + count, '\0');
  file.reserve(file.size() + before.size() + (count - std::min(count, records.size())) * 600);
  std::string keys;
  std::size_t i = 0;
  for (const clsRSSChannel& ch : document.objColChannels) {
    for (const clsRSSItem& it : ch.objColItems) {
      file[kHeadSize + i] = markOf(it.intStatus, it.starred);
      addKeys(keys, ch.strKey, it.strKey);
      // A refresh appends news and never moves one: what stood at this place
      // with the same keys and source made the same row.
      if (i < records.size() && records[i].source == sourceOf(it) &&
          records[i].texts[0] == ch.strKey && records[i].texts[1] == it.strKey)
        file += records[i].bytes;
      else
        putRecord(file, newsOf(ch, it));
      ++i;
    }
  }
  finishHead(file, count, stamp, checkOf(keys));
  return replaceFile(path, file);
}

bool rewriteRowCacheMarks(const std::string& path, const clsRSS& document, const FileStamp& was,
                          const FileStamp& now) {
  std::string marks, keys;
  marksOf(document, marks, keys);
  // In place, on the system's own calls (the program's file system layer
  // writes whole files only): the marks first, then the head with their
  // check, so that whatever comes between fails the checks.
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  std::array<char, kHeadSize> head{};
  bool done = readHead(fd, head) && headDescribes(head.data(), was) &&
              load64(head.data() + kCountAt) == marks.size() &&
              load64(head.data() + kKeysAt) == checkOf(keys);
  if (done) {
    setStamp(head.data(), now);
    store64(head.data() + kMarksAt, checkOf(marks));
    done = writeAll(fd, marks, kHeadSize) && writeAll(fd, {head.data(), head.size()}, 0);
  }
  if (fd >= 0) ::close(fd);
  return done;
}

bool rowCacheDescribes(const std::string& path, const FileStamp& stamp) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  std::array<char, kHeadSize> head{};
  const bool describes = readHead(fd, head) && headDescribes(head.data(), stamp);
  if (fd >= 0) ::close(fd);
  return describes;
}

std::optional<std::vector<CachedNews>> readRowCache(
    const std::string& path, const std::string& cachePath,
    const std::function<bool(const CachedNews&)>& keep) {
  std::string bytes;
  if (fileSystem().read(path, bytes) || bytes.size() < kHeadSize) return std::nullopt;
  // Taken after the read: a cache file replaced meanwhile no longer matches.
  if (!headDescribes(bytes.data(), FileStamp::of(cachePath))) return std::nullopt;
  std::vector<CachedNews> news;
  const bool whole = readRecords(bytes, [&](const Record& r) {
    CachedNews n;
    n.status = static_cast<int>(r.mark & 3);
    n.row.starred = r.mark & kStarred;
    if (r.flags & 1) n.row.instant = r.instant;
    n.dated = r.flags & 2;
    n.firstSeen = r.firstSeen;
    if (keep && !keep(n)) return;
    n.source = r.source;
    std::size_t t = 0;
    for (std::string* text : {&n.channelKey, &n.itemKey, &n.row.caption, &n.row.text, &n.row.date,
                              &n.row.link, &n.row.thumbnail})
      *text = r.texts[t++];
    news.push_back(std::move(n));
  });
  if (!whole) return std::nullopt;
  return news;
}

NewsListRow listedRowOf(CachedNews&& news, std::string_view itemKey, std::string_view untitled,
                        int newPicture, int readPicture) {
  NewsListRow row = std::move(news.row);
  if (row.caption.empty()) row.caption = untitled;
  row.key = makeNewsKey(itemKey, news.channelKey, news.itemKey);
  markNewsRow(row, news.status == New, newPicture, readPicture);
  return row;
}

}  // namespace zp
