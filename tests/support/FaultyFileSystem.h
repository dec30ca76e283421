#pragma once
// A file system that fails chosen steps on chosen paths with a chosen errno,
// as a full disk (ENOSPC), a read-only folder (EROFS), a missing permission
// (EACCES) or a failing disk (EIO) would; everything else goes to the real
// one. It is the process's file system while it lives.
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/FileSystem.h"

namespace zp::test {

// The steps of the file system, as a fault names them.
enum class FileStep { create, append, sync, close, rename, remove, read, stat, list };

class FaultyFileSystem : public FileSystem {
 public:
  FaultyFileSystem() { before_ = installFileSystem(this); }
  ~FaultyFileSystem() override { installFileSystem(before_); }
  FaultyFileSystem(const FaultyFileSystem&) = delete;
  FaultyFileSystem& operator=(const FaultyFileSystem&) = delete;

  // Makes step fail with error on path from now on. The path of create,
  // append, sync and close is the file the temporary one is written for (the
  // one an atomic write replaces), of rename its target; a path that ends
  // in "/" stands for everything in that folder. An append that fails writes
  // half of its bytes first, as a disk that fills up does.
  void fail(FileStep step, std::string path, int error) {
    std::lock_guard lock(mutex_);
    faults_.push_back({step, std::move(path), error});
  }
  // How many steps failed as asked so far.
  int failures() const {
    std::lock_guard lock(mutex_);
    return failures_;
  }

  std::error_code createTemporary(const std::string& path, std::string& name,
                                  std::unique_ptr<WritableFile>& file) override {
    if (std::error_code e = fault(FileStep::create, path)) return e;
    std::unique_ptr<WritableFile> real;
    if (std::error_code e = real_.createTemporary(path, name, real)) return e;
    file = std::make_unique<File>(*this, path, std::move(real));
    return {};
  }
  std::error_code read(const std::string& path, std::string& out) override {
    if (std::error_code e = fault(FileStep::read, path)) return e;
    return real_.read(path, out);
  }
  std::error_code rename(const std::string& from, const std::string& to) override {
    if (std::error_code e = fault(FileStep::rename, to)) return e;
    return real_.rename(from, to);
  }
  std::error_code remove(const std::string& path) override {
    if (std::error_code e = fault(FileStep::remove, path)) return e;
    return real_.remove(path);
  }
  std::error_code stat(const std::string& path, FileInfo& info) override {
    if (std::error_code e = fault(FileStep::stat, path)) return e;
    return real_.stat(path, info);
  }
  std::error_code list(const std::string& folder, std::vector<std::string>& names) override {
    if (std::error_code e = fault(FileStep::list, folder)) return e;
    return real_.list(folder, names);
  }

 private:
  struct Fault {
    FileStep step;
    std::string path;
    int error;
  };

  // The temporary file of an atomic write, failing as its target's faults say.
  class File : public WritableFile {
   public:
    File(FaultyFileSystem& fs, std::string target, std::unique_ptr<WritableFile> real)
        : fs_(fs), target_(std::move(target)), real_(std::move(real)) {}
    std::error_code append(std::string_view bytes) override {
      if (std::error_code e = fs_.fault(FileStep::append, target_)) {
        static_cast<void>(real_->append(bytes.substr(0, bytes.size() / 2)));
        return e;
      }
      return real_->append(bytes);
    }
    std::error_code sync() override {
      if (std::error_code e = fs_.fault(FileStep::sync, target_)) return e;
      return real_->sync();
    }
    std::error_code close() override {
      std::error_code closed = real_->close();
      if (std::error_code e = fs_.fault(FileStep::close, target_)) return e;
      return closed;
    }

   private:
    FaultyFileSystem& fs_;
    std::string target_;
    std::unique_ptr<WritableFile> real_;
  };

  std::error_code fault(FileStep step, const std::string& path) {
    std::lock_guard lock(mutex_);
    for (const Fault& f : faults_) {
      const bool matches = f.path.ends_with('/') ? path.starts_with(f.path) : path == f.path;
      if (f.step == step && matches) {
        ++failures_;
        return {f.error, std::generic_category()};
      }
    }
    return {};
  }

  FileSystem* before_ = nullptr;
  FileSystem& real_ = posixFileSystem();
  mutable std::mutex mutex_;
  std::vector<Fault> faults_;
  int failures_ = 0;
};

}  // namespace zp::test
