#pragma once
// The help page: the README's section on reading, as the reading pane shows
// it. The README is built into the program, so help and README never differ.
#include <QByteArray>
#include <QString>

namespace zp {

// The section of a Markdown text that starts with the heading "## title", up
// to the next heading of that level or above; "" when there is none.
QString markdownSection(const QString& markdown, const QString& title);

// The README's "Reading" section as an HTML page (UTF-8).
QByteArray readingHelpPage();

}  // namespace zp
