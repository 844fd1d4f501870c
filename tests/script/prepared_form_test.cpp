// The interpreter's decoded form of a file: kept right while a built-in
// reloads the running script, and built at load in bounded work whatever the
// file's unchecked operand words hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/codec.h"
#include "script/builtins.h"
#include "script/format/builtin_table.h"
#include "script/format/stmt_kinds.h"
#include "tests/script/script_fixture.h"
#include "tests/support/scripted_host.h"

namespace {

using namespace script;
using script_test::ScriptFixture;
using testing_support::ScriptedHost;

// Answers the balances' rows: the first call it is asked reloads the running
// script from `next`; every call gives 1 and is counted.
class ReloadingProvider : public BuiltinProvider {
 public:
  std::vector<uint8_t> next;
  int calls = 0;
  bool Run(CScript& s, int, CallArgs&, CallResult& r) override {
    if (calls++ == 0) {
      EXPECT_EQ(s.LoadBytes("next", "next.ksb", next.data(), next.size()), 1);
    }
    r.amount = 1;
    return true;
  }
};

// The second call of the expression was decoded with the first file; after
// the first call reloaded the script from a file without calls, it must not
// be looked up in the new file's (empty) table of decoded calls.
TEST(ScriptPrepared, ReloadInsideAnExpressionDoesNotReadPastTheNewCalls) {
  ScriptFixture fx;
  ScriptedHost host;
  ReloadingProvider provider;
  provider.next = fx.CompileBytes("var amount a;");
  SetBuiltinProvider(BuiltinFamily::kBalances, &provider);
  struct Unset {
    ~Unset() { SetBuiltinProvider(BuiltinFamily::kBalances, nullptr); }
  } unset;
  auto s = fx.Load("var amount a; command go { a = GetAccOpBal(-1) + GetAccOpBal(-2); }");
  s->RunCommand("go");
  EXPECT_EQ(provider.calls, 2);  // the second call still runs, decoded from the words it had
  EXPECT_TRUE(s->IsLoaded());
  EXPECT_EQ(s->VarAmount(s->FindVar("a")), 2.0);
}

int FirstRowWithArgs(int argc) {
  for (int row = 0; row < kBuiltinCount; ++row)
    if (BuiltinAt(row).argc == argc) return row;
  return -1;
}

// The operand table also holds words no statement reaches, which the load's
// check does not read. Two call words there share their first argument's
// place and the second names itself three times: decoding it must not redo
// the same word at every nesting level (3 to the 64th power of steps).
TEST(ScriptPrepared, UnreachedCallWordsSharingAPlaceLoadInBoundedWork) {
  ScriptFixture fx;
  ScriptedHost host;
  const std::vector<uint8_t> compiled = fx.CompileBytes("var integer n; command go { n = 1; }");
  KsbFile f;
  std::string why;
  ASSERT_EQ(f.Parse(compiled.data(), compiled.size(), &why), 1) << why;
  const int none = FirstRowWithArgs(0), three = FirstRowWithArgs(3);
  ASSERT_GE(none, 0);
  ASSERT_GE(three, 0);
  const int base = f.Count(kTabOperands);
  const int32_t words[] = {MakeCallOperand(none, base + 1), MakeCallOperand(three, base + 1),
                           MakeCallOperand(three, base + 1), MakeCallOperand(three, base + 1)};
  for (int32_t w : words) plat::PutI32(f.Rec(kTabOperands, f.Add(kTabOperands)), 0, w);
  const std::vector<uint8_t> bytes = f.Serialize();
  CScript s;
  ASSERT_EQ(s.LoadBytes("damaged", "damaged.ksb", bytes.data(), bytes.size()), 1);
  s.RunCommand("go");
  EXPECT_EQ(s.VarWord(s.FindVar("n")), 1);
}

}  // namespace
