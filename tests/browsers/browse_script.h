// The compiled browse script built with the program, loaded for the tests
// that run the standard browsers.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "script/script.h"
#include "tests/support/temp_dir.h"

namespace browse_test {

inline void LoadBrowseScript(std::unique_ptr<script::CScript>& browse) {
  std::ifstream in(std::string(testing_support::BuiltProgramFolder()) + "/browse.ksb", std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_FALSE(bytes.empty()) << "browse.ksb is built with the program";
  browse = std::make_unique<script::CScript>();
  ASSERT_EQ(browse->LoadBytes("browse", "browse.ksb", bytes.data(), bytes.size()), 1);
}

}  // namespace browse_test
