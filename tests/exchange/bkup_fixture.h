// Fixture of the backup tests: a data root and a "drive" in a fresh folder,
// fake company folders with a whole header, the pickers answered by script,
// and a runner for outside tools (unzip) that captures their output.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>

#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/store/recfile.h"
#include "core/values/listbox.h"
#include "exchange/bkup.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/support/scripted_host.h"
#include "tests/support/run_tool.h"
#include "tests/support/temp_dir.h"

namespace bkup_test {

// Answers the pickers as the test sets them; an unset answer cancels.
class ScriptedUi : public exchange::BkupUi {
 public:
  bool SelectDrive(bool restore, const std::string& prompt, std::string& out) override {
    ++driveAsked;
    lastPrompt = prompt;
    lastRestore = restore;
    if (drive.empty()) return false;
    out = drive;
    return true;
  }
  bool SelectCompanies(const std::string& title, core::ListboxServer& list) override {
    listTitle = title;
    shown.clear();
    for (int i = 0; i < list.VisibleCount(); ++i) shown.push_back(list.NameAt(i));
    for (int i = 0; i < list.VisibleCount(); ++i) {
      bool on = false;
      for (const std::string& t : tick) on = on || list.NameAt(i) == t;
      list.SetCheck(i, on);
    }
    return !tick.empty();
  }
  bool ChooseArchive(std::string& source, std::string& out, exchange::BkuInfo& info) override {
    chooseSource = source;
    if (archive.empty()) return false;
    out = archive;
    exchange::ReadBkuInfo(plat::JoinPath(source, archive), info);
    return true;
  }
  bool MayReplace(const std::string&, const std::string& folder) override {
    replaceAsked.push_back(folder);
    return mayReplace;
  }

  std::string drive, archive, lastPrompt, listTitle, chooseSource;
  bool mayReplace = true;
  std::vector<std::string> replaceAsked;
  bool lastRestore = false;
  int driveAsked = 0;
  std::vector<std::string> tick, shown;
};

using testing_support::RunTool;

// The bytes of a whole company header with the fields a trailer takes.
inline std::string HeaderBytes(const std::string& name, int32_t baseYear, int32_t lastMonth, int32_t dateFormat,
                               int32_t lastVouDate) {
  std::string b(core::CompHdr::kSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(b.data());
  plat::PutI32(p, 0, 901133);
  plat::PutStr(p, 17, 50, name);
  plat::PutI32(p, 300, baseYear);
  plat::PutI32(p, 304, lastMonth);
  plat::PutI32(p, 80336, lastVouDate);
  plat::PutI32(p, 83420, dateFormat);
  return b;
}

class BkupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = dir / "data";
    drive = dir / "drive";
    plat::MakePath(data);
    plat::MakePath(drive);
    core::Global().SetDataPath(data);
    bkup.ui = &ui;
    ui.drive = drive;
    // A restore that worked says what it restored (tests that look at
    // what was said check it).
    host.AllowMessage(kMsgRestored);
    // These tests have no program to open a copy of what a restore unpacked
    // (the tests of the assembled program check that): the check finds what
    // the archive's own checks found.
    if (!exchange::OpensAsItIs()) {
      exchange::OpensAsItIs() = [](const std::string&, const std::string&) { return exchange::OpenCheck{}; };
      standInCheck_ = true;
    }
  }
  static constexpr int kMsgRestored = 61321;
  void TearDown() override {
    if (standInCheck_) exchange::OpensAsItIs() = nullptr;
    core::Global().SetDataPath("");
  }
  bool standInCheck_ = false;

  // A company folder of the data root with a header, a "sync" and files.
  std::string MakeCompany(const std::string& folder, const std::string& name,
                          const std::vector<std::pair<std::string, std::string>>& files = {}) {
    const std::string path = plat::JoinPath(data, folder);
    plat::MakePath(path);
    testing_support::WriteFileBytes(plat::JoinPath(path, "company"), HeaderBytes(name, 2005, 27, 0, (27 << 8) | 3));
    testing_support::WriteFileBytes(plat::JoinPath(path, "sync"), std::string(40, '\0'));
    for (const auto& [rel, bytes] : files) {
      const std::string p = plat::JoinPath(path, rel);
      plat::MakePath(p.substr(0, p.rfind('/')));
      testing_support::WriteFileBytes(p, bytes);
    }
    return path;
  }
  // Backs a fake company up to the drive's backup folder; 1 done.
  int BackUp(const std::string& folder) {
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    return bkup.BackupComp(dest, plat::JoinPath(data, folder), exchange::CBkup::Stem(folder), folder, 1);
  }

  testing_support::TempDir dir;
  testing_support::ScriptedHost host;
  std::string data, drive;
  ScriptedUi ui;
  exchange::CBkup bkup;
};

// Every file below a folder with a digest of its bytes, by relative path (for
// byte-for-byte comparisons of a whole tree).
inline void Snapshot(const std::string& folder, const std::string& prefix,
                     std::vector<std::pair<std::string, std::string>>& out) {
  for (const exchange::DirEntry& e : exchange::ListEntries(folder)) {
    const std::string path = plat::JoinPath(folder, e.name);
    const std::string rel = prefix.empty() ? e.name : prefix + "/" + e.name;
    if (e.kind == exchange::DirEntry::kFolder) {
      out.push_back({rel + "/", ""});
      Snapshot(path, rel, out);
    } else {
      // Name, size and a digest: a failed comparison prints short lines.
      const std::string bytes = testing_support::ReadFileBytes(path);
      out.push_back({rel, std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes))});
    }
  }
}
inline std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  Snapshot(folder, "", out);
  return out;
}

// The month counts of the vouchers ("stat") in `entries` of Snapshot(folder)
// taken by what they count: a rebuild makes the file anew through the month
// past the books, one zero count more than the store keeps, which counts
// nothing. Its counter is checked against the file's records.
inline std::vector<std::pair<std::string, std::string>> ByMonthCounts(
    const std::string& folder, std::vector<std::pair<std::string, std::string>> entries) {
  const std::string stat = testing_support::ReadFileBytes(plat::JoinPath(folder, "stat"));
  size_t used = stat.size() / 4 * 4;
  while (used >= 4 && stat.compare(used - 4, 4, std::string(4, '\0')) == 0) used -= 4;
  for (auto& [name, digest] : entries) {
    if (name == "stat") {
      digest = "counts " + std::to_string(used / 4) + ":" + std::to_string(std::hash<std::string>{}(stat.substr(0, used)));
    } else if (name == "stat.ctr") {
      const std::string ctr = testing_support::ReadFileBytes(plat::JoinPath(folder, "stat.ctr"));
      const bool fits = ctr.size() == core::CtrRec::kSize &&
                        plat::GetI32(reinterpret_cast<const uint8_t*>(ctr.data()), core::CtrRec::kOffCount) ==
                            int32_t(stat.size() / 4);
      digest = fits ? "counts every month" : "counter " + digest + " off the file's months";
    }
  }
  return entries;
}

// The bytes of a zip archive written here, entry by entry (stored, no
// compression), then the trailer `info` behind it: `padding` empty entries
// ("pad/0000000" on) before the files `files` (name, bytes), with the zip64
// end records past 65,535 entries. An archive whose entry list alone takes
// long to read, made in a moment.
inline std::string ManyEntriesArchive(int padding, const std::vector<std::pair<std::string, std::string>>& files,
                                      const exchange::BkuInfo& info) {
  std::string out, central;
  auto u16 = [](std::string& s, uint64_t v) { s += char(v & 0xFF), s += char((v >> 8) & 0xFF); };
  auto u32 = [&u16](std::string& s, uint64_t v) { u16(s, v & 0xFFFF), u16(s, (v >> 16) & 0xFFFF); };
  auto u64 = [&u32](std::string& s, uint64_t v) { u32(s, v & 0xFFFFFFFF), u32(s, v >> 32); };
  auto add = [&](const std::string& name, const std::string& bytes) {
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    const uint64_t at = out.size();
    u32(out, 0x04034b50), u16(out, 20), u16(out, 0), u16(out, 0), u16(out, 0), u16(out, 0x21);
    u32(out, crc), u32(out, bytes.size()), u32(out, bytes.size()), u16(out, name.size()), u16(out, 0);
    out += name;
    out += bytes;
    u32(central, 0x02014b50), u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0);
    u16(central, 0), u16(central, 0x21), u32(central, crc), u32(central, bytes.size()), u32(central, bytes.size());
    u16(central, name.size()), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0);
    u32(central, 0), u32(central, at);
    central += name;
  };
  // The padding from one entry written once: each copy takes its number in
  // its name and its offset in its central record.
  add("pad/0000000", std::string());
  const std::string local = out, record = central;
  const size_t nameAt = 4, offsetAt = record.size() - 11 - 4;
  out.resize(local.size() * size_t(padding));
  central.resize(record.size() * size_t(padding));
  char digits[8] = "0000000";
  for (size_t i = 0; i < size_t(padding); ++i) {
    char* l = out.data() + i * local.size();
    char* c = central.data() + i * record.size();
    std::memcpy(l, local.data(), local.size());
    std::memcpy(c, record.data(), record.size());
    std::memcpy(l + local.size() - 11 + nameAt, digits, 7);
    std::memcpy(c + record.size() - 11 + nameAt, digits, 7);
    plat::PutU32(reinterpret_cast<uint8_t*>(c), offsetAt, uint32_t(i * local.size()));
    for (int d = 6; d >= 0 && ++digits[d] > '9'; --d) digits[d] = '0';
  }
  for (const auto& [name, bytes] : files) add(name, bytes);
  const uint64_t entries = uint64_t(padding) + files.size(), from = out.size();
  out += central;
  const bool zip64 = entries > 0xFFFF;
  if (zip64) {
    const uint64_t end64 = out.size();
    u32(out, 0x06064b50), u64(out, 44), u16(out, 45), u16(out, 45), u32(out, 0), u32(out, 0);
    u64(out, entries), u64(out, entries), u64(out, central.size()), u64(out, from);
    u32(out, 0x07064b50), u32(out, 0), u64(out, end64), u32(out, 1);
  }
  u32(out, 0x06054b50), u16(out, 0), u16(out, 0), u16(out, zip64 ? 0xFFFF : entries);
  u16(out, zip64 ? 0xFFFF : entries), u32(out, central.size()), u32(out, from), u16(out, 0);
  uint8_t trailer[exchange::BkuInfo::kSize + 4];
  info.Encode(trailer);
  plat::PutU32(trailer, exchange::BkuInfo::kSize, uint32_t(exchange::BkuInfo::kSize));
  out.append(reinterpret_cast<const char*>(trailer), sizeof trailer);
  return out;
}

}  // namespace bkup_test
