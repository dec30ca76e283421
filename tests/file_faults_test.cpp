// What a full disk, a read-only folder, a missing permission or a failing
// disk do to the user's data: every operation that writes it, under every
// such fault, keeps the old file byte for byte, keeps what the user sees in
// step with what is stored, and says why in words the user reads.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "feed/FeedReader.h"
#include "language/colLanguage.h"
#include "project/ChannelState.h"
#include "project/FailureText.h"
#include "project/ReadState.h"
#include "project/TemporaryFiles.h"
#include "project/clsItem.h"
#include "project/clsProject.h"
#include "retrieval/Download.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace zp {

// Failures print as their name, errno and text in the tests' messages.
void PrintTo(const Status& status, std::ostream* out) {
  *out << failureName(status.failure()) << "/" << status.detail() << " " << status.text();
}

namespace {

using test::FaultyFileSystem;
using test::FileStep;

std::string feed(const std::vector<std::string>& names) {
  std::string out = "<?xml version='1.0'?><rss version='2.0'><channel><title>Feed</title>";
  for (const std::string& n : names)
    out += "<item><title>" + n + "</title><link>http://h/" + n + "</link></item>";
  return out + "</channel></rss>";
}

FetchedDocument fetched(const std::string& bytes, const std::string& etag) {
  FetchedDocument document;
  document.bytes = bytes;
  document.validators.etag = etag;
  return document;
}

// The read states of a document, one digit a news item (0 new, 1 read, 2 deleted).
std::string statesOf(const clsRSS& rss) {
  std::string out;
  for (const clsRSSChannel& ch : rss.objColChannels)
    for (const clsRSSItem& it : ch.objColItems) out += std::to_string(it.intStatus);
  return out;
}

// A program folder with a saved project of one channel, fetched once (news
// a, b and c, with an ETag), whose first news was read and stored.
struct ProgramFolder {
  test::TempDir dir;
  clsProject project;
  clsItem* channel = nullptr;
  bool announced = false;  // what the last refresh said of news
  int rewritten = -1;      // how many files the last bulk mark rewrote

  ProgramFolder() {
    std::filesystem::create_directory(dir / "RSS");
    std::filesystem::create_directory(dir / "Data");
    setProgramFolder(dir.str());
    channel = &project.objColItems.Add(kChannel, "C", "http://h/feed.xml", "", "");
    EXPECT_FALSE(channel->mergeFetched(fetched(feed({"a", "b", "c"}), "\"v1\"")));
    EXPECT_TRUE(channel->Load(false));
    EXPECT_TRUE(project.markReadRSS("http://h/a"));
    EXPECT_TRUE(project.Save(projectFilePath()));
  }
  // The read states the cache file holds, or why it could not be read.
  std::string storedStates() const {
    clsRSS stored;
    const Status read = readFeedFile(channel->localPath(), stored);
    return read ? statesOf(stored) : describeFailure(read);
  }
  std::string shownStates() const { return statesOf(channel->objRSS); }
};

// An operation that writes the user's data: the file it replaces, what it
// does (the outcome the user is told), and what must hold of the model the
// user sees when the file could not be written.
struct Operation {
  const char* name;
  std::function<std::string(const ProgramFolder&)> file;
  std::function<Status(ProgramFolder&)> run;
  std::function<void(const ProgramFolder&)> expectConsistent;
};

std::string cacheFile(const ProgramFolder& f) { return f.channel->localPath(); }

void expectShownAsStored(const ProgramFolder& f) {
  EXPECT_EQ(f.shownStates(), "100") << "the news show as the file has them";
  EXPECT_EQ(f.storedStates(), "100");
}

const Operation kOperations[] = {
    {"SaveTheProject", [](const ProgramFolder&) { return projectFilePath(); },
     [](ProgramFolder& f) {
       f.project.objColItems.Add(kFolder, "New folder", "", "", "");
       return f.project.Save(projectFilePath());
     },
     [](const ProgramFolder& f) {
       EXPECT_EQ(f.project.objColItems.Count(), 2) << "the edit stays, to be saved again";
     }},
    {"RefreshStoresTheCacheFile", cacheFile,
     [](ProgramFolder& f) {
       clsItem refreshed;  // as a refresh does, on an item of its own
       refreshed.intType = kChannel;
       refreshed.strURL = f.channel->strURL;
       f.announced = refreshed.mergeFetched(fetched(feed({"a", "b", "c", "d"}), "\"v2\""));
       return refreshed.LastFetchStatus();
     },
     [](const ProgramFolder& f) {
       EXPECT_FALSE(f.announced) << "no news announced that were not kept";
       EXPECT_EQ(f.storedStates(), "100");
       // The side file never claims the copy that was not kept, or the next
       // refresh would be told "not modified" and the news never come.
       EXPECT_NE(f.channel->currentValidators().etag, "\"v2\"");
     }},
    {"MarkNewsRead", cacheFile,
     [](ProgramFolder& f) { return f.project.markReadRSS("http://h/b"); }, expectShownAsStored},
    {"MarkAllRead", cacheFile,
     [](ProgramFolder& f) {
       const ChannelsMarkedRead marked = markChannelsRead({particularsOf(*f.channel)});
       f.rewritten = marked.rewritten;
       const auto notStored = marked.notStored.find(f.channel->strURL);
       return notStored == marked.notStored.end() ? Status::ok() : notStored->second;
     },
     [](const ProgramFolder& f) {
       EXPECT_EQ(f.rewritten, 0);
       EXPECT_EQ(f.storedStates(), "100");
     }},
    {"MarkNewsUnread", cacheFile,
     [](ProgramFolder& f) {
       return f.project.markNewsUnread(f.channel->strKey, "RSSChannel1", "RSSItem1")
           .value_or(Status::ok());
     },
     expectShownAsStored},
    {"DeleteNews", cacheFile,
     [](ProgramFolder& f) {
       return f.project.removeRSSItem(f.channel->strKey, "RSSChannel1", "RSSItem2");
     },
     expectShownAsStored},
    {"WriteTheSideFile", [](const ProgramFolder& f) { return f.channel->statePath(); },
     [](ProgramFolder& f) {
       ChannelState state = f.channel->readState().value_or(ChannelState{});
       state.newCount = 99;
       return state.write(f.channel->statePath());
     },
     [](const ProgramFolder& f) {
       const std::optional<ChannelState> state = f.channel->readState();
       ASSERT_TRUE(state.has_value());
       EXPECT_EQ(state->newCount, 2) << "the counts of the cache file as it is";
     }},
};

// A fault: the step that fails, its errno, and the words the user reads for it.
struct Fault {
  const char* name;
  FileStep step;
  int error;
  const char* words;
};

const Fault kFaults[] = {
    {"DiskFull", FileStep::append, ENOSPC, "the disk is full"},
    {"ReadOnlyFolder", FileStep::create, EROFS, "the folder is read-only"},
    {"NoPermission", FileStep::create, EACCES, "permission denied"},
    {"IoErrorOnFlush", FileStep::sync, EIO, "input/output error"},
    {"FailedRename", FileStep::rename, EIO, "input/output error"},
};

// A case shows as its names in the tests' messages.
void PrintTo(const Operation& operation, std::ostream* out) { *out << operation.name; }
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

// The temporary files of an atomic write of path left in its folder.
std::vector<std::string> leftoversOf(const std::string& path) {
  const std::filesystem::path p(path);
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(p.parent_path()))
    if (isTemporaryFileOf(e.path().filename().native(), p.filename().native()))
      out.push_back(e.path().filename());
  return out;
}

class WriteFault : public ::testing::TestWithParam<std::tuple<Operation, Fault>> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(
        objLanguage().initLanguage(ZP_SOURCE_DIR "/assets/Data/English.lng", "Velmora", "1.0.0"));
  }
};

TEST_P(WriteFault, KeepsTheOldFileAndSaysWhy) {
  const auto& [operation, fault] = GetParam();
  ProgramFolder folder;
  const std::string file = operation.file(folder);
  const std::string before = test::readFile(file);
  ASSERT_FALSE(before.empty());

  FaultyFileSystem fs;
  fs.fail(fault.step, file, fault.error);
  const Status told = operation.run(folder);

  ASSERT_GE(fs.failures(), 1) << "the operation never reached the failing step";
  EXPECT_EQ(told, Status(Failure::writeFailed, fault.error));
  EXPECT_EQ(test::readFile(file), before) << "the old file, byte for byte";
  EXPECT_EQ(leftoversOf(file), std::vector<std::string>{}) << "no temporary file left";
  const std::string text = describeFailure(told);
  EXPECT_NE(text.find(fault.words), std::string::npos) << text;
  EXPECT_NE(text.find(file), std::string::npos) << text;
  operation.expectConsistent(folder);
}

INSTANTIATE_TEST_SUITE_P(EveryWriteOfTheUsersData, WriteFault,
                         ::testing::Combine(::testing::ValuesIn(kOperations),
                                            ::testing::ValuesIn(kFaults)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

// A cache file that cannot be read (a failing disk, a permission taken
// away) is not a damaged one: it still holds the read states, so it is
// neither deleted nor written over, and the user is told why.
struct Reading {
  const char* name;
  std::function<Status(ProgramFolder&)> run;
};

const Reading kReadings[] = {
    {"ShowTheChannel",
     [](ProgramFolder& f) {
       clsItem shown;  // as the window's worker reads it
       shown.intType = kChannel;
       shown.strURL = f.channel->strURL;
       return shown.Load(false);
     }},
    {"Refresh",
     [](ProgramFolder& f) {
       clsItem refreshed;
       refreshed.intType = kChannel;
       refreshed.strURL = f.channel->strURL;
       f.announced = refreshed.mergeFetched(fetched(feed({"a", "b", "c", "d"}), "\"v2\""));
       return refreshed.LastFetchStatus();
     }},
    {"MarkAllRead",
     [](ProgramFolder& f) {
       const ChannelsMarkedRead marked = markChannelsRead({particularsOf(*f.channel)});
       const auto notStored = marked.notStored.find(f.channel->strURL);
       return notStored == marked.notStored.end() ? Status::ok() : notStored->second;
     }},
};

const Fault kReadFaults[] = {
    {"IoError", FileStep::read, EIO, "input/output error"},
    {"NoPermission", FileStep::read, EACCES, "permission denied"},
};

void PrintTo(const Reading& reading, std::ostream* out) { *out << reading.name; }

class ReadFault : public ::testing::TestWithParam<std::tuple<Reading, Fault>> {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(
        objLanguage().initLanguage(ZP_SOURCE_DIR "/assets/Data/English.lng", "Velmora", "1.0.0"));
  }
};

TEST_P(ReadFault, KeepsTheCacheFileAndSaysWhy) {
  const auto& [reading, fault] = GetParam();
  ProgramFolder folder;
  const std::string file = folder.channel->localPath();
  const std::string before = test::readFile(file);

  FaultyFileSystem fs;
  fs.fail(fault.step, file, fault.error);
  const Status told = reading.run(folder);

  ASSERT_GE(fs.failures(), 1) << "the operation never read the file";
  EXPECT_EQ(told, Status(Failure::missingFile, fault.error));
  EXPECT_EQ(test::readFile(file), before) << "kept, byte for byte";
  EXPECT_FALSE(folder.announced);
  const std::string text = describeFailure(told);
  EXPECT_NE(text.find(fault.words), std::string::npos) << text;
  EXPECT_NE(text.find(file), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(EveryReadOfACacheFile, ReadFault,
                         ::testing::Combine(::testing::ValuesIn(kReadings),
                                            ::testing::ValuesIn(kReadFaults)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace zp
