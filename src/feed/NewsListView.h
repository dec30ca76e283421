#pragma once
// What the feed and project code ask of the window's news list. The news list
// control implements it; tests implement it with a recorder.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zp {

class clsRSSItem;

// One news row as the list shows it. Made where the document is (a worker
// may make a channel's rows), then moved into the list.
struct NewsListRow {
  std::string caption, date, text, link, key;
  std::string source;     // the channel's name, in a list of many channels' news
  std::string thumbnail;  // a picture's address the feed gives for the news
  int picture = 0;
  std::optional<uint32_t> captionColor;  // 0x00BBGGRR; none keeps the list's
  bool starred = false;
  // Seconds since 1970 the row sorts by: its date, else when it was first
  // seen; none when neither is known.
  std::optional<std::int64_t> instant;
};

// A news's row as every list shows it: its texts, date, link, thumbnail,
// star and the instant it sorts by; untitled is the caption of a news with
// neither title nor text. Its key, picture and colour are the list's.
void fillNewsRow(NewsListRow& row, const clsRSSItem& news, std::string_view untitled);
// The picture and caption colour of a row of a new or a read news.
void markNewsRow(NewsListRow& row, bool isNew, int imgNew, int imgRead);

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
  // Many rows follow, about rows of them: the view may make room for them
  // and leave its layout until endFill.
  virtual void beginFill(std::size_t rows) { (void)rows; }
  virtual void endFill() {}
  // The caption font of the row under strKey.
  virtual void setCaptionFont(const std::string& strKey, bool bold, int pointSize) = 0;
  // The caption colour of the row under strKey, 0x00BBGGRR.
  virtual void setCaptionColor(const std::string& strKey, uint32_t color) = 0;
  // A news row, its caption bold in 9 points: Add, then its font and colour.
  // A view may take the row's texts rather than copy them.
  virtual void addRow(NewsListRow&& row) {
    Add(row.caption, row.date, row.text, false, row.link, row.picture, row.key);
    setCaptionFont(row.key, true, 9);
    if (row.captionColor) setCaptionColor(row.key, *row.captionColor);
    if (row.starred) setStarred(row.key, true);
  }
  // Shows the row under strKey with a star, or without.
  virtual void setStarred(const std::string& strKey, bool starred) {
    (void)strKey;
    (void)starred;
  }
};

// Empties the view and shows the rows, in one fill.
void fillNewsList(NewsListView& view, std::vector<NewsListRow>&& rows);

}  // namespace zp
