// The script test fixture.
#include "tests/script/script_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/values/date.h"

namespace script_test {

// The old context and both paths are saved before anything is overwritten, because the destructor
// puts back exactly these copies. Months count from 0, so firstMonth 3 is April and MakeDate(5,
// 15) is 15 June.
ScriptFixture::ScriptFixture() {
  savedCtx_ = core::CompanyCtx();
  savedProgram_ = core::Global().ProgramPath();
  savedCompany_ = core::Global().CompanyPath();
  core::CompanyContext& c = core::CompanyCtx();
  c.decimals = 2;
  c.bookStart = 2025;
  c.booksCount = 24;
  c.firstMonth = 3;
  c.curDate = core::MakeDate(5, 15);
  c.dateFormat = 0;
  c.amtInMillions = false;
  core::Global().SetProgramPath(dir.path());
  core::Global().SetCompanyPath(dir.path());
  // Both periods are reached through static calls, so a value set by an earlier test would
  // otherwise carry into this one.
  script::CScript::ProgramPeriod() = script::Period{};
  script::CScript::BasePeriod() = script::Period{};
}

ScriptFixture::~ScriptFixture() {
  core::CompanyCtx() = savedCtx_;
  core::Global().SetProgramPath(savedProgram_);
  core::Global().SetCompanyPath(savedCompany_);
}

std::vector<uint8_t> ScriptFixture::CompileBytes(const std::string& source) {
  script::KsbFile f;
  std::string error;
  // The check is not fatal: after a compile error the test is marked failed and `f` is still
  // serialized.
  EXPECT_TRUE(ksc::Compile(source, "source", &f, &error)) << error;
  return f.Serialize();
}

std::unique_ptr<script::CScript> ScriptFixture::Load(const std::string& source, const std::string& name) {
  std::vector<uint8_t> b = CompileBytes(source);
  auto s = std::make_unique<script::CScript>();
  // Loading already runs the script's load handlers, and `name` also picks its values file, so a
  // second load under the same name sees stored values.
  EXPECT_EQ(s->LoadBytes(name, name + ".ksb", b.data(), b.size()), 1);
  return s;
}

std::string ReadSourceFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace script_test
