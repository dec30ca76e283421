// Finding the feeds that a web page announces.
#include <gtest/gtest.h>

#include "feed/FeedDiscovery.h"

namespace zp {
namespace {

std::string found(std::string_view html, std::string_view page = "https://site.example/blog/") {
  std::string out;
  for (const DiscoveredFeed& f : discoverFeeds(html, page))
    out += f.address + (f.title.empty() ? "" : " \"" + f.title + "\"") + "\n";
  return out;
}

TEST(FeedDiscovery, AnnouncedFeedsOfAPage) {
  const struct {
    const char* name;
    const char* html;
    const char* expected;
  } cases[] = {
      {"RSS and Atom, relative and absolute, titles kept",
       "<html><head><link rel='alternate' type='application/rss+xml' href='feed.xml' "
       "title='Posts'><LINK REL='Alternate' TYPE='application/atom+xml; charset=utf-8' "
       "href='https://cdn.example/atom'></head></html>",
       "https://site.example/blog/feed.xml \"Posts\"\nhttps://cdn.example/atom\n"},
      {"base href counts, the first only",
       "<head><base href='/root/'><base href='/other/'>"
       "<link rel='alternate' type='application/rss+xml' href='rss'></head>",
       "https://site.example/root/rss\n"},
      {"rel among other tokens; repeats once",
       "<link rel='home alternate' type='application/rss+xml' href='/f'>"
       "<link rel='alternate' type='application/rss+xml' href='https://site.example/f'>",
       "https://site.example/f\n"},
      {"other kinds of link are no feeds",
       "<link rel='stylesheet' type='text/css' href='a.css'>"
       "<link rel='alternate' type='text/html' href='/es/'>"
       "<link rel='alternate' hreflang='de' href='/de/'>"
       "<link rel='feed' type='application/rss+xml' href='/x'>",
       ""},
      {"only http and https",
       "<link rel='alternate' type='application/rss+xml' href='javascript:alert(1)'>"
       "<link rel='alternate' type='application/rss+xml' href='file:///etc/passwd'>",
       ""},
      {"not HTML at all", "just some text", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(found(c.html), c.expected) << c.name;
}

}  // namespace
}  // namespace zp
