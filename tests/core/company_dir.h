// Test fixture: a fresh company folder set as the open company's folder, and
// the record-file engine's process-wide state reset around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "core/store/recfile.h"
#include "platform/sys/codec.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class CompanyDirTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); core::Global().SetCompanyPath(dir.path()); }
  void TearDown() override {
    Reset();
    core::Global().SetCompanyPath("");
  }
  static void Reset() {
    core::Global().ClearRebuild();
    core::EndPostBld();
    core::EndStrictRead();
    core::EndNoFlush();
    core::SetErrInfo("%s", "");
    core::SetActivityTrailPrinter(nullptr);
  }
  std::string Path(const std::string& name) const { return dir / name; }

  TempDir dir;
};

// Test records of 8 bytes: a generation stamp and the record's own index.
constexpr int32_t kTestRec = 8;

inline std::string TestRecords(int32_t gen, int32_t from, int32_t count) {
  std::string bytes(size_t(count) * kTestRec, '\0');
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  for (int32_t i = 0; i < count; ++i) {
    plat::PutI32(p, size_t(i) * kTestRec, gen);
    plat::PutI32(p, size_t(i) * kTestRec + 4, from + i);
  }
  return bytes;
}

// The bytes of a counter file: markers around a little-endian count.
inline std::string CounterBytes(int32_t count, uint8_t begin = 0x55, uint8_t end = 0xAA) {
  std::string b(6, '\0');
  auto* p = reinterpret_cast<uint8_t*>(b.data());
  core::CtrRec rec;
  rec.begin = begin;
  rec.count = count;
  rec.end = end;
  rec.Encode(p);
  return b;
}

}  // namespace testing_support
