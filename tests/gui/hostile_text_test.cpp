// Texts from feeds and servers that look like markup, are very long or carry
// right-to-left marks show as the plain text they are, in every place of the
// window outside the reading pane: tree, news list, header, pop-up, status
// line, tool tips of the tree and the tray icon. Qt renders a string as rich
// text wherever it "looks like HTML", so each place is read as shown.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTextDocument>
#include <QTreeWidget>

#include "controls/header/InfoHeader.h"
#include "controls/newslist/ListMultiple.h"
#include "controls/popup/frmAlert.h"
#include "controls/tray/clsSysTray.h"
#include "gui/support/WindowFixture.h"
#include "mainwindow/ProjectTree.h"
#include "project/FailureText.h"
#include "project/clsItem.h"
#include "support/FeedServer.h"

namespace zp {
namespace {

using test::WindowFixture;

const struct {
  const char* name;
  std::string text;
} kHostile[] = {
    {"bold", "<b>Bold</b> news"},
    {"picture", "<img src=\"http://127.0.0.1:9/x.png\"> with a picture"},
    {"link", "<a href=\"http://evil.example/\">Click</a> here"},
    {"references", "&lt;b&gt; &amp; &#65; &nbsp;"},
    {"right-to-left", "\u202Egnp.exe\u202C \u200F\u05E9\u05DC\u05D5\u05DD\u200F <i>x</i>"},
    {"long", std::string(5000, 'W') + " <u>end</u>"},
};

// What a tool tip shows: rich text read as a reader sees it, else the text.
QString shownToolTip(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument document;
  document.setHtml(tip);
  return document.toPlainText();
}

std::string cdata(const std::string& text) { return "<![CDATA[" + text + "]]>"; }

// Text for the project file, which is ISO-8859-1: markup escaped, every
// character beyond ASCII as a character reference.
std::string projectText(const std::string& text) {
  std::string out;
  for (char32_t c : QString::fromStdString(text).toUcs4()) {
    if (c == '<' || c == '>' || c == '&' || c > 0x7E)
      out += "&#" + std::to_string(static_cast<unsigned>(c)) + ";";
    else
      out += static_cast<char>(c);
  }
  return out;
}

class HostileText : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string project;
    for (size_t i = 0; i < std::size(kHostile); ++i) {
      project += "<rss><title>" + projectText(kHostile[i].text) + "</title><url>" +
                 server.url(path(i)) + "</url></rss>";
      server.serve(path(i), feed(i, 1));
    }
    f.writeProject(project + "<rss><title>Gone</title><url>" + server.url("/gone") +
                   "</url></rss>");
    test::Reply gone;
    gone.status = 404;
    server.serve("/gone", gone);
    w = &f.start();
    frmAlert::closeInstance();
  }
  void TearDown() override { frmAlert::closeInstance(); }

  static std::string path(size_t i) { return "/c" + std::to_string(i); }
  // The channel's feed: its title for each news title, with a description
  // that is a paragraph of it.
  static std::string feed(size_t i, int news) {
    std::string out = "<rss version='2.0'><channel><title>" + cdata(kHostile[i].text) + "</title>";
    for (int n = 1; n <= news; ++n)
      out += "<item><title>" + cdata(kHostile[i].text) + "</title><link>http://n/" +
             std::to_string(i) + "/" + std::to_string(n) + "</link></item>";
    return out + "</channel></rss>";
  }
  QTreeWidgetItem* node(size_t i) const {
    return w->tree()->nodeByKey(w->project()->objColItems.Item(static_cast<int>(i) + 1)->strKey);
  }

  test::FeedServer server;
  WindowFixture f;
  frmMain* w = nullptr;
};

TEST_F(HostileText, EveryPlaceShowsThePlainText) {
  for (size_t i = 0; i < std::size(kHostile); ++i) {
    SCOPED_TRACE(kHostile[i].name);
    const QString raw = QString::fromStdString(kHostile[i].text);
    QTreeWidgetItem* channel = node(i);
    ASSERT_NE(channel, nullptr);
    // Item views draw their texts as they are.
    EXPECT_EQ(channel->text(0), raw + " (1)");
    // No failure: the tooltip says only when it was refreshed.
    EXPECT_TRUE(channel->toolTip(0).startsWith("<p style='white-space:pre'>Actualizado: "));

    // Shown as a click shows it (another item first: the first channel is
    // shown at start-up).
    QTreeWidgetItem* gone = node(std::size(kHostile));
    w->showItem(ProjectTree::keyOf(gone), gone->text(0));
    w->showItem(ProjectTree::keyOf(channel), channel->text(0));
    EXPECT_EQ(w->header()->Caption(), raw + " (1)");
    ASSERT_EQ(w->newsList()->Count(), 0);  // the index of the last row
    EXPECT_EQ(QString::fromStdString(w->newsList()->Item(0)->Caption()), raw);

    w->setStatusText(raw);
    EXPECT_EQ(w->statusLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(w->statusLabel()->text(), "  " + raw);

    // The refresh that brings news names the channel in the pop-up, which
    // paints its texts as they are.
    server.serve(path(i), feed(i, 2));
    f.now += std::chrono::minutes(30);  // every channel is due; this one brings news
    w->refreshNextChannel();
    ASSERT_TRUE(f.waitFor([&] { return f.idle(); }));
    ASSERT_NE(frmAlert::existingInstance(), nullptr);
    EXPECT_TRUE(frmAlert::existingInstance()->shownMessage().contains("'" + raw + "'"))
        << frmAlert::existingInstance()->shownMessage().left(200).toStdString();
    frmAlert::closeInstance();

    clsSysTray& tray = *w->sysTray();
    tray.setToolTip(raw);
    EXPECT_EQ(shownToolTip(tray.shownToolTip()), raw.left(clsSysTray::kMaxTipLength));
  }
  // A reason in the tree's tool tip: rich text that reads as the reason.
  QTreeWidgetItem* gone = node(std::size(kHostile));
  EXPECT_TRUE(
      shownToolTip(gone->toolTip(0))
          .startsWith(QString::fromStdString(describeFailure(Status(Failure::httpStatus, 404))) +
                      "\n"));
}

}  // namespace
}  // namespace zp
