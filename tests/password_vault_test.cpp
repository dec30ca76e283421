#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "project/PasswordVault.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

mode_t modeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PasswordVault, OpensOnlyWithTheKeyFileThatProtectedIt) {
  TempDir dir;
  PasswordVault mine((dir / "mine.key").string());
  for (const std::string& plain :
       {std::string("s3cret"), std::string("contraseña & <xml> ]]>"), std::string(300, 'x')}) {
    std::string stored = mine.protect(plain);
    EXPECT_EQ(mine.reveal(stored), plain);
    // A second vault on the same file reads the key written by the first.
    EXPECT_EQ(PasswordVault((dir / "mine.key").string()).reveal(stored), plain);

    PasswordVault other((dir / "other.key").string());
    ASSERT_FALSE(other.protect("make its key").empty());
    EXPECT_EQ(other.reveal(stored), "") << plain;
  }
}

TEST(PasswordVault, StoredFormIsMarkedPrintableAndFreshEachTime) {
  TempDir dir;
  PasswordVault vault((dir / "k").string());
  const std::string plain = "hunter2hunter2";
  std::string first = vault.protect(plain);
  std::string second = vault.protect(plain);

  ASSERT_TRUE(first.starts_with(PasswordVault::kMarker)) << first;
  EXPECT_GT(first.size(), PasswordVault::kMarker.size() + 40);  // nonce and tag at least
  for (char c : first) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
  EXPECT_EQ(first.find(plain), std::string::npos);
  EXPECT_NE(first, second);
  EXPECT_EQ(vault.reveal(second), plain);
}

TEST(PasswordVault, EmptyPasswordStaysEmptyWithoutAKey) {
  TempDir dir;
  PasswordVault vault((dir / "k").string());
  EXPECT_EQ(vault.tryProtect(""), std::optional<std::string>(""));
  EXPECT_EQ(vault.reveal(""), "");
  EXPECT_FALSE(fs::exists(dir / "k"));
}

TEST(PasswordVault, PlainValuesFromOlderFilesComeBackUnchanged) {
  TempDir dir;
  PasswordVault vault((dir / "k").string());
  for (const char* plain : {"secret", "  spaced  ", "zp-secretbox:v2:AAAA", "zp-secretbox",
                            "ZP-SECRETBOX:V1:AAAA", "ñandú"}) {
    EXPECT_EQ(vault.reveal(plain), plain);
  }
  EXPECT_FALSE(fs::exists(dir / "k"));  // reading never makes a key
}

TEST(PasswordVault, DamagedValuesGiveAnEmptyPassword) {
  TempDir dir;
  PasswordVault vault((dir / "k").string());
  const std::string good = vault.protect("correct horse battery");
  ASSERT_EQ(vault.reveal(good), "correct horse battery");
  const std::string marker(PasswordVault::kMarker);
  const size_t middle = marker.size() + (good.size() - marker.size()) / 2;
  std::string flipped = good;
  flipped[middle] = flipped[middle] == 'A' ? 'B' : 'A';

  struct Case {
    const char* name;
    std::string stored;
  } cases[] = {
      {"last group cut off", good.substr(0, good.size() - 4)},
      {"last character cut off", good.substr(0, good.size() - 1)},
      {"one character changed", flipped},
      {"characters outside base64", marker + "!!!!" + good.substr(marker.size() + 4)},
      {"marker only", marker},
      {"too short for nonce and tag", marker + "AAAAAAAA"},
      {"all-zero box of the right size", marker + std::string(56, 'A')},
  };
  for (const Case& c : cases) EXPECT_EQ(vault.reveal(c.stored), "") << c.name;
}

TEST(PasswordVault, MissingKeyFileGivesEmptyAndIsNotCreated) {
  TempDir dir;
  const std::string stored = PasswordVault((dir / "old.key").string()).protect("pw");
  fs::remove(dir / "old.key");
  PasswordVault vault((dir / "old.key").string());
  EXPECT_EQ(vault.reveal(stored), "");
  EXPECT_FALSE(fs::exists(dir / "old.key"));
}

TEST(PasswordVault, FirstProtectCreatesPrivateKeyAndFoldersThenReusesThem) {
  TempDir dir;
  const fs::path folder = dir / "config" / "zorvik-pelrin";
  const fs::path keyFile = folder / "password.key";
  PasswordVault vault(keyFile.string());
  ASSERT_FALSE(fs::exists(keyFile));

  const std::string stored = vault.protect("pw");
  ASSERT_TRUE(fs::is_regular_file(keyFile));
  EXPECT_EQ(modeOf(keyFile), 0600u);
  EXPECT_EQ(modeOf(folder), 0700u);
  EXPECT_EQ(modeOf(dir / "config"), 0700u);
  EXPECT_EQ(fs::file_size(keyFile), 32u);
  const std::string key = test::readFile(keyFile);

  vault.protect("another");
  EXPECT_EQ(test::readFile(keyFile), key);
  EXPECT_EQ(vault.reveal(stored), "pw");
  EXPECT_EQ(fs::directory_iterator(folder)->path(), keyFile);  // no temporary left behind
}

TEST(PasswordVault, UnusableKeyFileNeverGivesTheClearPassword) {
  TempDir dir;
  test::writeFile(dir / "short.key", std::string(31, 'k'));
  test::writeFile(dir / "long.key", std::string(33, 'k'));
  fs::create_directory(dir / "folder.key");
  test::writeFile(dir / "plainfile", "x");

  for (const char* name : {"short.key", "long.key", "folder.key", "plainfile/password.key"}) {
    const fs::path keyFile = dir / name;
    const std::string before = fs::is_regular_file(keyFile) ? test::readFile(keyFile) : "";
    PasswordVault vault(keyFile.string());
    EXPECT_FALSE(vault.tryProtect("pw").has_value()) << name;
    EXPECT_EQ(vault.protect("pw"), "") << name;
    if (fs::is_regular_file(keyFile)) {
      EXPECT_EQ(test::readFile(keyFile), before) << name;
    }
  }
  EXPECT_EQ(PasswordVault("").protect("pw"), "");
}

TEST(PasswordVault, DefaultKeyPathFollowsTheConfigFolderRules) {
  struct Case {
    const char* name;
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"xdg wins", "/x/cfg", "/home/u", "/x/cfg/zorvik-pelrin/password.key"},
      {"xdg unset", nullptr, "/home/u", "/home/u/.config/zorvik-pelrin/password.key"},
      {"xdg empty", "", "/home/u", "/home/u/.config/zorvik-pelrin/password.key"},
      {"xdg relative", "cfg", "/home/u", "/home/u/.config/zorvik-pelrin/password.key"},
      {"nothing usable", nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PasswordVault::defaultKeyPath(), c.expected) << c.name;
  }
}

TEST(PasswordVault, CurrentUserVaultKeepsItsKeyUnderXdgConfigHome) {
  TempDir dir;
  ScopedEnv xdg("XDG_CONFIG_HOME", dir.str().c_str());
  PasswordVault& vault = PasswordVault::forCurrentUser();
  const fs::path keyFile = dir / "zorvik-pelrin" / "password.key";
  EXPECT_EQ(vault.keyPath(), keyFile.string());
  EXPECT_EQ(&PasswordVault::forCurrentUser(), &vault);

  EXPECT_EQ(vault.reveal(vault.protect("pw")), "pw");
  EXPECT_TRUE(fs::is_regular_file(keyFile));
}

}  // namespace
}  // namespace zp
