#pragma once
// File operations of the load cycle and of every writer of the program.
#include <string>
#include <string_view>

namespace zp {

// True when the file's length can be read (it exists and is a regular file);
// false on any error.
bool fileExists(const std::string& path);
// Deletes the file; every error is ignored.
void deleteFile(const std::string& path);
// Replaces the file at path with bytes as a whole: writes a temporary file in
// the same folder, flushes it to disk, then renames it over the old one. On
// any failure the old file is left byte-identical, the temporary file is
// removed, and the result is false. A new file gets mode 0644 less the umask.
bool writeFileAtomically(const std::string& path, std::string_view bytes);
// writeFileAtomically in two steps, for a large file written on a worker and
// put in place later, or not at all: the temporary file ("<path>.XXXXXX",
// flushed to disk) and its name, empty on failure ...
std::string stageFile(const std::string& path, std::string_view bytes);
// ... and the rename over path; false, with the temporary file removed, on
// failure. A staged file that is not wanted any more is deleted.
bool commitStagedFile(const std::string& staged, const std::string& path);
// Reads the whole file into out; false when it cannot be read.
bool readFile(const std::string& path, std::string& out);
// The whole file, or an empty text when it cannot be read.
std::string readWholeFile(const std::string& path);

}  // namespace zp
