// Samples of the data-exchange dialogs (backup and restore).
#include "tools/dlgrender/samples.h"

#include <cstdio>
#include <cstdlib>

#include "exchange/bkup.h"
#include "exchange/ui/restoredlg.h"
#include "platform/sys/fs.h"

namespace dlgrender {
namespace {

// A backup folder with three sample archives (trailers only) for dialog 352.
std::string SampleBackups() {
  char tmpl[] = "/tmp/dlgrender-XXXXXX";
  const std::string dir = std::string(mkdtemp(tmpl)) + "/KORVO901.BKU";
  plat::MakePath(dir);
  struct Sample {
    const char* file;
    const char* name;
    int32_t base, months, vouDate;
  } samples[] = {{"SAMPLE.bku", "Sample Traders", 2024, 14, (26 << 8) | 17},
                 {"GANESH.bku", "Ganesh Hardware Stores", 2023, 26, (38 << 8) | 30},
                 {"AMBIKAENT.bku", "Ambika Enterprises", 2025, 5, (5 << 8) | 8}};
  for (const Sample& s : samples) {
    const std::string path = plat::JoinPath(dir, s.file);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) continue;
    std::fputs("PK", f);
    std::fclose(f);
    exchange::BkuInfo info;
    info.name = s.name;
    info.version = exchange::BkuInfo::kVersion;
    info.backupTime = 1765700000u;
    info.baseYear = s.base;
    info.lastMonth = s.months;
    info.lastVouDate = s.vouDate;
    info.magic = exchange::BkuInfo::kMagic;
    exchange::AppendBkuInfo(path, info);
  }
  return dir;
}

const Sample kDlg352{"", 352, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<exchange::CRestoreDlg>(SampleBackups(), nullptr);
}};

}  // namespace
}  // namespace dlgrender
