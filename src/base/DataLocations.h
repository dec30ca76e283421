#pragma once
// The one place that knows where the program keeps its data: everything lives
// below the program folder, the folder that holds the executable.
//
//   Data/English.lng   language file
//   Data/Velmora.xml   project file
//   Data/settings.json the user's settings
//   RSS/               one cache file per channel
//   Images/thumbnails/ the news rows' pictures, small, by a hash of their address
//   tempRSS.html       the generated news page
#include <string>

namespace zp {

// The folder of the running executable (from /proc/self/exe), unless a test
// or tool has set another one. No trailing slash.
std::string programFolder();
// Makes every path below refer to folder; for tests and tools.
void setProgramFolder(const std::string& folder);

std::string languageFilePath();  // programFolder() + "/Data/English.lng"
// The language file the user chose by its name in Data/ ("English.lng"); ""
// for "-", the built-in texts. A name that is no plain ".lng" file name in
// Data/ gives languageFilePath().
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
