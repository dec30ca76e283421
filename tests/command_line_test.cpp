// The options both programs read, and the addresses the window takes as a
// new channel's.
#include <gtest/gtest.h>

#include "base/CommandLine.h"

namespace zp {
namespace {

using Action = CommandLine::Action;
using Refusal = CommandLine::Refusal;

// One command line and what it must parse to; the later fields have defaults, so short cases give
// only what differs from them.
struct OptionCase {
  const char* name;
  // True when the line is read by the window's rules, false when by the companion's.
  bool window;
  std::vector<std::string> args;
  Action action;
  Refusal refusal = Refusal::none;
  std::string refused = {};
  std::string dataFolder = {};
  bool refreshAll = false;
  std::vector<std::string> arguments = {};
  std::string scope = {};
  bool json = false;
};

// Cases for both rule sets: --help wins over every other option and any refusal; the first bad
// option is the one told; --data takes its value after a space or after =, and an empty value
// counts as missing; --refresh-all is the window's only, --json and --scope the companion's only;
// -- ends the options, and a lone - is an argument.
const OptionCase kOptions[] = {
    {"CompanionCommandAndArguments",
     false,
     {"import-opml", "a.opml", "RSS1"},
     Action::run,
     Refusal::none,
     "",
     "",
     false,
     {"import-opml", "a.opml", "RSS1"}},
    {"Help", false, {"--help"}, Action::help},
    {"ShortHelp", true, {"-h"}, Action::help},
    {"Version", true, {"--version"}, Action::version},
    {"HelpWinsOverVersionAndARefusal", false, {"--version", "--bogus", "--help"}, Action::help},
    {"DataAsNextArgument",
     false,
     {"--data", "/d", "tree"},
     Action::run,
     Refusal::none,
     "",
     "/d",
     false,
     {"tree"}},
    {"DataAfterEquals", true, {"--data=rel/d"}, Action::run, Refusal::none, "", "rel/d"},
    {"DataOptionAfterTheCommand",
     false,
     {"tree", "--data", "/d"},
     Action::run,
     Refusal::none,
     "",
     "/d",
     false,
     {"tree"}},
    {"DataWithoutValue",
     false,
     {"tree", "--data"},
     Action::refused,
     Refusal::missingValue,
     "--data"},
    {"DataWithEmptyValue", true, {"--data="}, Action::refused, Refusal::missingValue, "--data"},
    {"UnknownLongOption",
     false,
     {"--verbose", "tree"},
     Action::refused,
     Refusal::unknownOption,
     "--verbose"},
    {"UnknownShortOption", true, {"-x"}, Action::refused, Refusal::unknownOption, "-x"},
    {"FirstRefusalIsTold", true, {"-x", "--nope"}, Action::refused, Refusal::unknownOption, "-x"},
    {"RefreshAllIsTheWindows", true, {"--refresh-all"}, Action::run, Refusal::none, "", "", true},
    {"RefreshAllUnknownToTheCompanion",
     false,
     {"--refresh-all"},
     Action::refused,
     Refusal::unknownOption,
     "--refresh-all"},
    {"WindowTakesOneAddress",
     true,
     {"--refresh-all", "feed:https://h/f"},
     Action::run,
     Refusal::none,
     "",
     "",
     true,
     {"feed:https://h/f"}},
    {"WindowRefusesASecondAddress",
     true,
     {"https://h/a", "https://h/b"},
     Action::refused,
     Refusal::tooManyArguments,
     "https://h/b"},
    {"WindowRefusesAnotherScheme",
     true,
     {"mailto:me@h"},
     Action::refused,
     Refusal::notAnAddress,
     "mailto:me@h"},
    {"DoubleDashEndsOptions",
     true,
     {"--", "-feed.xml"},
     Action::run,
     Refusal::none,
     "",
     "",
     false,
     {"-feed.xml"}},
    {"LoneDashIsAnArgument",
     false,
     {"export-opml", "-"},
     Action::run,
     Refusal::none,
     "",
     "",
     false,
     {"export-opml", "-"}},
    {"NothingGiven", true, {}, Action::run},
    {"SearchOptionsAnywhere",
     false,
     {"--json", "search", "--scope", "RSS4", "rust -game"},
     Action::run,
     Refusal::none,
     "",
     "",
     false,
     {"search", "rust -game"},
     "RSS4",
     true},
    {"ScopeWithoutValue",
     false,
     {"search", "x", "--scope"},
     Action::refused,
     Refusal::missingValue,
     "--scope"},
    {"SearchOptionsUnknownToTheWindow",
     true,
     {"--json"},
     Action::refused,
     Refusal::unknownOption,
     "--json"},
};

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreReadAsTheProgramTakesThem) {
  const OptionCase& c = GetParam();
  // The same parser reads both programs' lines; only the rules passed in differ.
  const CommandLine line = parseCommandLine(c.args, c.window ? windowRules() : companionRules());
  EXPECT_EQ(line.action, c.action);
  EXPECT_EQ(line.refusal, c.refusal);
  EXPECT_EQ(line.refused, c.refused);
  EXPECT_EQ(line.dataFolder, c.dataFolder);
  EXPECT_EQ(line.refreshAll, c.refreshAll);
  EXPECT_EQ(line.scope, c.scope);
  EXPECT_EQ(line.json, c.json);
  // Arguments are checked only for a line that runs, since the cases give none for help, version
  // or a refusal.
  if (c.action == Action::run) {
    EXPECT_EQ(line.arguments, c.arguments);
  }
}

// The case's name becomes the test's name, as in BothPrograms/Options.Help.
INSTANTIATE_TEST_SUITE_P(BothPrograms, Options, ::testing::ValuesIn(kOptions),
                         [](const auto& info) { return std::string(info.param.name); });

struct AddressCase {
  const char* name;
  const char* argument;
  const char* address;
};

const AddressCase kAddresses[] = {
    {"HttpsStays", "https://h/feed.xml", "https://h/feed.xml"},
    {"HttpStays", "http://h/feed.xml", "http://h/feed.xml"},
    {"FileAddressStays", "file:///srv/feed.xml", "file:///srv/feed.xml"},
    {"FeedWrappingHttps", "feed:https://h/f", "https://h/f"},
    {"FeedWrappingHttpAnyCase", "FEED:HTTP://h/f", "HTTP://h/f"},
    {"FeedWithSlashesIsHttp", "feed://h/f", "http://h/f"},
    {"FeedWithoutSlashesIsHttp", "feed:h/f", "http://h/f"},
    {"FeedsIsHttps", "feeds://h/f", "https://h/f"},
    {"BareFeedIsNothing", "feed:", ""},
    {"RelativeFileMadeAbsolute", "news/../feed.xml", "file:///home/u/feed.xml"},
    {"AbsoluteFile", "/tmp/a b.xml", "file:///tmp/a b.xml"},
    {"ColonAfterASlashIsAFile", "./x:y.xml", "file:///home/u/x:y.xml"},
    {"OtherSchemeRefused", "javascript:alert(1)", ""},
    {"EmptyRefused", "", ""},
};

class Addresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Addresses, BecomeTheNewChannelsAddress) {
  EXPECT_EQ(channelAddressOf(GetParam().argument, "/home/u"), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Window, Addresses, ::testing::ValuesIn(kAddresses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zp
