// The script compiler and the compiled-file listing: every source compiles to
// the same bytes each time, and listing then assembling a file rebuilds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "script/format/builtin_table.h"
#include "script/format/ksb_file.h"
#include "script/format/stmt_kinds.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace script;

std::string ReadSource(const std::string& rel) {
  std::ifstream in(std::string(KORVO_SOURCE_DIR) + "/" + rel, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

KsbFile CompileOk(const std::string& src) {
  KsbFile f;
  std::string error;
  EXPECT_TRUE(ksc::Compile(src, "test", &f, &error)) << error;
  return f;
}

TEST(ScriptCompiler, SameSourceGivesSameBytes) {
  std::string src = ReadSource("tests/script/compile/everything/everything.kvs");
  ASSERT_FALSE(src.empty());
  KsbFile a = CompileOk(src), b = CompileOk(src);
  EXPECT_EQ(a.Serialize(), b.Serialize());
}

TEST(ScriptCompiler, ListingAssemblesBackToTheSameBytes) {
  KsbFile f = CompileOk(ReadSource("tests/script/compile/everything/everything.kvs"));
  std::string listing = Disassemble(f);
  KsbFile back;
  std::string why;
  ASSERT_TRUE(Assemble(listing, &back, &why)) << why;
  EXPECT_EQ(f.Serialize(), back.Serialize());
  EXPECT_EQ(listing, Disassemble(back));
}

// Eight-byte constants are listed in hex; negative ones (every negative amount)
// must assemble back to themselves, not saturate.
TEST(ScriptCompiler, NegativeConstantListingAssemblesBackUnchanged) {
  KsbFile f = CompileOk(ReadSource("tests/script/compile/everything/everything.kvs"));
  ASSERT_GT(f.Count(kTabVars), 0);
  const int64_t cases[] = {-1231, -1, INT64_MIN, INT64_MAX, int64_t(0x8000000000000001ULL), 0x7fffffff80000000LL};
  for (int64_t v : cases) {
    uint8_t* rec = f.Rec(kTabVars, 0);
    PutWord(rec, var::kValue, int32_t(uint32_t(uint64_t(v))));
    PutWord(rec, var::kValue + 4, int32_t(uint32_t(uint64_t(v) >> 32)));
    KsbFile back;
    std::string why;
    ASSERT_TRUE(Assemble(Disassemble(f), &back, &why)) << why;
    EXPECT_EQ(f.Serialize(), back.Serialize()) << v;
  }
}

TEST(ScriptCompiler, EverythingReachesEveryTableAndStatementKind) {
  KsbFile f = CompileOk(ReadSource("tests/script/compile/everything/everything.kvs"));
  for (int t = 0; t < kTableCount; ++t)
    if (t != kTabReserved) {
      EXPECT_GT(f.Count(t), 0) << "table " << t;
    }
  std::vector<bool> seen(kStmtKindCount, false);
  for (int i = 0; i < f.Count(kTabStmts); ++i) {
    int k = GetWord(f.Rec(kTabStmts, i), stmt::kKind);
    if (k >= 0 && k < kStmtKindCount) seen[size_t(k)] = true;
  }
  for (int k = 0; k < kStmtKindCount; ++k) EXPECT_TRUE(seen[size_t(k)]) << "kind " << k;
  EXPECT_EQ(f.H(hdr::kVersion), kVersionA);
  EXPECT_EQ(f.H(hdr::kModuleKey), 7);
  EXPECT_EQ(GetText(f.header.data(), hdr::kTitle, hdr::kTitleSize), "Everything");
}

TEST(ScriptCompiler, ReadBackAfterSerializeParsesAndVerifies) {
  KsbFile f = CompileOk(ReadSource("tests/script/compile/everything/everything.kvs"));
  std::vector<uint8_t> bytes = f.Serialize();
  KsbFile g;
  std::string why;
  ASSERT_TRUE(g.Parse(bytes.data(), bytes.size(), &why)) << why;
  EXPECT_TRUE(VerifyKsb(g, &why)) << why;
  EXPECT_EQ(g.Serialize(), bytes);
}

TEST(ScriptCompiler, ListingFieldsCoverEveryByte) { EXPECT_EQ(FieldCoverageOk(), 1); }

// Each source under tests/script/errors starts with "// error: LINE: TEXT"; it
// must fail at that line with a message holding TEXT.
TEST(ScriptCompiler, RefusesWithTheSourceLine) {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(std::string(KORVO_SOURCE_DIR) + "/tests/script/errors"))
    if (e.path().extension() == ".kvs") files.push_back(e.path().stem().string());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 12u);
  for (const std::string& name : files) {
    std::string src = ReadSource("tests/script/errors/" + name + ".kvs");
    ASSERT_FALSE(src.empty()) << name;
    size_t p = src.find("// error: ");
    ASSERT_NE(p, std::string::npos) << name;
    size_t e = src.find('\n', p);
    std::string expect = src.substr(p + 10, e - p - 10);
    std::string line = expect.substr(0, expect.find(':'));
    std::string text = expect.substr(expect.find(':') + 2);
    KsbFile f;
    std::string error;
    EXPECT_FALSE(ksc::Compile(src, name, &f, &error)) << name;
    EXPECT_NE(error.find(name + ":" + line + ":"), std::string::npos) << name << ": " << error;
    EXPECT_NE(error.find(text), std::string::npos) << name << ": " << error;
  }
}

// Statements are read whole before their records are made; a fault in an
// expression must still be the one reported when a later part of the source
// has another.
TEST(ScriptCompiler, TheFirstFaultInTheSourceIsReported) {
  const std::string decls = "var amount a; var integer i; var date d1, d2; var stmttable t;\n";
  struct Case {
    const char* body;
    const char* expect;
  } cases[] = {
      {"  a = i\n}\n", "test:3: a amount is needed here, not a integer"},
      {"  if (d1 == d2) ( }\n}\n", "test:3: a date cannot be compared"},
      {"  while (a + \"x\" > 1) { a = ; }\n}\n", "test:3: a amount is needed here, not a string"},
      {"  for i = 1 to a { i = ; }\n}\n", "test:3: a integer is needed here, not a amount"},
      {"  row(a, d1 + 1, ) flags(1;\n}\n", "test:3: no arithmetic on a date"},
      {"  balancesheet t, a\n  i = ;\n}\n", "test:3: a condition is needed here, not a amount"},
      {"  a = i;\n  i = ;\n}\n", "test:3: a amount is needed here, not a integer"},
  };
  for (const Case& c : cases) {
    KsbFile f;
    std::string error;
    EXPECT_FALSE(ksc::Compile(decls + "command c {\n" + c.body, "test", &f, &error)) << c.body;
    EXPECT_EQ(error.rfind(c.expect, 0), 0u) << c.body << " gave " << error;
  }
}

// A variable named like a word of the statement syntax could never be
// assigned or read: every such word is refused in a declaration.
TEST(ScriptCompiler, StatementWordsCannotNameVariables) {
  const char* const words[] = {
      "if", "else", "while", "for", "create", "release", "exclusive", "walk", "onevent", "onvalue",
      "ifarg2", "ifarg3", "nop", "nop33", "run", "showform", "failform", "foraccounts", "foritems",
      "forcostcentres", "forvouchers", "row", "fortree", "balancesheet", "tradingpl", "tradingacc",
      "browsersmenu", "mymenu", "submenu", "menuitem", "separator", "forcostshares", "result", "setword",
      "reportline", "onfield", "odbc", "foradded", "foradjustments", "stmt", "true", "false", "and", "or",
      "not", "absent"};
  for (const std::string w : words) {
    KsbFile f;
    std::string error;
    EXPECT_FALSE(ksc::Compile("var integer x,\n  " + w + ";\n", "words", &f, &error)) << w;
    EXPECT_EQ(error, "words:2: '" + w + "' is a statement word") << w;
  }
  // Words that only follow others in a statement stay free.
  CompileOk("var integer to, step, days, into, centre, flags, rowgroup;\ncommand c { to = step; }\n");
}

}  // namespace

namespace {

std::string Repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The compiler ran out of stack (a segmentation fault) on 20,000 nested
// parentheses or blocks; each depth is now refused with the source line.
TEST(ScriptCompiler, DeepNestingRefusedWithTheLineInsteadOfCrashing) {
  const int n = 20000;
  struct Case {
    const char* name;
    std::string source;
    const char* expect;
  } cases[] = {
      {"parentheses", "var integer i;\ncommand c {\n  i = " + Repeat("(", n) + "1" + Repeat(")", n) + ";\n}\n",
       "test:3: expression nested too deeply"},
      {"blocks", "var integer i;\ncommand c {\n" + Repeat("if (i > 0) {\n", n) + Repeat("}\n", n) + "}\n",
       "test:203: blocks nested too deeply"},
      {"signs", "var integer i;\ncommand c {\n  i = " + Repeat("- ", n) + "i;\n}\n",
       "test:3: expression nested too deeply"},
      {"long sum", "var integer i;\ncommand c {\n  i = i" + Repeat(" + i", n) + ";\n}\n",
       "test:3: expression nested too deeply"},
  };
  for (const Case& c : cases) {
    KsbFile f;
    std::string error;
    EXPECT_FALSE(ksc::Compile(c.source, "test", &f, &error)) << c.name;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
  }
  // Nesting within the limit still compiles.
  KsbFile f;
  std::string error;
  EXPECT_TRUE(ksc::Compile("var integer i;\ncommand c {\n  i = " + Repeat("(", 150) + "1" + Repeat(")", 150) +
                               ";\n" + Repeat("if (i > 0) {\n", 150) + Repeat("}\n", 150) + "}\n",
                           "test", &f, &error))
      << error;
}

// Calls nested past the engine's depth were refused only by the file check,
// without a source line.
TEST(ScriptCompiler, CallsNestedTooDeeplyRefusedAtTheCallsLine) {
  auto source = [](int calls) {
    return "var integer i;\nvar string s;\ncommand c {\n  s =\n    " + Repeat("IntToStr(StringToInt(", calls / 2) +
           "s" + Repeat("))", calls / 2) + ";\n}\n";
  };
  KsbFile f;
  std::string error;
  EXPECT_TRUE(ksc::Compile(source(kMaxCallNesting), "test", &f, &error)) << error;
  EXPECT_FALSE(ksc::Compile(source(kMaxCallNesting + 2), "test", &f, &error));
  EXPECT_NE(error.find("test:5: calls nested too deeply"), std::string::npos) << error;
}

// "separator;" wrote 0 in its text field, which names variable 0: a script
// without variables failed its own file check.
TEST(ScriptCompiler, SeparatorNeedsNoVariable) {
  KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("command c {\n  mymenu { separator; }\n}\n", "test", &f, &error)) << error;
  bool found = false;
  for (int i = 0; i < f.Count(kTabStmts); ++i) {
    const uint8_t* r = f.Rec(kTabStmts, i);
    if (GetWord(r, stmt::kKind) != 25) continue;
    found = true;
    EXPECT_EQ(GetWord(r, stmt::kA), kNoOperand);
    EXPECT_EQ(GetWord(r, stmt::kA + 8), 5);
  }
  EXPECT_TRUE(found);
}

}  // namespace

namespace {

// Literals went into the file as UTF-8 bytes, so "café" showed as "cafÃ©".
TEST(ScriptCompiler, LiteralsStoredAsWindows1252) {
  KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile("var string s;\ncommand c {\n  s = \"caf\xC3\xA9 \xE2\x82\xAC 5\\x80\";\n}\n", "test", &f,
                           &error))
      << error;
  const std::vector<uint8_t>& pool = f.tables[kTabPool];
  std::string text(pool.begin(), pool.end());
  EXPECT_NE(text.find(std::string("caf\xE9 \x80 5\x80") + '\0'), std::string::npos);
  EXPECT_EQ(text.find("\xC3"), std::string::npos);
}

}  // namespace
