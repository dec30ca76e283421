#pragma once
// The body of a libFuzzer harness for the OPML reader: arbitrary bytes
// read as a subscription list, imported into a project, written out and read
// again. Anything but a crash or a hang passes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "project/Opml.h"
#include "project/clsProject.h"

namespace zp::test {

inline int fuzzOpmlImport(const uint8_t* data, size_t size) {
  const OpmlDocument opml = readOpml(std::string_view(reinterpret_cast<const char*>(data), size));
  clsProject project;
  importOpml(project, "", opml.outlines);
  readOpml(writeOpml(outlinesOf(project.objColItems, nullptr), "fuzz"));
  return 0;
}

}  // namespace zp::test
