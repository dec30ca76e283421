#pragma once
// Small helpers shared by the test programs.
#include <filesystem>
#include <string>
#include <string_view>

namespace zp::test {

// A fresh folder below the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// A file of tests/data/.
std::filesystem::path dataFile(std::string_view name);

// A port on 127.0.0.1 that was free a moment ago: the system's pick for a
// socket bound to port 0, closed again. Nothing listens there.
int freePort();

// What a program run through the shell gave: its exit status, its standard
// output and its standard error (kept in errFile, which must be writable).
struct ProgramOutcome {
  int status;
  std::string out;
  std::string err;
};
ProgramOutcome runShell(const std::string& command, const std::filesystem::path& errFile);

// Clears the proxy variables of the environment, so that requests to the
// tests' own servers go straight to them.
void bypassProxies();

}  // namespace zp::test
