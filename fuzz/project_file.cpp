// Reading a project file (Data/Velmora.xml) from any bytes, then writing it
// out again, with a program folder and a password key of the harness's own.
#include "FuzzSupport.h"
#include "base/DataLocations.h"
#include "project/PasswordVault.h"
#include "project/clsProject.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zp::setProgramFolder(zp::fuzz::scratchFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static zp::PasswordVault vault(zp::fuzz::scratchFolder() + "/password.key");
  zp::clsProject project;
  // A file that does not load may still fill part of the tree: it is written too.
  static_cast<void>(project.Load(zp::fuzz::inputAsFile(zp::fuzz::asText(data, size)), vault));
  std::string saved = project.toFileText(vault);
  (void)saved;
  return 0;
}
