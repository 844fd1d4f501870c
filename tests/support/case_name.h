// Readable, stable names for the cases of parameterised tests, so that each
// case can be chosen by name (`ctest -R`, --gtest_filter) in every build.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// "deny-write while another reads" -> "DenyWriteWhileAnotherReads".
inline std::string CaseName(std::string_view text) {
  std::string name;
  bool upper = true;
  for (unsigned char c : text) {
    if (std::isalnum(c)) {
      name += upper ? char(std::toupper(c)) : char(c);
      upper = false;
    } else {
      upper = true;
    }
  }
  return name.empty() ? "Unnamed" : name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P from a case's text member:
// NameBy(&Case::name).
template <class Case, class Text>
auto NameBy(Text Case::*member) {
  return [member](const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param.*member); };
}

}  // namespace testing_support
