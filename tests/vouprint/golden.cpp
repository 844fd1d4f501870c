// Golden files of the printing tests.
#include <cstdlib>

#include "tests/support/temp_dir.h"
#include "tests/vouprint/print_fixture.h"

std::string Golden(const std::string& name, const std::string& actual) {
  const std::string path = std::string(KORVO_SOURCE_DIR) + "/tests/vouprint/golden/" + name;
  // With the variable set, the file is rewritten before it is read, so the caller gets its own
  // output back.
  if (std::getenv("KORVO_UPDATE_GOLDEN")) testing_support::WriteFileBytes(path, actual);
  return testing_support::ReadFileBytes(path);
}
