#pragma once
// Dates of news items shown as the user reads dates.
#include <QString>
#include <string_view>

#include "feed/NewsDate.h"

class QLocale;
class QTimeZone;

namespace zp {

// The date in the locale's short form, in that time zone; empty when the text
// cannot be read as a date (a row then shows none; a page shows the text).
QString newsDateText(std::string_view text, const QLocale& locale, const QTimeZone& zone);

}  // namespace zp
