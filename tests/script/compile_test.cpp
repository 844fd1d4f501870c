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

}  // namespace
