// Fixture of the text command tests: a generated company open (so names
// resolve), files written into a scratch folder, and the reader's messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "exchange/txtcmd.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace txt_test {

class TxtCmdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().SetProgramPath(program.path());
    core::Global().ClearRebuild();
    core::Global().networkFlag = 0;
    ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, b, withStock), 1);
  }
  void TearDown() override {
    exchange::TxtCmd().CloseRead(0, 1);
    exchange::TxtCmd().ResetIndent();
    exchange::TxtCmd().accFallbackKind = -1;
    model::VouList().hooks = {};
    model::VouList().skipRights = 0;
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::Company().curUser = 0;
    core::Company().readOnly = false;
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
    core::Global().importing = 0;
    core::Global().importKeepExisting = 1;
    core::Global().importOverwrite = 0;
  }

  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = scratch / name;
    FILE* f = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    return path;
  }
  std::string Read(const std::string& path) {
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
  }
  // Opens `text` for reading without a safety copy.
  void Open(const std::string& text) {
    ASSERT_EQ(exchange::TxtCmd().OpenRead(Write("in.txt", text), 1), 1);
  }
  // Texts of the messages of `id` shown so far.
  std::vector<std::string> Shown(int id) const {
    std::vector<std::string> out;
    for (const auto& s : host.seen())
      if (s.kind == "message" && s.id == id) out.push_back(s.text);
    return out;
  }

  bool withStock = false;  // price lists, packaging and production joined too
  testing_support::TempDir data, program, scratch;
  testing_support::ScriptedHost host;
  bookgen::Books b;
};

}  // namespace txt_test
