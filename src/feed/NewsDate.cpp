#include "feed/NewsDate.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <string>
#include <vector>

#include "base/TextEncoding.h"

namespace zp {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Reads count digits at text[at]; false when there are not that many.
bool digits(std::string_view text, std::size_t& at, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; ++i, ++at) {
    if (at >= text.size() || !isDigit(text[at])) return false;
    value = value * 10 + (text[at] - '0');
  }
  return true;
}

bool expect(std::string_view text, std::size_t& at, char c) {
  if (at >= text.size() || text[at] != c) return false;
  ++at;
  return true;
}

bool equalsFolded(std::string_view text, std::string_view lower) {
  return text.size() == lower.size() &&
         std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// The zone of an ISO date from at on: Z, UTC, GMT or an offset ("+01",
// "+0100", "+01:00"), after at most one blank. False when something else follows.
bool isoZone(std::string_view text, std::size_t at, long& offset) {
  if (at < text.size() && text[at] == ' ') ++at;
  const std::string_view rest = text.substr(std::min(at, text.size()));
  if (equalsFolded(rest, "z") || equalsFolded(rest, "utc") || equalsFolded(rest, "gmt")) {
    offset = 0;
    return true;
  }
  if (rest.empty() || (rest[0] != '+' && rest[0] != '-')) return false;
  const int sign = rest[0] == '-' ? -1 : 1;
  std::size_t i = 1;
  int hours = 0, minutes = 0;
  if (!digits(rest, i, 2, hours)) return false;
  if (i < rest.size()) {
    expect(rest, i, ':');
    if (!digits(rest, i, 2, minutes)) return false;
  }
  if (i != rest.size() || hours > 23 || minutes > 59) return false;
  offset = sign * (hours * 3600L + minutes * 60L);
  return true;
}

// ISO 8601's calendar date and time ("2026-12-15T09:00:00.25+01:00"); a date
// alone is its midnight, and a time without a zone is local time.
std::optional<std::int64_t> isoDate(std::string_view text) {
  std::size_t at = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(text, at, 4, year) || !expect(text, at, '-') || !digits(text, at, 2, month) ||
      !expect(text, at, '-') || !digits(text, at, 2, day))
    return std::nullopt;
  bool hasZone = false;
  long offset = 0;
  if (at < text.size()) {
    if (text[at] != 'T' && text[at] != 't' && text[at] != ' ') return std::nullopt;
    ++at;
    if (!digits(text, at, 2, hour) || !expect(text, at, ':') || !digits(text, at, 2, minute))
      return std::nullopt;
    if (at < text.size() && text[at] == ':' && !(++at, digits(text, at, 2, second)))
      return std::nullopt;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
      ++at;  // fractions of a second do not count
      while (at < text.size() && isDigit(text[at])) ++at;
    }
    if (at < text.size()) {
      if (!isoZone(text, at, offset)) return std::nullopt;
      hasZone = true;
    }
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  if (!hasZone) {
    tm.tm_isdst = -1;
    const std::time_t local = std::mktime(&tm);
    if (local == -1) return std::nullopt;
    return static_cast<std::int64_t>(local);
  }
  const std::time_t utc = timegm(&tm);
  if (utc == -1) return std::nullopt;
  return static_cast<std::int64_t>(utc) - offset;
}

// Seconds (9 to 11 digits: 1973 to 5138) or milliseconds (12 or 13 digits)
// since 1970; other lengths are no date.
std::optional<std::int64_t> unixTime(std::string_view text) {
  if (text.size() < 9 || text.size() > 13) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return text.size() <= 11 ? value : value / 1000;
}

// --- Dates written with names -----------------------------------------------

// Month names whole, in lower case without accents; a word that begins one of
// them (three letters at least) names that month.
const std::array<std::vector<std::string_view>, 12> kMonths = {{
    {"january", "enero", "janvier", "januar", "janner", "gennaio", "janeiro"},
    {"february", "febrero", "fevrier", "februar", "febbraio", "fevereiro"},
    {"march", "marzo", "mars", "marz", "mrz", "marco"},
    {"april", "abril", "avril", "aprile"},
    {"may", "mayo", "mai", "maggio", "maio"},
    {"june", "junio", "juin", "juni", "giugno", "junho"},
    {"july", "julio", "juillet", "juli", "luglio", "julho"},
    {"august", "agosto", "aout"},
    {"september", "septiembre", "setiembre", "septembre", "settembre", "setembro"},
    {"october", "octubre", "octobre", "oktober", "ottobre", "outubro"},
    {"november", "noviembre", "novembre", "novembro"},
    {"december", "diciembre", "decembre", "dezember", "dicembre", "dezembro"},
}};

constexpr std::string_view kWeekdays[] = {
    "monday",   "tuesday",  "wednesday", "thursday",   "friday",   "saturday", "sunday",
    "lunes",    "martes",   "miercoles", "jueves",     "viernes",  "sabado",   "domingo",
    "lundi",    "mardi",    "mercredi",  "jeudi",      "vendredi", "samedi",   "dimanche",
    "montag",   "dienstag", "mittwoch",  "donnerstag", "freitag",  "samstag",  "sonnabend",
    "sonntag",  "lunedi",   "martedi",   "mercoledi",  "giovedi",  "venerdi",  "sabato",
    "domenica", "segunda",  "terca",     "quarta",     "quinta",   "sexta",
};
// German writes its weekdays in two letters.
constexpr std::string_view kShortWeekdays[] = {"mo", "di", "mi", "do", "fr", "sa", "so"};

// Words between the parts of a date that say nothing of it ("16 de diciembre
// de 2023", "segunda-feira", "Dec 16 at 14:00", "le 16 déc.").
constexpr std::string_view kFillers[] = {"de",  "del", "at", "um", "as",   "alle",
                                         "den", "der", "le", "el", "feira"};
// What follows a day's number ("16th", "1er").
constexpr std::string_view kOrdinals[] = {"st", "nd", "rd", "th", "er"};

constexpr const char* kEnglishMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <std::size_t N>
bool isOneOf(std::string_view word, const std::string_view (&list)[N]) {
  return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool beginsName(std::string_view word, std::string_view name) {
  return word.size() >= 3 && name.starts_with(word);
}

// The month (0 to 11) a folded word names; none when it names none or
// begins the names of two months ("jui": juin or juillet).
std::optional<int> monthOf(std::string_view word) {
  std::optional<int> found;
  for (int m = 0; m < 12; ++m)
    for (std::string_view name : kMonths[static_cast<std::size_t>(m)])
      if (word == name || beginsName(word, name)) {
        if (found && *found != m) return std::nullopt;
        found = m;
      }
  return found;
}

bool isWeekday(std::string_view word) {
  if (isOneOf(word, kShortWeekdays)) return true;
  return std::any_of(std::begin(kWeekdays), std::end(kWeekdays),
                     [&](std::string_view name) { return beginsName(word, name); });
}

// The word in lower case, the accented Latin letters of the languages read
// here written without their accent; other letters beyond ASCII are kept,
// so that the word names nothing.
std::string foldWord(std::string_view word) {
  std::string out;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c < 0x80) {
      out += static_cast<char>(std::tolower(c));
      continue;
    }
    if (c == 0xC3 && i + 1 < word.size()) {
      // U+00C0..U+00FF: both cases share the low five bits.
      const auto low = static_cast<unsigned char>(word[i + 1]) & 0x1F;
      const char* base = "aaaaaa?ceeeeiiii?nooooo?ouuuu???";
      if (base[low] != '?' && static_cast<unsigned char>(word[i + 1]) >= 0x80) {
        out += base[low];
        ++i;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

struct Token {
  enum Kind { Number, Time, Offset, Word } kind;
  std::string text;
  std::optional<int> month;  // a word that names a month
  bool weekday = false;      // a word that names a weekday (also "mar")
};

// The date rewritten for curl_getdate: English month names, no weekday, a
// 24-hour time, the offset as +hhmm. Empty when the text does not read as
// one date with one month.
std::string normalisedDate(std::string_view text) {
  std::vector<Token> tokens;
  bool sawTime = false;
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == '(') {  // a comment, as RFC 822 allows: "+0100 (CET)"
      const std::size_t close = text.find(')', at);
      if (close == std::string_view::npos) return {};
      at = close + 1;
      continue;
    }
    if (isDigit(c)) {
      const std::size_t start = at;
      while (at < text.size() && (isDigit(text[at]) || text[at] == ':')) ++at;
      std::string_view run = text.substr(start, at - start);
      while (!run.empty() && run.back() == ':') run.remove_suffix(1);
      const bool time = run.find(':') != std::string_view::npos;
      sawTime |= time;
      tokens.push_back({time ? Token::Time : Token::Number, std::string(run), {}, false});
      // A day's ordinal ending sticks to its number.
      std::size_t end = at;
      while (end < text.size() && isAsciiLetter(text[end])) ++end;
      if (!time && end > at && isOneOf(foldWord(text.substr(at, end - at)), kOrdinals)) at = end;
      continue;
    }
    if ((c == '+' || c == '-') && sawTime && at + 1 < text.size() && isDigit(text[at + 1])) {
      std::size_t i = at + 1;
      int hours = 0, minutes = 0;
      const bool read = digits(text, i, 2, hours) && (expect(text, i, ':') || true) &&
                        digits(text, i, 2, minutes) && (i == text.size() || !isDigit(text[i]));
      if (read) {
        tokens.push_back({Token::Offset,
                          std::string(1, c) + std::string(text.substr(at + 1, 2)) +
                              std::string(text.substr(i - 2, 2)),
                          {},
                          false});
        at = i;
        continue;
      }
    }
    if (isAsciiLetter(c) || static_cast<unsigned char>(c) >= 0x80) {
      const std::size_t start = at;
      while (at < text.size() &&
             (isAsciiLetter(text[at]) || static_cast<unsigned char>(text[at]) >= 0x80))
        ++at;
      std::string word = foldWord(text.substr(start, at - start));
      if ((word == "a" || word == "p") && at + 1 < text.size() && text[at] == '.' &&
          (text[at + 1] == 'm' || text[at + 1] == 'M')) {
        word += 'm';  // "p.m."
        at += 2;
      }
      if (isOneOf(word, kFillers)) continue;
      // A word of another script or language: no date this reads.
      if (std::any_of(word.begin(), word.end(),
                      [](char ch) { return static_cast<unsigned char>(ch) >= 0x80; }))
        return {};
      if (word == "am" || word == "pm") {
        // The hour of the time before it, on the 24-hour clock.
        auto time = std::find_if(tokens.rbegin(), tokens.rend(),
                                 [](const Token& t) { return t.kind == Token::Time; });
        if (time == tokens.rend()) return {};
        const std::size_t colon = time->text.find(':');
        if (colon > 2) return {};
        const int hour = std::stoi(time->text.substr(0, colon));
        if (hour > 12) return {};
        const int hour24 = (hour % 12) + (word == "pm" ? 12 : 0);
        time->text = (hour24 < 10 ? "0" : "") + std::to_string(hour24) +
                     time->text.substr(time->text.find(':'));
        continue;
      }
      tokens.push_back({Token::Word, word, monthOf(word), isWeekday(word)});
      continue;
    }
    ++at;  // blanks, commas, dots, slashes
  }

  // "mar" is March and, in Spanish, French and Italian, Tuesday: the month
  // when no other word names one, the last such word when several do.
  const bool namedMonth = std::any_of(tokens.begin(), tokens.end(),
                                      [](const Token& t) { return t.month && !t.weekday; });
  const auto lastBoth = std::find_if(tokens.rbegin(), tokens.rend(),
                                     [](const Token& t) { return t.month && t.weekday; });
  const bool hasOffset = std::any_of(tokens.begin(), tokens.end(),
                                     [](const Token& t) { return t.kind == Token::Offset; });
  std::string out;
  int months = 0;
  for (const Token& t : tokens) {
    std::string part = t.text;
    if (t.kind == Token::Word) {
      const bool isMonth =
          t.month && (!t.weekday || (!namedMonth && lastBoth != tokens.rend() && &*lastBoth == &t));
      if (isMonth) {
        part = kEnglishMonths[*t.month];
        ++months;
      } else if (t.weekday) {
        continue;
      } else if (hasOffset &&
                 (t.text == "gmt" || t.text == "utc" || t.text == "ut" || t.text == "z")) {
        continue;  // "GMT+0100": the offset says it
      } else {
        // A zone's name, or a word curl_getdate refuses and with it the date.
        std::transform(part.begin(), part.end(), part.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
      }
    }
    if (!out.empty()) out += ' ';
    out += part;
  }
  return months == 1 ? out : std::string();
}

}  // namespace

std::optional<std::int64_t> parseNewsDate(std::string_view text) {
  const std::string_view trimmed = trimBlanks(text);
  if (trimmed.empty()) return std::nullopt;
  if (std::all_of(trimmed.begin(), trimmed.end(), isDigit)) return unixTime(trimmed);
  // ISO 8601 starts with the year.
  if (trimmed.size() >= 10 && isDigit(trimmed[0]) && trimmed[4] == '-') return isoDate(trimmed);
  // Everything else with names of months; libcurl reads the RFC 822 forms
  // (with "GMT", "EST" and the other named zones), as HTTP dates need it to.
  const std::string normalised = normalisedDate(trimmed);
  if (normalised.empty()) return std::nullopt;
  const time_t seconds = curl_getdate(normalised.c_str(), nullptr);
  if (seconds == -1) return std::nullopt;
  return static_cast<std::int64_t>(seconds);
}

std::optional<std::int64_t> newsSortInstant(std::string_view date,
                                            std::optional<std::int64_t> firstSeen) {
  if (std::optional<std::int64_t> read = parseNewsDate(date)) return read;
  return firstSeen;
}

std::string plainNewsDate(std::string_view text) {
  const std::optional<std::int64_t> seconds = parseNewsDate(text);
  if (!seconds) return {};
  const auto at = static_cast<std::time_t>(*seconds);
  std::tm local{};
  if (!localtime_r(&at, &local)) return {};
  char buffer[32];
  const std::size_t size = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
  return std::string(buffer, size);
}

}  // namespace zp
