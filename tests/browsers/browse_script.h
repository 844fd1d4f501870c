// The compiled browse script built with the program, loaded for the tests
// that run the standard browsers; a test's own script source compiled and
// loaded.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "script/script.h"
#include "tests/support/temp_dir.h"
#include "tools/ksc/compiler.h"

namespace browse_test {

inline void LoadBrowseScript(std::unique_ptr<script::CScript>& browse) {
  std::ifstream in(std::string(testing_support::BuiltProgramFolder()) + "/browse.ksb", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty()) << "browse.ksb is built with the program";
  browse = std::make_unique<script::CScript>();
  ASSERT_EQ(browse->LoadBytes("browse", "browse.ksb", bytes.data(), bytes.size()), 1);
}

// `source` compiled as the script `name` and loaded into `into`.
inline void LoadCompiled(script::CScript& into, const char* source, const std::string& name) {
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(source, name, &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  ASSERT_EQ(into.LoadBytes(name, name + ".ksb", bytes.data(), bytes.size()), 1);
}

}  // namespace browse_test
