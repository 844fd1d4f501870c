// The compiled-file reader and its check: versions, counts, indexes, pool
// offsets and terminators.
#include <gtest/gtest.h>

#include <functional>

#include "script/format/builtin_table.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"
#include "tests/support/temp_dir.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace script;

std::vector<uint8_t> Compiled(const char* src) {
  KsbFile f;
  std::string error;
  EXPECT_TRUE(ksc::Compile(src, "t", &f, &error)) << error;
  return f.Serialize();
}

const char* kSmall = R"(
var integer i;
var string s;
command go { i = i + 1; s = "abc"; Alert(IntToStr(i)); }
)";

TEST(KsbFormat, VersionsAccepted) {
  struct Case {
    int32_t version;
    bool ok;
  } cases[] = {{100000, true}, {100001, true}, {100002, false}, {99001, false}, {101000, false}, {-100001, false}};
  for (const Case& c : cases) {
    std::vector<uint8_t> b = Compiled(kSmall);
    PutWord(b.data(), hdr::kVersion, c.version);
    KsbFile f;
    std::string why;
    EXPECT_EQ(f.Parse(b.data(), b.size(), &why), c.ok ? 1 : 0) << c.version;
    if (!c.ok) {
      EXPECT_NE(why.find("version"), std::string::npos);
    }
  }
}

TEST(KsbFormat, ShortFileAndNegativeCountRefused) {
  std::vector<uint8_t> b = Compiled(kSmall);
  KsbFile f;
  std::string why;
  EXPECT_EQ(f.Parse(b.data(), b.size() - 1, &why), 0);
  EXPECT_NE(why.find("past the end"), std::string::npos) << why;
  EXPECT_EQ(f.Parse(b.data(), 100, &why), 0);
  std::vector<uint8_t> c = b;
  PutWord(c.data(), hdr::kCounts + 4 * kTabExprs, -1);
  EXPECT_EQ(f.Parse(c.data(), c.size(), &why), 0);
  // A count whose byte size would overflow is refused, not wrapped.
  PutWord(c.data(), hdr::kCounts + 4 * kTabBrowsers, 0x7fffffff);
  PutWord(c.data(), hdr::kCounts + 4 * kTabExprs, 0);
  EXPECT_EQ(f.Parse(c.data(), c.size(), &why), 0);
}

// Each case damages one reference of a sound file; the check names the fault.
TEST(KsbFormat, IndexPastItsTableRefused) {
  std::vector<uint8_t> base = Compiled(kSmall);
  KsbFile good;
  std::string why;
  ASSERT_TRUE(good.Parse(base.data(), base.size(), &why));
  ASSERT_TRUE(VerifyKsb(good, &why)) << why;
  struct Case {
    const char* name;
    std::function<void(KsbFile&)> damage;
    const char* expect;
  } cases[] = {
      {"next statement", [](KsbFile& f) { PutWord(f.Rec(kTabStmts, 0), stmt::kNext, 999); }, "statement index 999"},
      {"assigned variable", [](KsbFile& f) { PutWord(f.Rec(kTabStmts, 0), stmt::kA, 77); }, "variable index 77"},
      {"expression", [](KsbFile& f) { PutWord(f.Rec(kTabStmts, 0), stmt::kA + 8, 55); }, "expression index 55"},
      {"handler", [](KsbFile& f) { f.SetH(hdr::kOnLoad, 12345); }, "header: statement index 12345"},
      {"command", [](KsbFile& f) { PutWord(f.Rec(kTabCmds, 0), cmd::kFirst, -7); }, "statement index -7"},
      {"pool offset", [](KsbFile& f) { PutWord(f.Rec(kTabExprs, 1), expr::kLeft, MakeTextOperand(4000)); }, "outside the string pool"},
      {"pool terminator", [](KsbFile& f) { f.tables[kTabPool].back() = 'x'; }, "no terminator"},
      {"built-in row", [](KsbFile& f) {
         for (int i = 0; i < f.Count(kTabStmts); ++i)
           if (GetWord(f.Rec(kTabStmts, i), stmt::kA + 4) == kAsCall)
             PutWord(f.Rec(kTabStmts, i), stmt::kA + 8, MakeCallOperand(500, 0));
       }, "built-in row 500"},
      {"argument list", [](KsbFile& f) {
         for (int i = 0; i < f.Count(kTabStmts); ++i)
           if (GetWord(f.Rec(kTabStmts, i), stmt::kA + 4) == kAsCall)
             PutWord(f.Rec(kTabStmts, i), stmt::kA + 8, MakeCallOperand(240, 9999));
       }, "past the operand list"},
      {"loop in a list", [](KsbFile& f) { PutWord(f.Rec(kTabStmts, 1), stmt::kNext, 0); }, "loops back"},
      {"variable type", [](KsbFile& f) { PutWord(f.Rec(kTabVars, 0), var::kType, 15); }, "unknown type 15"},
  };
  for (const Case& c : cases) {
    KsbFile f = good;
    c.damage(f);
    std::vector<uint8_t> bytes = f.Serialize();
    KsbFile g;
    ASSERT_TRUE(g.Parse(bytes.data(), bytes.size(), &why)) << c.name;
    why.clear();
    EXPECT_EQ(VerifyKsb(g, &why), 0) << c.name;
    EXPECT_NE(why.find(c.expect), std::string::npos) << c.name << ": " << why;
  }
}

TEST(KsbFormat, CallNestedInItsOwnArgumentsRefused) {
  KsbFile f;
  f.SetH(hdr::kOnLoad, -1);
  int v = f.Add(kTabVars);
  PutWord(f.Rec(kTabVars, v), var::kType, kTypeString);
  // Operand word 0 is a call of IntToStr (row 383, one argument) whose
  // argument is word 0 itself.
  int w = f.Add(kTabOperands);
  PutWord(f.Rec(kTabOperands, w), 0, MakeCallOperand(383, 0));
  int e = f.Add(kTabExprs);
  PutWord(f.Rec(kTabExprs, e), expr::kLeft, MakeCallOperand(383, 0));
  PutWord(f.Rec(kTabExprs, e), expr::kRight, -1);
  PutWord(f.Rec(kTabExprs, e), expr::kOp, kOpNone);
  std::string why;
  EXPECT_EQ(VerifyKsb(f, &why), 0);
  EXPECT_NE(why.find("nested in its own arguments"), std::string::npos) << why;
}

// A chain of calls each nested in the next one's argument, as deep as the
// operand list allows, has no loop; the check must refuse it (the engine would
// not evaluate it) without running out of stack.
TEST(KsbFormat, DeeplyNestedCallsRefusedWithoutOverflow) {
  KsbFile f;
  int v = f.Add(kTabVars);
  PutWord(f.Rec(kTabVars, v), var::kType, kTypeInt);
  constexpr int kWords = 0x10000;
  for (int p = 0; p < kWords; ++p) {
    int w = f.Add(kTabOperands);
    PutWord(f.Rec(kTabOperands, w), 0, p + 1 < kWords ? MakeCallOperand(383, p + 1) : MakeVarOperand(v));
  }
  int e = f.Add(kTabExprs);
  PutWord(f.Rec(kTabExprs, e), expr::kLeft, MakeCallOperand(383, 0));
  PutWord(f.Rec(kTabExprs, e), expr::kRight, -1);
  PutWord(f.Rec(kTabExprs, e), expr::kOp, kOpNone);
  std::string why;
  EXPECT_EQ(VerifyKsb(f, &why), 0);
  EXPECT_NE(why.find("nested too deeply"), std::string::npos) << why;
}

// Two "if" statements whose branch is the other one: each list ends, but
// running either never would (the program hung at company open).
TEST(KsbFormat, NestedStatementsThatLoopBackRefused) {
  struct Case {
    const char* name;
    int kind, field;  // statement kind and its statement field (0 = A)
  } cases[] = {{"if then", 1, 1}, {"if else", 1, 2}, {"while body", 5, 1}, {"for body", 4, 4}};
  for (const Case& c : cases) {
    KsbFile f;
    f.SetH(hdr::kOnLoad, 0);
    for (int i = 0; i < 2; ++i) {
      int s = f.Add(kTabStmts);
      for (int j = 0; j < 7; ++j) PutWord(f.Rec(kTabStmts, s), stmt::kA + 4 * j, -1);
      PutWord(f.Rec(kTabStmts, s), stmt::kKind, c.kind);
      PutWord(f.Rec(kTabStmts, s), stmt::kNext, -1);
      PutWord(f.Rec(kTabStmts, s), stmt::kA + 4 * c.field, 1 - i);
    }
    std::string why;
    EXPECT_EQ(VerifyKsb(f, &why), 0) << c.name;
    EXPECT_NE(why.find("contains itself"), std::string::npos) << c.name << ": " << why;
    // The same branch reached from a next link is no loop.
    PutWord(f.Rec(kTabStmts, 1), stmt::kA + 4 * c.field, -1);
    EXPECT_EQ(VerifyKsb(f, &why), 1) << c.name << ": " << why;
  }
}

// Positions checked once at a shallow depth were skipped when a deeper chain
// reached them again, so a chain 71 calls deep passed.
TEST(KsbFormat, CallDepthCountedThroughPositionsAlreadyChecked) {
  for (int depth : {63, 71}) {
    KsbFile f;
    int v = f.Add(kTabVars);
    PutWord(f.Rec(kTabVars, v), var::kType, kTypeInt);
    // Words 0 .. depth-1 are calls each taking the next word; the last is the variable.
    for (int p = 0; p <= depth; ++p) {
      int w = f.Add(kTabOperands);
      PutWord(f.Rec(kTabOperands, w), 0, p < depth ? MakeCallOperand(383, p + 1) : MakeVarOperand(v));
    }
    // The first expression reaches the tail of the chain shallowly, the second the whole chain.
    for (int start : {depth - 10, 0}) {
      int e = f.Add(kTabExprs);
      PutWord(f.Rec(kTabExprs, e), expr::kLeft, MakeCallOperand(383, start));
      PutWord(f.Rec(kTabExprs, e), expr::kRight, -1);
      PutWord(f.Rec(kTabExprs, e), expr::kOp, kOpNone);
    }
    std::string why;
    // The outermost call plus `depth` nested calls.
    EXPECT_EQ(VerifyKsb(f, &why), depth + 1 <= kMaxCallNesting ? 1 : 0) << depth << ": " << why;
    if (depth + 1 > kMaxCallNesting) {
      EXPECT_NE(why.find("nested too deeply"), std::string::npos) << why;
    }
  }
}

}  // namespace

namespace {

TEST(KsbFormat, ModuleHeaderFields) {
  testing_support::TempDir dir;
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("module key 9 title \"Pack\" note \"Extra reports\" words 1 2;", "m", &f, &error)) << error;
  std::vector<uint8_t> b = f.Serialize();
  testing_support::WriteFileBytes(dir / "m.ksb", std::string(b.begin(), b.end()));
  script::ModuleHeader h;
  ASSERT_EQ(script::ReadModuleHeader(dir / "m.ksb", &h), 1);
  EXPECT_EQ(h.key, 9);
  EXPECT_EQ(h.title, "Pack");
  EXPECT_EQ(h.note, "Extra reports");
  EXPECT_EQ(h.wordA, 1);
  EXPECT_EQ(h.wordB, 2);
  testing_support::WriteFileBytes(dir / "short.ksb", "abc");
  EXPECT_EQ(script::ReadModuleHeader(dir / "short.ksb", &h), 0);
  EXPECT_EQ(script::ReadModuleHeader(dir / "none.ksb", &h), 0);
}

}  // namespace
