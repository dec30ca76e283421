#pragma once
// The pool the window's background work runs on (reading cache files,
// writing pages, searching, ...). Not Qt's global pool: Qt 6.4 paints large
// areas on the global pool's threads and the window's thread waits for them,
// so a read of a large folder running there would hold up the painting.
class QThreadPool;

namespace zp {

QThreadPool* workerPool();

}  // namespace zp
