// A company context and folders for running compiled scripts in tests.
#pragma once

#include <memory>
#include <string>

#include "core/values/company_context.h"
#include "core/company/global.h"
#include "script/script.h"
#include "tests/support/temp_dir.h"
#include "tools/ksc/compiler.h"

namespace script_test {

// Books from January 2025 (month index 0), the year from April 2025, two
// decimals, working date 15/06/2025, program and company folders in a fresh
// temporary folder. Restores the previous context at the end.
class ScriptFixture {
 public:
  ScriptFixture();
  ~ScriptFixture();

  // Compiles `source` (failing the test on an error) and loads it.
  std::unique_ptr<script::CScript> Load(const std::string& source, const std::string& name = "test");
  std::vector<uint8_t> CompileBytes(const std::string& source);

  testing_support::TempDir dir;

 private:
  core::CompanyContext savedCtx_;
  std::string savedProgram_, savedCompany_;
};

std::string ReadSourceFile(const std::string& path);

}  // namespace script_test
