// The companion run from a layout like an install: the executable in
// <prefix>/bin/, the shipped files in <prefix>/share/zorvik-pelrin/, the
// user's data in XDG_DATA_HOME.
#include <gtest/gtest.h>

#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ProgramOutcome;

// A command line and what the program answers: its status, the start of its
// standard output, its standard error.
struct Answer {
  // Pasted into the shell command after the program without quotes, so the shell splits it and any
  // quotes in it are the shell's.
  const char* args;
  int status;
  // Compared with starts_with, so an empty value accepts any output.
  std::string outStart;
  // Compared whole: a run expected to succeed must write nothing to standard error.
  std::string err;
};

// Each test gets a fresh temporary root with the prefix, the XDG data folder and a home folder
// under it, so no two runs share data.
class InstalledCli : public ::testing::Test {
 protected:
  // Lays out only what an install ships: the copied executable, the English language file, the
  // images, the sample feed and a starter project that names two channels.
  void SetUp() override {
    const fs::path source = ZP_SOURCE_DIR;
    fs::create_directories(prefix() / "bin");
    // copy_file throws if the target exists, and the fresh root rules that out.
    fs::copy_file(fs::path(ZP_PROGRAM_DIR) / "zorvik-pelrin-cli",
                  prefix() / "bin/zorvik-pelrin-cli");
    fs::create_directories(share() / "Data");
    fs::copy_file(source / "assets/Data/English.lng", share() / "Data/English.lng");
    fs::copy(source / "assets/Images", share() / "Images", fs::copy_options::recursive);
    fs::create_directories(share() / "Samples");
    fs::copy_file(source / "assets/starter/welcome-feed.xml", share() / "Samples/welcome-feed.xml");
    server.serve("/feed.xml",
                 "<rss><channel><title>S</title><item><title>A</title><link>http://a/</link>"
                 "</item></channel></rss>",
                 "application/rss+xml");
    // The starter project: the sample feed, read relative to the data folder,
    // and a channel on the test's server.
    test::writeFile(share() / "Data/Velmora.xml",
                    "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>"
                    "<rss><title>Welcome</title><url>file:Samples/welcome-feed.xml</url></rss>"
                    "<rss><title>Server</title><url>" +
                        server.url("/feed.xml") + "</url></rss></NewsProject>");
  }
  fs::path prefix() const { return root.path() / "prefix"; }
  fs::path share() const { return prefix() / "share/zorvik-pelrin"; }
  // This is where the program is expected to keep the user's data: its own folder inside
  // XDG_DATA_HOME.
  fs::path data() const { return root.path() / "xdg/zorvik-pelrin"; }

  // HOME and XDG_DATA_HOME point into the root, so no run reads or writes the real user's folders;
  // standard error is caught through the file named here.
  Outcome run(const std::string& args, const std::string& program = "zorvik-pelrin-cli") {
    const std::string command = "XDG_DATA_HOME='" + (root.path() / "xdg").string() + "' HOME='" +
                                (root.path() / "home").string() + "' '" +
                                (prefix() / "bin" / program).string() + "' " + args;
    return test::runShell(command, root.path() / "stderr.txt");
  }
  void expectAnswers(const std::string& program, const std::vector<Answer>& answers) {
    for (const Answer& a : answers) {
      Outcome r = run(a.args, program);
      EXPECT_EQ(r.status, a.status) << a.args;
      EXPECT_TRUE(r.out.starts_with(a.outStart)) << a.args << "\n" << r.out;
      EXPECT_EQ(r.err, a.err) << a.args;
    }
  }

  test::TempDir root;
  test::FeedServer server;
};

TEST_F(InstalledCli, KeepsTheUsersDataInXdgDataHome) {
  Outcome version = run("--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zorvik-pelrin-cli " ZP_VERSION "\n");

  // The first run copies the starter project and the sample into the data folder, and the checks
  // below confirm it.
  Outcome tree = run("tree");
  ASSERT_EQ(tree.status, 0) << tree.err;
  // The sample feed's relative address is read in the data folder.
  EXPECT_EQ(tree.out, "rss\tWelcome\tfile://" + (data() / "Samples/welcome-feed.xml").string() +
                          "\tRSS1\nrss\tServer\t" + server.url("/feed.xml") + "\tRSS2\n");
  EXPECT_TRUE(fs::exists(data() / "Data/Velmora.xml"));
  EXPECT_TRUE(fs::exists(data() / "Samples/welcome-feed.xml"));

  Outcome refresh = run("refresh");
  ASSERT_EQ(refresh.status, 0) << refresh.err;
  // Both channels report new; the welcome feed is a file, so only one request reaches the server.
  EXPECT_EQ(refresh.out, "Welcome\tnew\nServer\tnew\n");
  EXPECT_EQ(server.requests().size(), 1u);
  // One cache file per channel, named after its address.
  size_t cacheFiles = 0;
  // The comparison adds 1 for each .RSS file and 0 for any other file.
  for (const fs::directory_entry& entry : fs::directory_iterator(data() / "RSS"))
    cacheFiles += entry.path().extension() == ".RSS";
  EXPECT_EQ(cacheFiles, 2u);
  // Nothing is written beside the executable or in the default data place under HOME.
  EXPECT_FALSE(fs::exists(prefix() / "bin/RSS"));
  EXPECT_FALSE(fs::exists(root.path() / "home/.local"));
}

TEST_F(InstalledCli, DataOptionNamesAnotherFolder) {
  const fs::path other = root.path() / "elsewhere";
  // --data replaces the XDG folder: the project lands in the named folder and the XDG folder is
  // never made.
  Outcome tree = run("--data '" + other.string() + "' tree");
  ASSERT_EQ(tree.status, 0) << tree.err;
  EXPECT_TRUE(fs::exists(other / "Data/Velmora.xml"));
  EXPECT_FALSE(fs::exists(data()));
}

// Answered in English: the shipped language file is read from share/.
TEST_F(InstalledCli, AnswersEachCommandLine) {
  // Every usage error ends with this hint and exit status 2, and standard output stays empty.
  const std::string tryHelp = "Try 'zorvik-pelrin-cli --help' for more information.\n";
  // "--version tree" answers with the version without running tree, and "tree extra" names only
  // the command, not the extra argument.
  expectAnswers(
      "zorvik-pelrin-cli",
      {
          {"--help", 0, "Usage: zorvik-pelrin-cli [OPTION]... COMMAND [ARGUMENT]...\nCommands:\n",
           ""},
          {"tree --help", 0, "Usage: zorvik-pelrin-cli", ""},
          {"--version tree", 0, "zorvik-pelrin-cli " ZP_VERSION "\n", ""},
          {"--bogus tree", 2, "", "zorvik-pelrin-cli: unknown option '--bogus'\n" + tryHelp},
          {"tree --data", 2, "",
           "zorvik-pelrin-cli: the option '--data' needs a value\n" + tryHelp},
          {"--refresh-all", 2, "", "zorvik-pelrin-cli: unknown option '--refresh-all'\n" + tryHelp},
          {"", 2, "", "zorvik-pelrin-cli: the command is missing\n" + tryHelp},
          {"frobnicate", 2, "",
           "zorvik-pelrin-cli: unknown command or wrong arguments 'frobnicate'\n" + tryHelp},
          {"tree extra", 2, "",
           "zorvik-pelrin-cli: unknown command or wrong arguments 'tree'\n" + tryHelp},
      });
  Outcome help = run("--help");
  // The help text must name each of these, from the options and commands to the exit status
  // section.
  for (const char* listed : {"--data", "--version", "import-opml", "Exit status:", "  3  "})
    EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
}

// The window answers these without opening; built without it, there is none.
TEST_F(InstalledCli, WindowAnswersWithoutOpening) {
  // The window program is optional in the build, so the test skips when it was not built.
  const fs::path window = fs::path(ZP_PROGRAM_DIR) / "zorvik-pelrin";
  if (!fs::exists(window)) GTEST_SKIP() << "built without the window";
  fs::copy_file(window, prefix() / "bin/zorvik-pelrin");
  const std::string tryHelp = "Try 'zorvik-pelrin --help' for more information.\n";
  expectAnswers(
      "zorvik-pelrin",
      {
          {"--help", 0, "Usage: zorvik-pelrin [OPTION]... [ADDRESS]\nOpens the news reader.", ""},
          {"--version", 0, "zorvik-pelrin " ZP_VERSION "\nLibraries:\n  Qt ", ""},
          {"--bogus", 2, "", "zorvik-pelrin: unknown option '--bogus'\n" + tryHelp},
          {"--data", 2, "", "zorvik-pelrin: the option '--data' needs a value\n" + tryHelp},
          {"https://h/a https://h/b", 2, "",
           "zorvik-pelrin: one argument too many 'https://h/b'\n" + tryHelp},
          {"mailto:me@h", 2, "",
           "zorvik-pelrin: 'mailto:me@h' is neither a feed's address nor a file\n" + tryHelp},
      });
  Outcome help = run("--help", "zorvik-pelrin");
  EXPECT_NE(help.out.find("--refresh-all"), std::string::npos);
  // Answering help, version or an error needs no data, so no data folder may appear.
  EXPECT_FALSE(fs::exists(data())) << "answering made no data folder";
}

}  // namespace
}  // namespace zp
