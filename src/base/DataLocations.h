#pragma once
// The one place that knows where the program keeps its data. Two folders:
// the shipped files (language files, the news page's pictures, the starter
// project and its sample feed) and the data folder, where everything written
// lives. A program folder that is not installed (the build's, or a copy) is
// both. An installed program, an executable in <prefix>/bin/ beside
// <prefix>/share/zorvik-pelrin/, reads its shipped files there and keeps the
// user's data in $XDG_DATA_HOME/zorvik-pelrin/ (~/.local/share/zorvik-pelrin/
// without it). --data DIR names another data folder.
//
// Below the data folder:
//   Data/Velmora.xml   project file
//   Data/settings.json the user's settings
//   RSS/               one cache file per channel
//   Images/thumbnails/ the news rows' pictures, small, by a hash of their address
//   tempRSS.html       the generated news page
#include <string>

namespace zp {

// What decides the two folders; the environment's values as they are ("" for
// unset).
struct LocationInputs {
  std::string executableFolder;
  std::string xdgDataHome;
  std::string home;
  std::string dataOverride;  // --data DIR, "" without it
};
struct Locations {
  std::string data;     // absolute, no trailing slash
  std::string shipped;  // absolute, no trailing slash
  bool installed = false;
};
// Looks only at whether <executable folder>/../share/zorvik-pelrin is a folder.
Locations decideLocations(const LocationInputs& inputs);
// The inputs of this process: its executable (/proc/self/exe), XDG_DATA_HOME,
// HOME (else the user's home from the password database) and dataOverride.
LocationInputs processLocationInputs(const std::string& dataOverride);

// The data folder: decided from processLocationInputs("") unless set. The
// name is older than installing. No trailing slash.
std::string programFolder();
// The folder of the shipped files; the data folder's twin unless installed.
std::string shippedFolder();
// Makes every path below refer to folder, for data and shipped files alike;
// for tests and tools.
void setProgramFolder(const std::string& folder);
// Puts the decided folders into effect (at start, after the command line).
void useLocations(const Locations& locations);

// The first start of an installed program (a data folder apart from the
// shipped files and without a project): makes Data/, RSS/ and Images/, and
// copies the starter project, its sample feed and the pictures. Never
// replaces a file. False when the folder cannot be made or written.
bool prepareDataFolder();

std::string languageFilePath();  // shippedFolder() + "/Data/English.lng"
std::string languageFolder();    // shippedFolder() + "/Data"
// The language file the user chose by its name in the shipped Data/
// ("English.lng"); "" for "-", the built-in texts. A name that is no plain
// ".lng" file name gives languageFilePath().
std::string languageFileOf(const std::string& name);
std::string projectFilePath();  // programFolder() + "/Data/Velmora.xml"
std::string settingsPath();     // programFolder() + "/Data/settings.json"
std::string cacheFolder();      // programFolder() + "/RSS/"
std::string thumbnailFolder();  // programFolder() + "/Images/thumbnails/"
std::string newsPagePath();     // programFolder() + "/tempRSS.html", see below

// Whether the program folder, its Data/ and its RSS/ take new files: found by
// making and removing one in each, as permissions say nothing for root or a
// read-only mount. A folder missing Data/ or RSS/ counts as writable when it
// can hold them.
bool dataFolderWritable();
// A window on a folder it cannot write still shows pages: the news page then
// lives in a folder of the user's own below the system's temporary folder
// (made here, readable by the user alone). Returns false when none can be made.
bool moveNewsPageToScratch();

}  // namespace zp
