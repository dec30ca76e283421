/*
 * Keeps copies of the project file beside it: each call of keepProjectCopies overwrites one backup
 * and adds a copy for the day, and dayCopies finds the day copies so that only the three newest
 * are kept. projectCopies lists the copies that exist, and moveProjectAside renames a file using a
 * stamp from nowStamp, whose date part is what today returns.
 */
#include "project/ProjectCopies.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/FileHelpers.h"
#include "base/FileSystem.h"

namespace zp {
namespace {

constexpr std::size_t kDaysKept = 3;
constexpr std::string_view kDayMark = ".bak-";

std::string backupPath(const std::string& path) { return path + ".bak"; }

// The days' copies of path, latest first.
std::vector<std::string> dayCopies(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string prefix = p.filename().string() + std::string(kDayMark);
  std::vector<std::string> names;
  if (fileSystem().list(p.parent_path().string(), names)) return {};
  std::vector<std::string> copies;
  // A day copy's name is the prefix plus ten characters. For a.xml the prefix a.xml.bak- has 10,
  // so only 20-character names match; sorting over reverse iterators leaves the newest first.
  for (const std::string& name : names)
    if (name.size() == prefix.size() + 10 && name.starts_with(prefix))
      copies.push_back((p.parent_path() / name).string());
  // YYYY-MM-DD sorts as the days do.
  std::sort(copies.rbegin(), copies.rend());
  return copies;
}

}  // namespace

Status keepProjectCopies(const std::string& path, const std::string& day) {
  std::string bytes;
  // With no file yet there is nothing to copy, which counts as success, so a first save goes
  // ahead.
  if (!fileExists(path)) return Status::ok();
  if (Status read = readFile(path, bytes); !read) return read;
  if (Status kept = writeFileAtomically(backupPath(path), bytes); !kept) return kept;
  // The backup is replaced on every save, while the day copy keeps the bytes found at that day's
  // first save.
  const std::string dayCopy = path + std::string(kDayMark) + day;
  if (!fileExists(dayCopy))
    if (Status kept = writeFileAtomically(dayCopy, bytes); !kept) return kept;
  const std::vector<std::string> days = dayCopies(path);
  // Copies are newest first, so with five copies, indices 3 and 4 (the two oldest) are deleted.
  for (std::size_t i = kDaysKept; i < days.size(); ++i) deleteFile(days[i]);
  return Status::ok();
}

std::vector<std::string> projectCopies(const std::string& path) {
  std::vector<std::string> copies;
  if (fileExists(backupPath(path))) copies.push_back(backupPath(path));
  for (std::string& day : dayCopies(path)) copies.push_back(std::move(day));
  return copies;
}

Status moveProjectAside(const std::string& path, const std::string& stamp, std::string& movedTo) {
  // movedTo is set before the rename, so after a failure it still names the intended target, which
  // the Status also carries.
  movedTo = path + ".unreadable-" + stamp;
  if (const std::error_code e = fileSystem().rename(path, movedTo))
    return {Failure::writeFailed, e.value(), movedTo};
  return Status::ok();
}

std::string today() { return nowStamp().substr(0, 10); }

std::string nowStamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // The time of day is measured from UTC midnight, so its hours stay within 0 to 23.
  const auto day = floor<days>(now);
  const year_month_day ymd(day);
  const hh_mm_ss time(floor<seconds>(now - day));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld-%02ld-%02lld", int(ymd.year()),
                unsigned(ymd.month()), unsigned(ymd.day()), long(time.hours().count()),
                long(time.minutes().count()), static_cast<long long>(time.seconds().count()));
  return text;
}

}  // namespace zp
