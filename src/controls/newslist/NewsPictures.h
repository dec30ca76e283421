#pragma once
// The window's picture list, by index: the tree's and the news list's
// pictures. The core takes them as plain numbers where it makes rows.

namespace zp {

namespace picture {
constexpr int kNewNews = 1;
constexpr int kReadNews = 2;
constexpr int kChannel = 3;
constexpr int kFolder = 4;
constexpr int kChannelWithNews = 5;
constexpr int kWebPage = 6;
}  // namespace picture

}  // namespace zp
