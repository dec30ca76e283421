# Precompiled headers for the Qt targets: Qt's headers are most of what each
# of their files compiles. Only headers from outside the project go in, so a
# layer's include roots alone still decide which of our headers it sees, and
# each list is PRIVATE: no layer hands it on to the layers that link it.
# The core layers (standard C++ and C libraries only) compile fast without.

set(ZP_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstdint> <functional> <memory> <optional> <set>
  <string> <string_view> <unordered_map> <utility> <vector>)

# What the controls use: widgets that paint themselves.
set(ZP_PCH_WIDGETS
  <QApplication> <QColor> <QIcon> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPixmap>
  <QString> <QTimer> <QWidget>)

# What the window adds: its tree, menus and bars, the web view, and the work
# it hands to other threads.
set(ZP_PCH_WINDOW
  <QAction> <QFutureWatcher> <QLabel> <QLineEdit> <QMenu> <QMessageBox> <QToolBar>
  <QToolButton> <QTreeWidget> <QUrl> <QWebEngineView> <QtConcurrent>)

# zp_precompile(target lists...): the headers of the named lists, precompiled
# for target's own files.
function(zp_precompile target)
  set(headers)
  foreach(list ${ARGN})
    list(APPEND headers ${${list}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()
