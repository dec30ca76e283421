#include "base/FileHelpers.h"

#include <memory>

#include "base/FileSystem.h"

namespace zp {
namespace {

Status writeFailure(const std::error_code& error, const std::string& path) {
  return {Failure::writeFailed, error.value(), path};
}

// The temporary file of path with bytes in it, flushed to disk.
Status stage(const std::string& path, std::string_view bytes, std::string& staged) {
  FileSystem& fs = fileSystem();
  std::unique_ptr<WritableFile> file;
  std::string temp;
  if (std::error_code error = fs.createTemporary(path, temp, file))
    return writeFailure(error, path);
  std::error_code error = file->append(bytes);
  if (!error) error = file->sync();
  // Closed in any case; its own failure counts only when all else went well.
  if (std::error_code closed = file->close(); !error) error = closed;
  if (error) {
    fs.remove(temp);  // left over, it goes at the next start
    return writeFailure(error, path);
  }
  staged = std::move(temp);
  return Status::ok();
}

}  // namespace

bool fileExists(const std::string& path) {
  FileInfo info;
  return !fileSystem().stat(path, info) && info.regular;
}

void deleteFile(const std::string& path) { fileSystem().remove(path); }

Status writeFileAtomically(const std::string& path, std::string_view bytes) {
  std::string staged;
  if (Status written = stage(path, bytes, staged); !written) return written;
  return commitStagedFile(staged, path);
}

std::string stageFile(const std::string& path, std::string_view bytes) {
  std::string staged;
  return stage(path, bytes, staged) ? staged : std::string();
}

Status commitStagedFile(const std::string& staged, const std::string& path) {
  FileSystem& fs = fileSystem();
  if (std::error_code error = fs.rename(staged, path)) {
    fs.remove(staged);  // left over, it goes at the next start
    return writeFailure(error, path);
  }
  return Status::ok();
}

Status readFile(const std::string& path, std::string& out) {
  if (std::error_code error = fileSystem().read(path, out)) {
    out.clear();
    return {Failure::missingFile, error.value(), path};
  }
  return Status::ok();
}

std::string readSmallFile(const std::string& path, std::uintmax_t limit) {
  FileInfo info;
  if (fileSystem().stat(path, info) || info.size < 0 ||
      static_cast<std::uintmax_t>(info.size) > limit)
    return {};
  return readWholeFile(path);
}

std::string readWholeFile(const std::string& path) {
  std::string out;
  // An empty text is what every caller takes for a file that is not there.
  static_cast<void>(readFile(path, out));
  return out;
}

}  // namespace zp
