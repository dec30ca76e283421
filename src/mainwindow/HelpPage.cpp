/*
 * Takes the "Reading" section of the README compiled in as a Qt resource and turns its Markdown
 * into HTML with QTextDocument. If the resource cannot be opened, the section is empty and the
 * result is a page with no text.
 */
#include "mainwindow/HelpPage.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

void zpInitHelpResources() { Q_INIT_RESOURCE(help); }

namespace zp {

QString markdownSection(const QString& markdown, const QString& title) {
  const QStringList lines = markdown.split('\n');
  // Only levels one and two end the section; "### " fails because its third character is not a
  // space.
  static const QRegularExpression higher("^#{1,2} ");
  QStringList section;
  bool inside = false;
  for (const QString& line : lines) {
    if (!inside) {
      // The heading line itself is kept as the section's first line.
      inside = line.trimmed() == "## " + title;
    } else if (higher.match(line).hasMatch()) {
      break;
    }
    if (inside) section << line;
  }
  return section.join('\n');
}

QByteArray readingHelpPage() {
  zpInitHelpResources();
  QFile readme(":/help/README.md");
  QString section;
  if (readme.open(QIODevice::ReadOnly))
    section = markdownSection(QString::fromUtf8(readme.readAll()), "Reading");
  QTextDocument document;
  document.setMarkdown(section);
  return document.toHtml().toUtf8();
}

}  // namespace zp
