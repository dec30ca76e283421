/*
 * Turns a feed's date text into the locale's short date-and-time form in the given zone, or an
 * empty string when parseNewsDate reads nothing.
 */
#include "controls/newslist/NewsDate.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace zp {

QString newsDateText(std::string_view text, const QLocale& locale, const QTimeZone& zone) {
  const std::optional<std::int64_t> seconds = parseNewsDate(text);
  if (!seconds) return {};
  return locale.toString(QDateTime::fromSecsSinceEpoch(*seconds, zone), QLocale::ShortFormat);
}

}  // namespace zp
