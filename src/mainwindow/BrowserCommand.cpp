/*
 * Turns a user's browser command and a URL into a program with arguments, then starts it detached.
 */
#include "mainwindow/BrowserCommand.h"

#include <QProcess>

namespace zp {

QStringList browserCommandLine(const QString& command, const QUrl& address) {
  QStringList words = QProcess::splitCommand(command);
  if (words.isEmpty()) return {};
  // Fully encoded, so a space in the address becomes %20 and the argument stays one word.
  const QString link = address.toString(QUrl::FullyEncoded);
  bool placed = false;
  // Starts at 1: the program word itself is never replaced.
  for (qsizetype i = 1; i < words.size(); ++i) {
    if (words[i].contains(QLatin1String("%1"))) {
      words[i].replace(QLatin1String("%1"), link);
      placed = true;
    }
  }
  // "firefox" with no "%1" gives firefox followed by the link as its last argument.
  if (!placed) words.append(link);
  return words;
}

bool runBrowserCommand(const QString& command, const QUrl& address) {
  QStringList words = browserCommandLine(command, address);
  if (words.isEmpty()) return false;
  const QString program = words.takeFirst();
  return QProcess::startDetached(program, words);
}

}  // namespace zp
