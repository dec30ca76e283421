#pragma once
// The user's own browser command ("firefox --new-window %1"): split as a
// shell would split words, the address put where "%1" stands, or appended.
// The address is one argument whatever it holds: no shell sees it.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace zp {

// The program and its arguments; empty when the command names no program.
QStringList browserCommandLine(const QString& command, const QUrl& address);

// Starts the command detached; false when it could not be started.
bool runBrowserCommand(const QString& command, const QUrl& address);

}  // namespace zp
