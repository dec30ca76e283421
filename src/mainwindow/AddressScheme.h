#pragma once
// The address rule of the channel and web page dialogs: an address the program
// can fetch names its scheme; one typed without a scheme is taken as a web
// address.
#include <string>
#include <string_view>

namespace zp {

// True when strURL begins with "http://", "https://" or "file://" in any
// letter case.
bool hasAddressScheme(std::string_view strURL);

// strURL as it is when hasAddressScheme, otherwise "http://" followed by it.
// An address that already has a scheme must keep it: putting "http://" in
// front of "https://host/feed" would make it unreachable.
std::string withAddressScheme(std::string_view strURL);

}  // namespace zp
