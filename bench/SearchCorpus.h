#pragma once
// News for the search bench, with words as a reader's channels have them:
// a vocabulary of 40,000 words (some with accents) drawn by Zipf's law, so
// that a few words are in most news and most words in few. Titles of 4 to
// 12 words, descriptions of 20 to 180 words in HTML paragraphs, one news in
// eight with a full article of 150 to 500 words more; authors, categories,
// dates over three years; most news read, some starred, a few deleted. The
// same seed gives the same news on every machine.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "BenchRandom.h"
#include "feed/clsRSS.h"

namespace zpbench {

class SearchCorpus {
 public:
  static constexpr int kVocabulary = 40'000;

  SearchCorpus() {
    static const char* const kSyllables[] = {"ka",  "lo", "mi", "ne",  "ru",  "sa",  "te",  "vi",
                                             "po",  "de", "ba", "gu",  "ri",  "zo",  "fe",  "an",
                                             "el",  "or", "us", "in",  "tra", "mon", "sel", "dor",
                                             "bré", "lü", "ña", "qui", "sto", "wen"};
    Random r(7);
    std::unordered_set<std::string> taken;
    while (words_.size() < kVocabulary) {
      std::string word;
      const int syllables = 1 + r.below(4);
      for (int s = 0; s < syllables; ++s) word += kSyllables[r.below(30)];
      if (taken.insert(word).second) words_.push_back(word);
    }
    double sum = 0;
    for (int rank = 1; rank <= kVocabulary; ++rank) cumulative_.push_back(sum += 1.0 / rank);
  }

  // The word of a frequency rank (0: the commonest).
  const std::string& word(int rank) const { return words_[static_cast<size_t>(rank)]; }

  // Channel c's news n (of perChannel), into channel.
  void fillChannel(zp::clsRSSChannel& channel, int c, int perChannel) const {
    Random r(static_cast<uint64_t>(c) * 7919 + 11);
    channel.strTitle = "Channel " + std::to_string(c) + " " + words(r, 2);
    channel.strURL = "https://c" + std::to_string(c) + ".example.org/";
    for (int n = 0; n < perChannel; ++n) {
      zp::clsRSSItem& it = channel.objColItems.Add();
      it.strTitle = words(r, 4 + r.below(9));
      it.strTitle[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(it.strTitle[0])));
      it.strLink = channel.strURL + "news/" + std::to_string(n) + ".html";
      it.strGuid = "tag:c" + std::to_string(c) + ".example.org," + std::to_string(n);
      it.strAuthor = word(100 + r.below(300)) + " " + word(r.below(2000));
      it.strCategory = word(r.below(50));
      // Three years back from March 2024, older news first as a cache file keeps them.
      const std::int64_t date =
          1710407565 - (perChannel - n) * (94'000'000LL / perChannel) - r.below(3600);
      it.strPubDate = std::to_string(date);  // a Unix time reads as a date
      it.firstSeen = date + 600;
      it.strDescription = paragraphs(r, 20 + r.below(161));
      if (r.below(8) == 0) it.strContent = paragraphs(r, 150 + r.below(351));
      const int slot = r.below(100);
      it.intStatus = slot < 2 ? zp::Deleted : slot < 72 ? zp::Read : zp::New;
      it.starred = r.below(20) == 0;
    }
  }

 private:
  int zipfRank(Random& r) const {
    const double target = r.unit() * cumulative_.back();
    return static_cast<int>(std::lower_bound(cumulative_.begin(), cumulative_.end(), target) -
                            cumulative_.begin());
  }

  std::string words(Random& r, int count) const {
    std::string out;
    for (int i = 0; i < count; ++i) out.append(i ? " " : "").append(word(zipfRank(r)));
    return out;
  }

  // HTML paragraphs of count words in sentences, with now and then a link
  // and an entity.
  std::string paragraphs(Random& r, int count) const {
    std::string out = "<p>";
    for (int i = 0; i < count;) {
      const int sentence = std::min(count - i, 6 + r.below(14));
      std::string text = words(r, sentence);
      text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
      out += text + (r.below(9) == 0 ? " &amp; more. " : ". ");
      i += sentence;
      if (r.below(5) == 0 && i < count) out += "</p><p>";
      if (r.below(12) == 0)
        out += "<a href=\"https://example.org/" + word(r.below(500)) + "\">" + word(zipfRank(r)) +
               "</a> ";
    }
    return out + "</p>";
  }

  std::vector<std::string> words_;
  std::vector<double> cumulative_;
};

}  // namespace zpbench
