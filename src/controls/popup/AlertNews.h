#pragma once
// What the pop-up lists when it announces news: a heading, the titles it
// leads to, how many more there are and the entry that marks them all read.
// Every text is drawn as plain text.
#include <QString>
#include <QStringList>

namespace zp {

struct AlertNews {
  QString heading;
  QStringList titles;   // each one a link to its news
  QString more;         // "and N more"; empty when every news is listed
  QString markAllRead;  // the link that marks the announced news read
  bool operator==(const AlertNews&) const = default;
};

}  // namespace zp
