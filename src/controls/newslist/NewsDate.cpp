#include "controls/newslist/NewsDate.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <string>

namespace zp {

std::optional<std::int64_t> parseNewsDate(std::string_view text) {
  const QString trimmed =
      QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  // RFC 3339 starts with the year; Qt reads it with its offset or Z.
  if (trimmed.front().isDigit()) {
    const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (iso.isValid()) return iso.toSecsSinceEpoch();
  }
  // Qt's RFC 2822 reader refuses "GMT", "EST" and the other named zones that
  // most feeds write; libcurl reads them, as HTTP dates need it to.
  const std::string bytes = trimmed.toStdString();
  const time_t seconds = curl_getdate(bytes.c_str(), nullptr);
  if (seconds == -1) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

QString newsDateText(std::string_view text, const QLocale& locale, const QTimeZone& zone) {
  const std::optional<std::int64_t> seconds = parseNewsDate(text);
  if (!seconds) return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return locale.toString(QDateTime::fromSecsSinceEpoch(*seconds, zone), QLocale::ShortFormat);
}

}  // namespace zp
