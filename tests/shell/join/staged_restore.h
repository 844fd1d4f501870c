// The restore tests of tables and of fields share this: a company korvo made
// (its books added by the test), kept aside as it was made, and an archive
// made of a copy of it with one change, by the program's own backup, on a
// drive of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "exchange/bkup.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace staged_restore {

// Bytes that no table or rule takes: every byte has its top bit set, so no
// count, index, date or name in them is in range and no name ends.
inline std::string Garbage(size_t n) {
  std::string bytes(n, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x | 0x80);
  }
  return bytes;
}

// The bytes of a number as a field holds it.
inline std::string I32(int32_t v) {
  std::string b(4, '\0');
  plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 0, v);
  return b;
}
inline std::string F64(double v) {
  std::string b(8, '\0');
  plat::PutF64(reinterpret_cast<uint8_t*>(b.data()), 0, v);
  return b;
}

// A change of the staged copy: `bytes` over the file `file` at `at`; false
// when the file is too short for them.
inline std::function<bool(const std::string&)> Patch(const std::string& file, size_t at, const std::string& bytes) {
  return [file, at, bytes](const std::string& staged) {
    std::string all = testing_support::ReadFileBytes(plat::JoinPath(staged, file));
    if (at + bytes.size() > all.size()) return false;
    all.replace(at, bytes.size(), bytes);
    testing_support::WriteFileBytes(plat::JoinPath(staged, file), all);
    return true;
  };
}

class StagedRestoreTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    data = core::Global().DataPath();
    drive = dir.path() + "/drive";
    plat::MakePath(drive);
    ui.drive = drive;
    bkup.ui = &ui;
    ASSERT_EQ(OpenNewCompany(CompanyName()), 1);
    folder = core::Company().hdr.folder;
    comp = plat::JoinPath(data, folder);
    stem = exchange::CBkup::Stem(folder);
    ui.archive = stem + ".bku";
    ASSERT_NO_FATAL_FAILURE(AddBooks());
    core::Company().Close(0);
    // The company as it is, from which each archive is made.
    std::string out;
    ASSERT_EQ(testing_support::RunTool({"cp", "-a", comp, Sound()}, out), 0) << out;
  }

  virtual std::string CompanyName() const = 0;
  // The company's books, added while it is open.
  virtual void AddBooks() = 0;

  // The company as it was made.
  std::string Sound() const { return dir.path() + "/sound"; }

  // The company copied aside, changed there by `change`, and backed up from
  // there by the program's own backup; false when the change does not apply.
  bool BackUpChanged(const std::function<bool(const std::string& staged)>& change) {
    const std::string staged = plat::JoinPath(dir.path() + "/staged", folder);
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"rm", "-rf", dir.path() + "/staged"}, out), 0) << out;
    plat::MakePath(dir.path() + "/staged");
    EXPECT_EQ(testing_support::RunTool({"cp", "-a", Sound(), staged}, out), 0) << out;
    if (!change(staged)) return false;
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    EXPECT_EQ(bkup.BackupComp(dest, staged, stem, folder, 1), 1);
    return true;
  }

  // The company put back as it was made.
  void RestoreSound() {
    std::string out;
    EXPECT_EQ(testing_support::RunTool({"rm", "-rf", comp}, out), 0) << out;
    EXPECT_EQ(testing_support::RunTool({"cp", "-a", Sound(), comp}, out), 0) << out;
  }

  testing_support::TempDir dir;
  std::string data, drive, folder, comp, stem;
  bkup_test::ScriptedUi ui;
  exchange::CBkup bkup;
};

}  // namespace staged_restore
