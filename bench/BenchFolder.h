#pragma once
// A program folder of the bench's own below the temporary folder, with its
// cache folder, made the program's folder; removed at the end.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/DataLocations.h"

namespace zpbench {

struct BenchFolder {
  std::filesystem::path dir;
  explicit BenchFolder(const std::string& name)
      : dir(std::filesystem::temp_directory_path() /
            ("zp-" + name + "-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir / "RSS");
    zp::setProgramFolder(dir.string());
  }
  ~BenchFolder() { std::filesystem::remove_all(dir); }
  BenchFolder(const BenchFolder&) = delete;
  BenchFolder& operator=(const BenchFolder&) = delete;
};

}  // namespace zpbench
