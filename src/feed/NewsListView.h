#pragma once
// What the feed and project code ask of the window's news list. The news list
// control implements it; tests implement it with a recorder.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zp {

class NewsListView {
 public:
  virtual ~NewsListView() = default;
  // Removes every row.
  virtual void Clear() = 0;
  // Appends a row. picMain is an index of the window's picture list (1 new
  // news, 2 read news, 3 channel, 4 folder, 5 channel with news, 6 web page).
  virtual void Add(const std::string& strCaption, const std::string& strSubCaption,
                   const std::string& strDescription, bool blnChecked, const std::string& strTag,
                   int picMain, const std::string& strKey) = 0;
  // Room for rows more rows about to be added; a hint, no rows are made.
  virtual void reserveRows(std::size_t rows) { (void)rows; }
  // The caption font of the row under strKey.
  virtual void setCaptionFont(const std::string& strKey, bool bold, int pointSize) = 0;
  // The caption colour of the row under strKey, 0x00BBGGRR.
  virtual void setCaptionColor(const std::string& strKey, uint32_t color) = 0;
};

// Picture indexes of the window's picture list.
namespace picture {
constexpr int kNewNews = 1;
constexpr int kReadNews = 2;
constexpr int kChannel = 3;
constexpr int kFolder = 4;
constexpr int kChannelWithNews = 5;
constexpr int kWebPage = 6;
}  // namespace picture

}  // namespace zp
