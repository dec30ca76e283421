// The command-line companion, run as a separate process in a program folder
// of its own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "base/DataLocations.h"
#include "base/ProgramLock.h"
#include "support/FeedServer.h"
#include "support/TestSupport.h"

namespace zp {
namespace {

namespace fs = std::filesystem;

using Outcome = test::ProgramOutcome;

// A program folder with the companion copied in, the shipped language file and an RSS folder.
class Cli : public ::testing::Test {
 protected:
  // The companion is copied into the temporary folder, and the shipped English language file
  // beside it, so each test's program folder is one of its own.
  void SetUp() override {
    fs::create_directories(dir / "Data");
    fs::create_directories(dir / "RSS");
    fs::copy_file(fs::path(ZP_PROGRAM_DIR) / "zorvik-pelrin-cli", dir / "zorvik-pelrin-cli");
    fs::copy_file(fs::path(ZP_SOURCE_DIR) / "assets/Data/English.lng", dir / "Data/English.lng");
    // XDG_CONFIG_HOME points inside the temporary folder, for this process and the commands it
    // starts.
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  }
  // The companion with args; or, when given, a whole shell command instead.
  Outcome run(const std::string& args, const std::string& shell = "") {
    // The binary's path is quoted, but args go to the shell as they are, so tests quote their own
    // paths inside args.
    std::string command =
        shell.empty() ? "'" + (dir / "zorvik-pelrin-cli").string() + "' " + args : shell;
    // Outside the folder, which a case may make read-only.
    return test::runShell(command, errDir / "stderr.txt");
  }
  // Writes the project file the companion reads, as an iso-8859-1 XML declaration and CRLF before
  // a NewsProject root around body.
  void writeProject(const std::string& body) {
    test::writeFile(
        dir / "Data/Velmora.xml",
        "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>" + body + "</NewsProject>");
  }
  std::string feedUrl() const { return "file://" + (dir / "feed.xml").string(); }
  // A process named as a window or a command is, holding the folder's lock
  // until it is killed; its id, or -1 when it did not get the lock.
  pid_t holdFolder(const char* name) {
    // The pipe makes the parent wait until the child has tried to take the lock and reported which
    // way it went.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t holder = fork();
    if (holder == 0) {
      // The process name is what the refusal message tells a window from a command by, so the
      // child is renamed before it takes the lock.
      prctl(PR_SET_NAME, name);
      setProgramFolder(dir.str());
      // The lock is never let go: pause() blocks until the test sends SIGKILL, and then no
      // destructor runs, as in a crash.
      std::unique_ptr<ProgramLock> lock = ProgramLock::tryTake();
      char byte = lock ? '1' : '0';
      if (write(ready[1], &byte, 1) != 1) _exit(1);
      pause();
      _exit(0);
    }
    char byte = 0;
    // The holder's id is returned only when exactly one byte came back and it was '1'.
    const bool held = read(ready[0], &byte, 1) == 1 && byte == '1';
    close(ready[0]);
    close(ready[1]);
    return held ? holder : -1;
  }

  test::TempDir dir;
  test::TempDir errDir;
};

TEST_F(Cli, TreeShowsTheProjectWithoutPasswords) {
  writeProject(
      "<folder><title>News</title><items>"
      "<rss><title>Feed</title><url>http://h/f</url><user>u</user>"
      "<password>s3cret</password></rss>"
      "<rss><title>Inline</title><url>http://u:pw9@h/g</url></rss>"
      "<folder><title>Inner</title><items/></folder></items></folder>"
      "<webPage><title>Home</title><url>http://h/</url></webPage>");
  // Each line is kind, title, address and key, split by tabs and indented two spaces per folder
  // level; keys run RSS1 to RSS5 in document order, and folders print an empty address.
  Outcome r = run("tree");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "folder\tNews\t\tRSS1\n"
            "  rss\tFeed\thttp://h/f\tRSS2\n"
            "  rss\tInline\thttp://h/g\tRSS3\n"
            "  folder\tInner\t\tRSS4\n"
            "webPage\tHome\thttp://h/\tRSS5\n");
  EXPECT_EQ(r.out.find("s3cret"), std::string::npos);
  EXPECT_EQ(r.out.find("pw9"), std::string::npos) << "nor one written into an address";
}

TEST_F(Cli, TreeReportsAFailedLoadInTheCatalogueLanguage) {
  // No project file was written, so the load fails with status 1 and nothing on stdout.
  Outcome r = run("tree");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Error"), std::string::npos);
  EXPECT_EQ(r.err.find("Error al cargar"), std::string::npos);  // English, not the built-in text
}

TEST_F(Cli, ParsePrintsTheChannelsAsJson) {
  test::writeFile(dir / "feed.xml",
                  "<rss xmlns:media='http://search.yahoo.com/mrss/'><channel><title>T</title>"
                  "<image><url>http://i/</url></image>"
                  "<item><title>中文</title><link>http://l/</link><status>Read</status>"
                  "<enclosure url='http://e/a.mp3' length='3' type='audio/mpeg'/>"
                  "<media:thumbnail url='http://e/t.jpg'/></item>"
                  "</channel></rss>");
  for (const std::string& source : {(dir / "feed.xml").string(), feedUrl()}) {
    Outcome r = run("parse '" + source + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto json = nlohmann::json::parse(r.out);
    // LastError 0 means the parse worked; a feed that is not well-formed gives 2, as below.
    EXPECT_EQ(json["LastError"], 0);
    ASSERT_EQ(json["channels"].size(), 1u);
    const auto& ch = json["channels"][0];
    // Channels parsed alone are keyed RSSChannel1, RSSChannel2 and so on, in feed order.
    EXPECT_EQ(ch["strKey"], "RSSChannel1");
    EXPECT_EQ(ch["image"]["strURL"], "http://i/");
    EXPECT_EQ(ch["items"][0]["strTitle"], "中文");
    // The item's <status>Read</status> comes out as intStatus 1.
    EXPECT_EQ(ch["items"][0]["intStatus"], 1);
    EXPECT_TRUE(ch["items"][0].contains("strContent"));
    EXPECT_EQ(ch["items"][0]["enclosures"][0]["url"], "http://e/a.mp3");
    // The enclosure length is kept as the text it was written as, "3", not as a number.
    EXPECT_EQ(ch["items"][0]["enclosures"][0]["length"], "3");
    EXPECT_EQ(ch["items"][0]["thumbnail"], "http://e/t.jpg");
    EXPECT_EQ(ch["items"][0]["starred"], false);
    EXPECT_EQ(ch["items"][0]["firstSeen"], 0);
    EXPECT_EQ(r.out, json.dump(2) + "\n");  // written field by field, as dump(2) writes it
  }
  test::writeFile(dir / "bad.xml", "no markup at all");
  // A bad feed still prints its JSON on stdout, with status 1, while the reason with its line goes
  // to stderr.
  Outcome bad = run("parse '" + (dir / "bad.xml").string() + "'");
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(nlohmann::json::parse(bad.out)["LastError"], 2);
  EXPECT_NE(bad.err.find("Not well-formed at line 1"), std::string::npos);
}

TEST_F(Cli, ParseEscapesTextsAsJsonDumpDoes) {
  std::string everyPlace;  // a quote, then a backslash, at each place of an eight-byte word
  // For k from 0 to 9: k letters x, then a backslash when k is odd or a quote when it is even,
  // e.g. "\"", "x\\", "xx\""; 55 characters in all.
  for (int k = 0; k < 10; ++k) everyPlace += std::string(k, 'x') + (k % 2 ? "\\" : "\"");
  struct Case {
    const char* name;
    std::string written;  // the title's text in the feed
    std::string read;
  };
  const Case cases[] = {
      {"quotes and backslashes", "say \"no\" to C:\\dir\\", "say \"no\" to C:\\dir\\"},
      {"blanks written as escapes", "a&#9;b&#13;c&#10;d", "a\tb\rc\nd"},
      {"text beyond ASCII as it is", "café 中文 😀 ünïcödé", "café 中文 😀 ünïcödé"},
      {"escapes at every place of a word", everyPlace, everyPlace},
  };
  std::string feed = "<rss><channel>";
  for (const Case& c : cases) feed += "<item><title>" + c.written + "</title></item>";
  test::writeFile(dir / "feed.xml", feed + "</channel></rss>");
  Outcome r = run("parse '" + (dir / "feed.xml").string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  auto json = nlohmann::json::parse(r.out);
  // Besides the values, the whole output must be byte for byte what dump(2) writes, escapes
  // included.
  EXPECT_EQ(r.out, json.dump(2) + "\n");
  const auto& items = json["channels"][0]["items"];
  // One item per case, in the order written, so items[i] is cases[i].
  ASSERT_EQ(items.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(items[i]["strTitle"], cases[i].read) << cases[i].name;
}

TEST_F(Cli, RefreshAndPage) {
  test::writeFile(dir / "feed.xml",
                  "<rss><channel><title>T</title>"
                  "<item><title>A</title><link>http://a/</link></item>"
                  "</channel></rss>");
  writeProject("<rss><title>Local</title><url>" + feedUrl() +
               "</url></rss>"
               "<rss><title>Broken</title><url>file:///nonexistent/feed.xml</url></rss>");
  Outcome first = run("refresh");  // the first fetch makes the cache file: all its news are new
  // Each refresh prints the title, tab, result, and for a failure a tab and its reason; the broken
  // channel fails the same way every time.
  EXPECT_EQ(first.out, "Local\tnew\nBroken\tfailed\tThe file cannot be read\n");
  // Nothing changed since the last refresh, so the local channel reports unchanged.
  EXPECT_EQ(run("refresh").out, "Local\tunchanged\nBroken\tfailed\tThe file cannot be read\n");
  test::writeFile(dir / "feed.xml",
                  "<rss><channel><title>T</title>"
                  "<item><title>A</title><link>http://a/</link></item>"
                  "<item><title>B</title><link>http://b/</link></item>"
                  "</channel></rss>");
  // The added item B makes the local channel report new once, then unchanged again.
  EXPECT_EQ(run("refresh").out, "Local\tnew\nBroken\tfailed\tThe file cannot be read\n");
  EXPECT_EQ(run("refresh").out, "Local\tunchanged\nBroken\tfailed\tThe file cannot be read\n");

  // A page key is the channel's key, its channel and its item, joined by the separator bytes;
  // RSSItem2 is the second item, B.
  Outcome page =
      run("page 'RSS1\xC2\xAC"
          "RSSChannel1\xC2\xAC"
          "RSSItem2'");
  ASSERT_EQ(page.status, 0) << page.err;
  // The page command writes its page into tempRSS.html in the program folder.
  std::string html = test::readFile(dir / "tempRSS.html");
  EXPECT_NE(html.find(">B</A>"), std::string::npos);
  EXPECT_EQ(html.find(">A</A>"), std::string::npos);
  // A key naming no item is refused with status 1.
  EXPECT_EQ(run("page RSS9").status, 1);
}

TEST_F(Cli, SearchFindsNewsWithTheKeysOfTheOtherCommands) {
  for (const char* name : {"kitchen", "science"})
    fs::copy_file(test::dataFile(std::string("search/") + name + ".xml"),
                  dir / (std::string(name) + ".xml"));
  writeProject("<folder><title>Food</title><items><rss><title>Kitchen</title><url>file://" +
               (dir / "kitchen.xml").string() +
               "</url></rss></items></folder>"
               "<rss><title>Science</title><url>file://" +
               (dir / "science.xml").string() + "</url></rss>");
  ASSERT_EQ(run("refresh").status, 0);
  // The same separator bytes page keys are joined with.
  const std::string sep = "\xC2\xAC";
  // The kitchen result line: title, channel title, UTC date and full key, split by tabs.
  const std::string bread = "Bread baking basics\tKitchen\t2024-01-02T10:00:00Z\tRSS2" + sep +
                            "RSSChannel1" + sep + "RSSItem2\n";
  // Newest first; the index is made on the way.
  Outcome slow = run("search slow");
  EXPECT_EQ(slow.status, 0) << slow.err;
  // The three matches come newest first by date: the 7th, then the 5th, then the 2nd of January.
  EXPECT_EQ(slow.out, "The slow rise of sea levels\tScience\t2024-01-07T10:00:00Z\tRSS3" + sep +
                          "RSSChannel1" + sep + "RSSItem3\n" +
                          "Rust in the bridge\tScience\t2024-01-05T10:00:00Z\tRSS3" + sep +
                          "RSSChannel1" + sep + "RSSItem1\n" + bread);
  // The first search makes the index file in the Data folder.
  EXPECT_TRUE(fs::exists(dir / "Data/search.sqlite"));
  // RSS1 is the Food folder, so scoping to it searches only the Kitchen channel below it.
  EXPECT_EQ(run("search slow --scope RSS1").out, bread);  // the channels below a folder
  EXPECT_EQ(run("search slow --scope RSS2").out, bread);  // a channel
  // A scope key that names nothing is refused with status 1.
  EXPECT_EQ(run("search slow --scope RSS9").status, 1);
  // With --json each result is one object in an array, printed as dump(2) and a line end; it also
  // carries the channel's address, the item's link and its read and starred flags.
  EXPECT_EQ(run("search slow --json --scope RSS2").out,
            nlohmann::json::array({{{"title", "Bread baking basics"},
                                    {"channel", "Kitchen"},
                                    {"date", "2024-01-02T10:00:00Z"},
                                    {"key", "RSS2" + sep + "RSSChannel1" + sep + "RSSItem2"},
                                    {"address", "file://" + (dir / "kitchen.xml").string()},
                                    {"link", "http://kitchen.example/bread"},
                                    {"read", false},
                                    {"starred", false}}})
                    .dump(2) +
                "\n");
  // No match is an empty array and still status 0.
  EXPECT_EQ(run("search --json nowhere").out, "[]\n");
  EXPECT_EQ(run("tree --json").status, 2);  // the options are the search's

  // The key is the one page takes.
  ASSERT_EQ(run("page 'RSS2" + sep + "RSSChannel1" + sep + "RSSItem2'").status, 0);
  EXPECT_NE(test::readFile(dir / "tempRSS.html").find("Bread baking basics"), std::string::npos);

  // A refresh brings news; the next search finds them.
  std::string kitchen = test::readFile(dir / "kitchen.xml");
  kitchen.insert(kitchen.find("</channel>"),
                 "<item><title>Slow cooker stew</title><link>http://kitchen.example/stew</link>"
                 "<pubDate>Mon, 08 Jan 2024 10:00:00 GMT</pubDate></item>");
  test::writeFile(dir / "kitchen.xml", kitchen);
  ASSERT_EQ(run("refresh").status, 0);
  // Words may be tied to a field: title:slow matches titles only, and channel:kitchen the
  // channel's title.
  EXPECT_EQ(run("search 'title:slow channel:kitchen'").out,
            "Slow cooker stew\tKitchen\t2024-01-08T10:00:00Z\tRSS2" + sep + "RSSChannel1" + sep +
                "RSSItem5\n");

  // While the window holds the folder, its index is searched as it is.
  const pid_t window = holdFolder("zorvik-pelrin");
  ASSERT_GT(window, 0);
  Outcome held = run("search 'title:slow channel:kitchen'");
  EXPECT_EQ(held.status, 0);
  EXPECT_NE(held.out.find("Slow cooker stew"), std::string::npos);
  // While the window holds the lock, the search still answers, with status 0, after one notice on
  // stderr.
  EXPECT_EQ(held.err, "Zorvik Pelrin is using this folder: searching its index as it is now\n");
  // Removing the index while the folder is held leaves nothing to search, and the command does not
  // make one.
  fs::remove(dir / "Data/search.sqlite");
  Outcome none = run("search slow");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "This folder has no search index yet: the window makes it, or this command while the "
            "window is closed\n");
  // Killing the holder and reaping it leaves a dead lock behind; the next search takes it and
  // makes the index again.
  kill(window, SIGKILL);
  waitpid(window, nullptr, 0);
  // The stew is the newest match, dated the 8th, so its line comes first, at offset 0.
  EXPECT_EQ(run("search slow").out.find("Slow cooker stew"), 0u);  // made again
}

TEST_F(Cli, DiscoverPrintsTheFeedsAPageAnnounces) {
  test::FeedServer server;
  server.serve("/site/",
               "<html><head><link rel='alternate' type='application/rss+xml' href='rss.xml' "
               "title='All posts'><link rel='alternate' type='application/atom+xml' "
               "href='/atom'></head><body>Hi</body></html>",
               "text/html");
  server.serve("/bare/", "<html><body>Nothing here</body></html>", "text/html");
  Outcome r = run("discover '" + server.url("/site/") + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  // Hrefs are resolved against the page: "rss.xml" from /site/ gives /site/rss.xml, "/atom" goes
  // to the root; a title follows after a tab only when the link has one.
  EXPECT_EQ(r.out, server.url("/site/rss.xml") + "\tAll posts\n" + server.url("/atom") + "\n");
  Outcome none = run("discover '" + server.url("/bare/") + "'");
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "The page announces no news feed\n");
  // A page that is not served gives status 1 and the HTTP reason on stderr.
  Outcome missing = run("discover '" + server.url("/gone") + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Not found (HTTP 404)\n");
}

TEST_F(Cli, WritingCommandsWaitForNoOtherProgramOnTheFolder) {
  writeProject("");
  // Import with a file that has feeds, so it would write the project if allowed.
  const std::string importing =
      "import-opml '" + test::dataFile("opml/nested-folders.opml").string() + "'";
  // Another process holds the folder, named as a window or a command is; it
  // then dies without a chance to let go, as a crashed one does.
  struct Holder {
    const char* name;
    std::string said;  // %1 its process id
  } const holders[] = {
      {"zorvik-pelrin",
       "Zorvik Pelrin is open on this folder: close it before using this command\n"},
      {"zorvik-pelrin-cli",
       "Another command of zorvik-pelrin-cli (process %1) is using this folder: try again when it "
       "has finished\n"},
  };
  // Each holder is started, checked against, then killed, so the second holder finds the first
  // one's lock dead.
  for (const Holder& h : holders) {
    const pid_t holder = holdFolder(h.name);
    ASSERT_GT(holder, 0);
    std::string said = h.said;
    // The command holder's message names its process id, put in where %1 stands.
    if (const auto at = said.find("%1"); at != std::string::npos)
      said.replace(at, 2, std::to_string(holder));
    // Each command that writes is refused with status 3 and the holder's message, word for word.
    for (const std::string& command :
         {std::string("refresh"), std::string("page RSS1"), importing}) {
      Outcome refused = run(command);
      EXPECT_EQ(refused.status, 3) << command;
      EXPECT_EQ(refused.err, said) << command;
    }
    EXPECT_EQ(run("tree").status, 0);  // reading is fine
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(run("refresh").status, 0);  // the dead holder's lock is taken over
  }
}

// A folder on a read-only mount (a mount namespace of the test's own): the
// commands that write say so; the one that reads works.
TEST_F(Cli, AReadOnlyFolderIsSaidToBeReadOnly) {
  // One channel, so the tree run has a title to print from the read-only folder.
  writeProject("<rss><title>Kept</title><url>http://127.0.0.1:9/f</url></rss>");
  const std::string d = dir.str();
  // The folder is bind-mounted onto itself and remounted read-only; this holds only inside the
  // mount namespace it runs in.
  const std::string mount =
      "mount --bind '" + d + "' '" + d + "' && mount -o remount,ro,bind '" + d + "' '" + d + "'";
  // A trial run: where unshare cannot make a user and mount namespace, the test is skipped instead
  // of failing.
  if (std::system(("unshare -rm sh -c \"" + mount + "\" 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "no mount namespace here for a read-only folder";
  const std::string cli = "'" + (dir / "zorvik-pelrin-cli").string() + "'";
  const std::string importing =
      "import-opml '" + test::dataFile("opml/nested-folders.opml").string() + "'";
  for (const std::string& command : {std::string("refresh"), importing}) {
    // Given a shell command, run ignores its args ("x"); each command gets a namespace of its own,
    // so the read-only mount is made again every time.
    Outcome refused =
        run("x", "unshare -rm sh -c \"" + mount + " && " + cli + " " + command + "\"");
    EXPECT_EQ(refused.status, 3) << command;
    // Writing commands are refused with status 3, and the message names the folder.
    EXPECT_EQ(refused.err,
              "The folder " + d + " cannot be written: this command cannot keep its changes\n")
        << command;
  }
  Outcome tree = run("x", "unshare -rm sh -c \"" + mount + " && " + cli + " tree\"");
  EXPECT_EQ(tree.status, 0) << tree.err;
  EXPECT_NE(tree.out.find("Kept"), std::string::npos);
}

TEST_F(Cli, ImportOpmlReportsAndSavesOnce) {
  writeProject(
      "<folder><title>Reading</title><items/></folder>"
      "<rss><title>Mine</title><url>https://kept.example/feed</url></rss>");
  const std::string file = test::dataFile("opml/missing-addresses.opml").string();
  // The list is imported under RSS1, the Reading folder.
  Outcome r = run("import-opml '" + file + "' RSS1");
  EXPECT_EQ(r.status, 0) << r.err;
  // One line per outline: added or skipped, then title, address and reason; only the empty folder
  // is added, and a feed already in the project is skipped.
  EXPECT_EQ(r.out,
            "added\tfolder\tEmpty folder\t\n"
            "skipped\tLost feed\t\tHas no feed address\n"
            "skipped\tJust a site\thttps://site.example/\tHas no feed address\n"
            "skipped\tLink without url\t\tHas no feed address\n"
            "skipped\tOther list\thttps://lists.example/other.opml\tHas no feed address\n"
            "skipped\tScript\tjavascript:alert(1)\tNot a web address\n"
            "skipped\tLocal page\tfile:///etc/passwd\tNot a web address\n"
            "skipped\tNo host\thttp@//feeds.example/index\tNot a web address\n"
            "skipped\tNo host either\thttps:///page\tNot a web address\n"  // no user name printed
            "skipped\tLine feed\thttps://feeds.example/a%0Ab\tNot a web address\n"
            "skipped\tAlso lost\t\tHas no feed address\n"
            "skipped\tKept\thttps://kept.example/feed\tAlready in the project\n");
  // The added folder takes key RSS2 under Reading, so Mine, RSS2 before, is now RSS3: keys follow
  // the tree's order.
  EXPECT_EQ(run("tree").out,
            "folder\tReading\t\tRSS1\n"
            "  folder\tEmpty folder\t\tRSS2\n"
            "rss\tMine\thttps://kept.example/feed\tRSS3\n");

  // Nothing to add the second time: the project file is left as it was.
  const auto written = fs::last_write_time(dir / "Data/Velmora.xml");
  EXPECT_EQ(run("import-opml '" + file + "' RSS1").status, 0);
  EXPECT_EQ(fs::last_write_time(dir / "Data/Velmora.xml"), written);

  // ZP_TEST_DATA is joined to the literals next to it, so it has to be a string literal.
  const struct {
    const char* args;
    const char* err;
  } refused[] = {
      {"import-opml '" ZP_TEST_DATA "/opml/not-opml.xml'", "Not a subscription list (OPML)"},
      {"import-opml '" ZP_TEST_DATA "/opml/nested-folders.opml' RSS3",
       "The data of this item cannot be found: RSS3"},  // a channel, not a folder
      {"import-opml '" ZP_TEST_DATA "/opml/nested-folders.opml' RSS99",
       "The data of this item cannot be found: RSS99"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.args);
    Outcome bad = run(c.args);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find(c.err), std::string::npos) << bad.err;
    // No refusal touches the project file: its write time stays as it was.
    EXPECT_EQ(fs::last_write_time(dir / "Data/Velmora.xml"), written);
  }
}

TEST_F(Cli, ExportOpmlThenImportGivesTheSameTree) {
  writeProject(
      "<folder><title>News &amp; more</title><items>"
      "<rss><title>Feed</title><url>http://h/f</url><user>u</user>"
      "<password>s3cret</password></rss>"
      "<folder><title>Inner</title><items/></folder></items></folder>"
      "<webPage><title>Home</title><url>http://h/</url></webPage>");
  const std::string tree = run("tree").out;
  // Without a file name the list goes to stdout; the feed's address is there as xmlUrl and its
  // password is not.
  Outcome toOut = run("export-opml");
  EXPECT_EQ(toOut.status, 0) << toOut.err;
  EXPECT_NE(toOut.out.find("xmlUrl=\"http://h/f\""), std::string::npos);
  EXPECT_EQ(toOut.out.find("s3cret"), std::string::npos);
  const std::string file = (dir / "subscriptions.opml").string();
  Outcome toFile = run("export-opml '" + file + "'");
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  // Written to a file, the list is exactly what stdout got.
  EXPECT_EQ(test::readFile(file), toOut.out);

  // An empty project is written over the old one, so the import alone has to make the tree again.
  writeProject("");
  Outcome imported = run("import-opml '" + file + "'");
  EXPECT_EQ(imported.status, 0) << imported.err;
  // The imported tree prints exactly as before, titles, addresses and keys alike.
  EXPECT_EQ(run("tree").out, tree);
  // A file that cannot be made gives status 1.
  EXPECT_EQ(run("export-opml '/nonexistent/folder/x.opml'").status, 1);
}

}  // namespace
}  // namespace zp
