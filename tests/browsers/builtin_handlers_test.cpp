// Every built-in row runs exactly one handler in the program: the engine's
// own tables, the engine's answer for the rows without behaviour, or the
// table of the row's family in the provider the program installs for it. A
// row that lost its handler, one registered twice, or one registered with a
// family the engine never hands it to is named.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "browsers/br_builtins.h"
#include "script/builtins.h"
#include "script/format/builtin_table.h"

namespace {

using script::BuiltinAt;
using script::BuiltinFamily;

bool AnsweredByTheEngine(BuiltinFamily f) {
  return f == BuiltinFamily::kReserved || f == BuiltinFamily::kPlaceholder || f == BuiltinFamily::kNoBehaviour;
}

std::string FamilyName(BuiltinFamily f) {
  static const char* const kNames[script::kBuiltinFamilyCount] = {
      "reserved", "placeholder", "no behaviour", "voucher value", "voucher store", "masters", "balances",
      "matrix",   "browser",     "report",       "Excel",         "custom",        "system",  "values"};
  return std::string("the ") + kNames[int(f)] + " family";
}

std::string Places(const std::vector<std::string>& places) {
  std::string out;
  for (const std::string& p : places) out += (out.empty() ? "" : ", ") + p;
  return out.empty() ? "nowhere" : out;
}

TEST(BuiltinHandlers, EveryRowHasExactlyOneHandler) {
  std::map<int, std::vector<std::string>> handlers;  // row -> where it is run
  for (int row : script::EngineRows()) handlers[row].push_back("the engine's tables");
  for (const browsers::FamilyProvider& p : browsers::BuiltinProviders()) {
    for (int row : p.provider.Rows()) {
      ASSERT_TRUE(row >= 0 && row < script::kBuiltinCount) << FamilyName(p.family) << " lists row " << row;
      // The engine hands a row only to its own family's provider.
      EXPECT_EQ(BuiltinAt(row).family, p.family) << "row " << row << " " << BuiltinAt(row).name
                                                 << " is registered with " << FamilyName(p.family);
      handlers[row].push_back(FamilyName(p.family));
    }
  }
  for (int row = 0; row < script::kBuiltinCount; ++row) {
    std::vector<std::string>& where = handlers[row];
    if (AnsweredByTheEngine(BuiltinAt(row).family)) where.push_back("the engine's answer for rows without behaviour");
    EXPECT_EQ(where.size(), 1u) << "row " << row << " " << BuiltinAt(row).name << " is run by " << Places(where);
  }
}

TEST(BuiltinHandlers, EveryFamilyOfProvidersIsInstalledOnce) {
  std::multiset<BuiltinFamily> installed;
  for (const browsers::FamilyProvider& p : browsers::BuiltinProviders()) installed.insert(p.family);
  for (int row = 0; row < script::kBuiltinCount; ++row) {
    const BuiltinFamily f = BuiltinAt(row).family;
    if (AnsweredByTheEngine(f) || f == BuiltinFamily::kValues) {
      EXPECT_EQ(installed.count(f), 0u) << FamilyName(f) << " is the engine's";
    } else {
      EXPECT_EQ(installed.count(f), 1u) << FamilyName(f) << " of row " << row << " " << BuiltinAt(row).name;
    }
  }
}

}  // namespace
