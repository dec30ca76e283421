#pragma once
// Bringing the search index in step with the channels' cache files: at
// start-up, and to fill an index made anew (missing or damaged). Only the
// channels whose cache file changed since the index read it (its stamp) are
// read again; channels no longer there lose their rows. Long: for a worker
// thread (the window) or the command line, never the window's thread.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "search/SearchIndex.h"

namespace zp {

struct IndexSyncOutcome {
  int read = 0;           // cache files read (again)
  int removed = 0;        // channels whose rows went
  bool complete = false;  // every channel done (the index says so from now on)
};

// channels: every channel of the project, in any order (those sharing a cache
// file once or more). stop, when set, ends the work between two channels;
// what was done stays.
IndexSyncOutcome syncIndex(SearchIndex& index, const std::vector<IndexedChannel>& channels,
                           const std::atomic<bool>* stop = nullptr);

struct IndexReady {
  // None when no index can be kept there (a folder that cannot be written).
  std::shared_ptr<SearchIndex> index;
  IndexSyncOutcome outcome;
};

// The start-up work of the index, for a worker (the window) or the command
// line: opens the index at path for writing (made anew when missing or
// damaged; see SearchIndex::open) and syncs it with the channels; one found
// damaged on the way is made anew once more. A search that fails later with
// SearchIndex::damaged() calls for SearchIndex::discard and this again.
IndexReady prepareIndex(const std::string& path, const std::vector<IndexedChannel>& channels,
                        const std::atomic<bool>* stop = nullptr);

}  // namespace zp
