#pragma once
// Realistic RSS 2.0 feeds for the benches: a news site's feed with titles,
// links, guids, dates, authors, categories, comment links and descriptions
// that carry HTML, escaped in most items and in CDATA in the others. Items
// run from about 600 bytes to under 2 KB, near 1.1 KB on average, and a
// few carry characters outside ISO-8859-1, as real feeds do.
//
// Item n is always the same news, so a later feed can repeat the items of an
// earlier one: that is what the merge bench needs. A revision of an item keeps
// its link and guid but has a later date and a changed title.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "BenchRandom.h"
#include "feed/clsRSS.h"

namespace zpbench {

// One news item as the feed means it: plain text and raw HTML, not escaped.
struct NewsRecord {
  std::string title, link, guid, pubDate, author, category, comments, description;
};

class FeedGenerator {
 public:
  static constexpr std::string_view kChannelTitle = "Harbour Evening News";

  // Item n (n >= 0; larger n is newer news) in the given revision.
  NewsRecord item(int n, int revision = 0) const {
    Random r(Random(static_cast<uint64_t>(n) ^ 0x5EEDull).next());
    NewsRecord rec;
    const std::string slugWords = sentence(r, 4 + r.below(5), false);
    rec.title = revision ? "Updated: " + titleCase(slugWords) : titleCase(slugWords);
    if (r.below(6) == 0) rec.title += " & " + std::string(pick(r, kPlaces));
    if (r.below(8) == 0) rec.title += " \xE2\x80\x94 live";  // em dash: not in ISO-8859-1

    // The link carries the day of first publication, which a revision keeps.
    const std::time_t published = kNewest - static_cast<std::time_t>(kNewestItem - n) * 397;
    const std::time_t revised = published + static_cast<std::time_t>(revision) * 3600;
    std::tm tm{};
    gmtime_r(&revised, &tm);
    char date[40];
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    rec.pubDate = date;
    gmtime_r(&published, &tm);
    char day[16];
    std::strftime(day, sizeof day, "%Y/%m/%d", &tm);

    const std::string section(pick(r, kSections));
    rec.link = "https://news.example.org/" + section + "/" + day + "/" + slug(slugWords) + "-" +
               std::to_string(n) + ".html";
    rec.guid = "tag:news.example.org,2024:article/" + std::to_string(n);
    rec.author = std::string(pick(r, kAuthors));
    rec.category = section;
    if (r.below(3) == 0) rec.comments = rec.link + "#comments";

    const int paragraphs = 1 + r.below(3);
    for (int p = 0; p < paragraphs; ++p) {
      rec.description += "<p>";
      const int sentences = 1 + r.below(3);
      for (int s = 0; s < sentences; ++s) {
        if (s) rec.description += ' ';
        rec.description += sentence(r, 7 + r.below(10), true);
      }
      if (p == 0 && r.below(3) == 0)
        rec.description += " <img src=\"https://img.example.org/" + std::to_string(n) +
                           ".jpg\" alt=\"\" width=\"300\" height=\"200\"/>";
      rec.description += "</p>";
    }
    rec.description += "<p><a href=\"" + rec.link + "\">Read more &raquo;</a></p>";
    return rec;
  }

  // The description of item n as a long article's teaser: 1 to 3 KB of HTML
  // (paragraphs with emphasis, links, a picture, sometimes a list or a
  // quotation, named entities), the lengths spread evenly over that range.
  std::string longDescription(int n) const {
    Random r(Random(static_cast<uint64_t>(n) ^ 0x10E6ull).next());
    const std::string link = item(n).link;
    const std::size_t target = 1024 + static_cast<std::size_t>(r.below(2048));
    const std::size_t closing = 60 + link.size();  // the "Read more" paragraph
    std::string out;
    out += "<p><img src=\"https://img.example.org/" + std::to_string(n) +
           ".jpg\" alt=\"\" width=\"640\" height=\"360\"/></p>";
    while (out.size() + closing < target) {
      switch (r.below(8)) {
        case 0:
          out += "<ul>";
          for (int i = 0, k = 2 + r.below(3); i < k; ++i)
            out += "<li>" + titleCase(sentence(r, 4 + r.below(6), false)) + "</li>";
          out += "</ul>";
          break;
        case 1:
          out += "<blockquote><p>&ldquo;" + titleCase(sentence(r, 8 + r.below(8), false)) +
                 ".&rdquo;</p></blockquote>";
          break;
        default: {
          out += "<p>";
          for (int s = 0, k = 2 + r.below(3); s < k; ++s) {
            if (s) out += ' ';
            out += sentence(r, 8 + r.below(12), true);
            if (r.below(4) == 0)
              out += " <a href=\"https://news.example.org/topics/" +
                     std::string(pick(r, kSections)) + "\">" + std::string(pick(r, kWords)) +
                     "</a>";
            if (r.below(5) == 0) out += " <em>" + std::string(pick(r, kPlaces)) + "</em>&nbsp;";
          }
          out += "</p>";
        }
      }
    }
    out += "<p><a href=\"" + link + "\">Read more &raquo;</a></p>";
    return out;
  }

  // Items first .. first + count - 1, newest first as feeds list them.
  std::vector<NewsRecord> items(int first, int count) const {
    std::vector<NewsRecord> out;
    out.reserve(static_cast<size_t>(count));
    for (int n = first + count - 1; n >= first; --n) out.push_back(item(n));
    return out;
  }

  // The feed as its server sends it: UTF-8 bytes with an XML declaration.
  std::string rss(const std::vector<NewsRecord>& news) const {
    std::string out;
    out.reserve(news.size() * 700 + 2048 + descriptionBytes(news));
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<rss version=\"2.0\" xmlns:content=\"http://purl.org/rss/1.0/modules/content/\" "
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
        "xmlns:atom=\"http://www.w3.org/2005/Atom\">\n<channel>\n";
    out += "  <title>" + std::string(kChannelTitle) + "</title>\n";
    out += "  <link>https://news.example.org/</link>\n";
    out += "  <description>Local news, sport and weather from the harbour towns</description>\n";
    out += "  <language>en-gb</language>\n";
    out += "  <copyright>&#169; 2024 Harbour Evening News</copyright>\n";
    out += "  <lastBuildDate>Thu, 14 Mar 2024 09:12:45 +0000</lastBuildDate>\n";
    out += "  <generator>NewsDesk 4.2</generator>\n  <ttl>30</ttl>\n";
    out +=
        "  <atom:link href=\"https://news.example.org/rss\" rel=\"self\" "
        "type=\"application/rss+xml\"/>\n";
    out +=
        "  <image>\n    <url>https://news.example.org/logo.png</url>\n"
        "    <title>Harbour Evening News</title>\n    <link>https://news.example.org/</link>\n"
        "    <width>144</width>\n    <height>48</height>\n  </image>\n";
    int i = 0;
    for (const NewsRecord& rec : news) {
      out += "  <item>\n    <title>";
      escape(out, rec.title);
      out += "</title>\n    <link>" + rec.link + "</link>\n";
      out += "    <guid isPermaLink=\"false\">" + rec.guid + "</guid>\n";
      out += "    <pubDate>" + rec.pubDate + "</pubDate>\n";
      out += "    <dc:creator>";
      escape(out, rec.author);
      out += "</dc:creator>\n    <category>" + rec.category + "</category>\n";
      if (!rec.comments.empty()) out += "    <comments>" + rec.comments + "</comments>\n";
      out += "    <description>";
      if (++i % 4 == 0) {
        out += "<![CDATA[" + rec.description + "]]>";
      } else {
        escape(out, rec.description);
      }
      out += "</description>\n  </item>\n";
    }
    out += "</channel>\n</rss>\n";
    return out;
  }

  // Items as items() gives them, with longDescription() as descriptions.
  std::vector<NewsRecord> longItems(int first, int count) const {
    std::vector<NewsRecord> out = items(first, count);
    int n = first + count - 1;
    for (NewsRecord& rec : out) rec.description = longDescription(n--);
    return out;
  }

  // How atom() writes every fourth summary.
  enum class FourthSummary { xhtmlTitle, cdataHtml };

  // The same news as an Atom 1.0 feed: html summaries, relative links under
  // an xml:base. Every fourth summary is either xhtml markup holding the
  // title or the html description in a CDATA section; the others escaped.
  std::string atom(const std::vector<NewsRecord>& news,
                   FourthSummary fourth = FourthSummary::xhtmlTitle) const {
    std::string out;
    out.reserve(news.size() * 900 + 2048 + descriptionBytes(news));
    out +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<feed xmlns=\"http://www.w3.org/2005/Atom\" xml:lang=\"en-GB\" "
        "xml:base=\"https://news.example.org/\">\n";
    out += "  <title>" + std::string(kChannelTitle) + "</title>\n";
    out += "  <subtitle>Local news, sport and weather from the harbour towns</subtitle>\n";
    out += "  <link rel=\"self\" href=\"atom.xml\"/>\n  <link href=\"./\"/>\n";
    out += "  <id>urn:uuid:6e8bc430-9c3a-11d9-9669-0800200c9a66</id>\n";
    out += "  <updated>2024-03-14T09:12:45Z</updated>\n";
    out += "  <rights>&#169; 2024 Harbour Evening News</rights>\n  <logo>logo.png</logo>\n";
    int i = 0;
    for (const NewsRecord& rec : news) {
      out += "  <entry>\n    <title>";
      escape(out, rec.title);
      out += "</title>\n    <link href=\"" + rec.link + "\"/>\n";
      out += "    <id>" + rec.guid + "</id>\n";
      out += "    <updated>2024-03-14T09:12:45Z</updated>\n";
      out += "    <author><name>";
      escape(out, rec.author);
      out += "</name></author>\n    <category term=\"" + rec.category + "\"/>\n";
      if (++i % 4 == 0 && fourth == FourthSummary::cdataHtml) {
        out += "    <summary type=\"html\"><![CDATA[" + rec.description + "]]></summary>\n";
      } else if (i % 4 == 0) {
        out += "    <summary type=\"xhtml\"><div xmlns=\"http://www.w3.org/1999/xhtml\"><p>";
        escape(out, rec.title);
        out += "</p></div></summary>\n";
      } else {
        out += "    <summary type=\"html\">";
        escape(out, rec.description);
        out += "</summary>\n";
      }
      out += "  </entry>\n";
    }
    out += "</feed>\n";
    return out;
  }

  // Fills doc with one channel holding the items as a parse of rss(news)
  // would (dc:creator is not read, so no author). With read states, most
  // items are Read, one in twenty Deleted and the rest New, as in a cache
  // file that has been in use for a while.
  static void fill(zp::clsRSS& doc, const std::vector<NewsRecord>& news, bool withReadStates) {
    zp::clsRSSChannel& ch = doc.objColChannels.Add();
    ch.strTitle = kChannelTitle;
    ch.strURL = "https://news.example.org/";
    ch.strDescription = "Local news, sport and weather from the harbour towns";
    ch.strLanguage = "en-gb";
    ch.strCopyright = "\xC2\xA9 2024 Harbour Evening News";
    ch.strLastBuildDate = "Thu, 14 Mar 2024 09:12:45 +0000";
    ch.strGenerator = "NewsDesk 4.2";
    ch.strTtl = "30";
    ch.objImage.strURL = "https://news.example.org/logo.png";
    ch.objImage.strTitle = kChannelTitle;
    ch.objImage.strLink = "https://news.example.org/";
    ch.objImage.strWidth = "144";
    ch.objImage.strHeight = "48";
    int i = 0;
    for (const NewsRecord& rec : news) {
      zp::clsRSSItem& it = ch.objColItems.Add();
      it.strTitle = rec.title;
      it.strLink = rec.link;
      it.strGuid = rec.guid;
      it.strPubDate = rec.pubDate;
      it.strCategory = rec.category;
      it.strComments = rec.comments;
      it.strDescription = rec.description;
      if (withReadStates) {
        const int slot = i++ % 20;
        it.intStatus = slot == 0 ? zp::Deleted : slot < 14 ? zp::Read : zp::New;
      }
    }
  }

 private:
  static constexpr std::time_t kNewest = 1710407565;  // Thu, 14 Mar 2024 09:12:45 UTC
  static constexpr int kNewestItem = 200000;

  static constexpr std::string_view kWords[] = {
      "council",   "harbour",   "approves", "budget",    "for",        "new",        "school",
      "the",       "ferry",     "service",  "residents", "say",        "plans",      "will",
      "bring",     "more",      "jobs",     "to",        "town",       "after",      "storm",
      "damage",    "repairs",   "begin",    "on",        "coastal",    "road",       "market",
      "traders",   "welcome",   "festival", "returns",   "this",       "summer",     "with",
      "local",     "bands",     "and",      "food",      "stalls",     "police",     "appeal",
      "witnesses", "following", "crash",    "near",      "bridge",     "weather",    "warning",
      "issued",    "heavy",     "rain",     "expected",  "overnight",  "club",       "wins",
      "cup",       "final",     "in",       "dramatic",  "penalty",    "shoot-out",  "hospital",
      "opens",     "ward",      "a",        "of",        "fishing",    "fleet",      "record",
      "catch",     "library",   "extends",  "opening",   "hours",      "students",   "Málaga",
      "café",      "naïve",     "Zürich",   "museum",    "exhibition", "lighthouse", "volunteers"};
  static constexpr std::string_view kPlaces[] = {"Port Ellis", "Kilbride", "São Paulo",
                                                 "North Quay", "Ardmore"};
  static constexpr std::string_view kSections[] = {"local",   "sport",   "business",
                                                   "weather", "culture", "politics"};
  static constexpr std::string_view kAuthors[] = {
      "ana.munoz@example.org (Ana Muñoz)", "desk@example.org (News Desk)",
      "j.okafor@example.org (James Okafor)", "l.brennan@example.org (Liam Brennan)"};

  template <size_t N>
  static std::string_view pick(Random& r, const std::string_view (&pool)[N]) {
    return pool[r.below(static_cast<int>(N))];
  }

  static std::string sentence(Random& r, int words, bool asProse) {
    std::string out;
    for (int w = 0; w < words; ++w) {
      if (w) out += ' ';
      out += pick(r, kWords);
    }
    if (!asProse) return out;
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    if (r.below(7) == 0)
      out += ", officials said \xE2\x80\x9Cit\xE2\x80\x99s early days\xE2\x80\x9D";
    if (r.below(9) == 0) out += " <b>(update)</b>";
    out += r.below(10) == 0 ? " & more." : ".";
    return out;
  }

  // Room for the descriptions once escaped.
  static std::size_t descriptionBytes(const std::vector<NewsRecord>& news) {
    std::size_t bytes = 0;
    for (const NewsRecord& rec : news) bytes += rec.description.size();
    return bytes + bytes / 4;
  }

  static std::string titleCase(std::string s) {
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 32);
    return s;
  }

  static std::string slug(std::string_view words) {
    std::string out;
    for (char c : words) {
      if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        out += c;
      } else if (!out.empty() && out.back() != '-') {
        out += '-';
      }
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out;
  }

  static void escape(std::string& out, std::string_view text) {
    for (char c : text) {
      switch (c) {
        case '<':
          out += "&lt;";
          break;
        case '>':
          out += "&gt;";
          break;
        case '&':
          out += "&amp;";
          break;
        case '"':
          out += "&quot;";
          break;
        default:
          out += c;
      }
    }
  }
};

}  // namespace zpbench
