#pragma once
// File operations of the load cycle and of every writer of the program, on
// the installed file system (base/FileSystem.h). A failure says why: a write
// gives Failure::writeFailed, a read Failure::missingFile, each with the
// system's error number as its detail (ENOSPC, EROFS, EACCES, EIO, ...) and
// the file's path as its text.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Status.h"

namespace zp {

// True when the file's length can be read (it exists and is a regular file);
// false on any error.
bool fileExists(const std::string& path);
// Deletes the file; every error is ignored: the program deletes only what it
// can do without (a damaged cache file, a page, a removed channel's files).
void deleteFile(const std::string& path);
// Replaces the file at path with bytes as a whole: writes a temporary file in
// the same folder, flushes it to disk, then renames it over the old one. On
// any failure the old file is left byte-identical and the temporary file is
// removed. A new file gets mode 0644 less the umask.
Status writeFileAtomically(const std::string& path, std::string_view bytes);
// writeFileAtomically in two steps, for a large file written on a worker and
// put in place later, or not at all: the temporary file ("<path>.XXXXXX",
// flushed to disk) and its name, empty on failure (a page whose staging
// failed is written again where it is shown, which reports a failure) ...
std::string stageFile(const std::string& path, std::string_view bytes);
// ... and the rename over path; on failure the temporary file is removed.
// A staged file that is not wanted any more is deleted.
Status commitStagedFile(const std::string& staged, const std::string& path);
// Reads the whole file into out, which is empty on failure.
Status readFile(const std::string& path, std::string& out);
// The whole file, or an empty text when it cannot be read.
std::string readWholeFile(const std::string& path);
// The same for a small file of the program's own: empty as well when the file
// is larger than limit bytes (one grown by hand or by a fault must not hold up
// a start).
std::string readSmallFile(const std::string& path, std::uintmax_t limit);

}  // namespace zp
