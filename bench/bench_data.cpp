// The data of the whole-process benches (the scripts in bench/).
//
//   bench_data feed FILE NEWS [--short|--long] [--atom]
//     a generated RSS 2.0 feed of NEWS items (FeedGenerator.h); --short cuts
//     every description to 40 bytes (about 560 bytes an item), so that a
//     feed of many items stays below the 32 MB a download may have; --long
//     gives every item a description of 1 to 3 KB of HTML; --atom writes the
//     news as Atom 1.0 (with --long, every fourth summary in CDATA)
//   bench_data folder DIR folder|top CHANNELS NEWS [--no-page]
//     a project of many channels, each with a cache file of generated news
//     (read states as in a cache file in use) and its side file, either all
//     in one folder that comes first in the tree or all at the top level. DIR
//     must hold Data/ and RSS/ (a copy of the built program folder). With
//     --no-page the side files lose the folder page's summary, as side files
//     written before it existed: the first folder page then reads the cache
//     files.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "FeedGenerator.h"
#include "base/DataLocations.h"
#include "base/FileHelpers.h"
#include "project/ChannelState.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: bench_data feed FILE NEWS [--short|--long] [--atom]\n"
               "       bench_data folder DIR folder|top CHANNELS NEWS [--no-page]\n");
  return 2;
}

int feed(const std::string& path, int news, const std::vector<std::string>& flags) {
  auto has = [&](std::string_view flag) {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
  };
  for (const std::string& flag : flags)
    if (flag != "--short" && flag != "--long" && flag != "--atom") return usage();
  zpbench::FeedGenerator generator;
  const bool longItems = has("--long");
  std::vector<zpbench::NewsRecord> items =
      longItems ? generator.longItems(0, news) : generator.items(0, news);
  if (has("--short")) {
    for (zpbench::NewsRecord& item : items) {
      std::size_t cut = std::min<std::size_t>(40, item.description.size());
      while (cut > 0 && static_cast<unsigned char>(item.description[cut]) >= 0x80) --cut;
      item.description.resize(cut);  // never inside a character
    }
  }
  using Fourth = zpbench::FeedGenerator::FourthSummary;
  const std::string text =
      has("--atom") ? generator.atom(items, longItems ? Fourth::cdataHtml : Fourth::xhtmlTitle)
                    : generator.rss(items);
  return zp::writeFileAtomically(path, text) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "feed")
    return feed(argv[2], std::atoi(argv[3]), std::vector<std::string>(argv + 4, argv + argc));
  if (argc < 6 || std::string(argv[1]) != "folder") return usage();
  const std::string layout = argv[3];
  const int channels = std::atoi(argv[4]), news = std::atoi(argv[5]);
  const bool withPage = !(argc > 6 && std::string(argv[6]) == "--no-page");
  zp::setProgramFolder(std::filesystem::absolute(argv[2]).string());
  zp::clsProject project;
  zp::colItems* into = &project.objColItems;
  if (layout == "folder")
    into = &project.objColItems.Add(zp::kFolder, "News", "", "", "").objColItems;
  zpbench::FeedGenerator generator;
  for (int c = 0; c < channels; ++c) {
    const std::string title = "Channel " + std::to_string(c + 1);
    // Nothing listens there: the bench measures the start, not a refresh.
    zp::clsItem& channel =
        into->Add(zp::kChannel, title, "http://127.0.0.1:9/feed" + std::to_string(c), "", "");
    zpbench::FeedGenerator::fill(channel.objRSS, generator.items(c * news, news), true);
    channel.objRSS.objColChannels.Item(1)->strTitle = title;
    if (!channel.writeXML()) {
      std::fprintf(stderr, "cannot write %s\n", channel.localPath().c_str());
      return 1;
    }
    channel.Clear();
    if (!withPage) {
      std::optional<zp::ChannelState> state = zp::ChannelState::read(channel.statePath(), true);
      if (state) {
        state->page.reset();
        state->write(channel.statePath());
      }
    }
  }
  if (!project.Save(zp::projectFilePath())) {
    std::fprintf(stderr, "cannot write the project file\n");
    return 1;
  }
  return 0;
}
