// The named built-in rows (script/format/builtin_rows.h) against the table:
// each name stands for the row of that script name, every row has one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "script/format/builtin_rows.h"
#include "script/format/builtin_table.h"

namespace {

using script::BuiltinAt;

// Letters and digits of a script name, the first folded to upper case for
// the one row whose name is not an identifier ("(reserved)").
std::string IdentifierOf(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  if (!name.empty() && !std::isalnum(static_cast<unsigned char>(name[0])) && !out.empty()) out[0] = char(std::toupper(out[0]));
  return out;
}

TEST(BuiltinNames, EachNameIsItsRowsScriptName) {
  std::ifstream in(std::string(KORVO_SOURCE_DIR) + "/script/format/builtin_rows.h");
  ASSERT_TRUE(in) << "builtin_rows.h not found";
  const std::regex entry(R"(^\s*(\w+) = (\d+),\s*$)");
  std::map<int, std::string> names;
  std::string line;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_match(line, m, entry)) continue;
    const int row = std::stoi(m[2]);
    ASSERT_TRUE(row >= 0 && row < script::kBuiltinCount) << line;
    EXPECT_TRUE(names.emplace(row, m[1]).second) << "row " << row << " named twice";
    const std::string script = IdentifierOf(BuiltinAt(row).name);
    // A name that repeats in the table carries its row.
    EXPECT_TRUE(m[1] == script || m[1] == script + std::to_string(row)) << m[1] << " is row " << row << " " << BuiltinAt(row).name;
  }
  EXPECT_EQ(names.size(), size_t(script::kBuiltinCount));
}

TEST(BuiltinNames, NamesAreTheRowsCompiledCallsStore) {
  const std::pair<script::Builtin, const char*> cases[] = {
      {script::Builtin::Keys, "Keys"},           {script::Builtin::Reserved, "(reserved)"},
      {script::Builtin::VouGetType, "VouGetType"}, {script::Builtin::GetFaGroupId232, "GetFaGroupId"},
      {script::Builtin::None341, "None"},        {script::Builtin::GetCusfldHist, "GetCusfldHist"},
  };
  for (auto [row, name] : cases) EXPECT_STREQ(BuiltinAt(int(row)).name, name) << int(row);
}

}  // namespace
