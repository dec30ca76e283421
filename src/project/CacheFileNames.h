#pragma once
// Which cache file each channel uses. The plain name (clsItem::plainLocalFile)
// keeps only letters, digits and dots of the address, so two addresses can
// reduce to one name; the later of them then takes a name of its own, which
// the project file keeps with the channel.
#include <string>
#include <string_view>

namespace zp {

class clsItem;

// True when name may be used as a cache file's name read from the project
// file: a plain name inside the RSS folder (no separator, no "..", no control
// characters), short enough for its side files, ending in ".RSS".
bool isUsableLocalFile(std::string_view name);

// The channel's plain name with the first hexDigits (8 to 64) hex digits of a
// hash of its whole address before ".RSS": stem-1a2b3c4d.RSS. No plain name
// has a '-', so it never meets one.
std::string hashedLocalFile(const clsItem& channel, int hexDigits = 8);

}  // namespace zp
