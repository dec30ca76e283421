// A helper of crash_safety_test: saves a large project into the project file
// of a program folder again and again, the first folder's title saying which
// save it is, and announces each finished save on standard output
// ("saved N"), until it is killed.
//
//   zp-save-project-loop FOLDER CHANNELS
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "base/DataLocations.h"
#include "project/Opml.h"
#include "project/PasswordVault.h"
#include "project/clsItem.h"
#include "project/clsProject.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string folder = argv[1];
  const int channels = std::atoi(argv[2]);
  zp::setProgramFolder(folder);
  zp::PasswordVault vault(folder + "/password.key");

  // Folders of 100 channels each, built the way an import builds them.
  std::vector<zp::OpmlOutline> outlines;
  for (int c = 0; c < channels; ++c) {
    if (c % 100 == 0) {
      zp::OpmlOutline folder;
      folder.title = "Folder " + std::to_string(c / 100);
      outlines.push_back(std::move(folder));
    }
    zp::OpmlOutline channel;
    channel.type = zp::kChannel;
    channel.title = "Channel " + std::to_string(c);
    channel.address = "http://127.0.0.1/feeds/" + std::to_string(c) + ".xml";
    outlines.back().children.push_back(std::move(channel));
  }
  zp::clsProject project;
  zp::importOpml(project, "", outlines);
  zp::clsItem& marker = *project.objColItems.Item(1);
  for (long round = 1;; ++round) {
    marker.strTitle = "Round " + std::to_string(round);
    if (!project.Save(zp::projectFilePath(), vault)) return 1;
    std::printf("saved %ld\n", round);
    std::fflush(stdout);
  }
}
