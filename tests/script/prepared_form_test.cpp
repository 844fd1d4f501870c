// The interpreter's decoded form of a file, kept right while a built-in
// reloads the running script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/builtins.h"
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

}  // namespace
