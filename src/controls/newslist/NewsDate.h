#pragma once
// Dates of news items shown as the user reads dates.
#include <QString>
#include <string_view>

#include "feed/NewsDate.h"

class QLocale;
class QTimeZone;

namespace zp {

// The date in the locale's short form, in that time zone; the text as given
// when it cannot be read as a date.
QString newsDateText(std::string_view text, const QLocale& locale, const QTimeZone& zone);

}  // namespace zp
