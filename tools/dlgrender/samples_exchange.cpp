// Samples of the data-exchange dialogs (backup and restore, text command
// file import options and export).
#include "tools/dlgrender/samples.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "core/company/global.h"
#include "exchange/bkup.h"
#include "exchange/zipfile.h"
#include "exchange/ui/exltmpldlg.h"
#include "exchange/ui/htmlparamdlg.h"
#include "exchange/ui/restoredlg.h"
#include "exchange/ui/txtdlgs.h"
#include "ids/dialogs/exchange.h"
#include "platform/sys/fs.h"

namespace dlgrender {
namespace {

// An archive of many entries behind a trailer naming its company: too large
// to read in the restore list's first slice.
void HugeSample(const std::string& path) {
  exchange::ZipWriter zip;
  if (!zip.Create(path)) return;
  for (int i = 0; i < 300000; ++i) zip.AddFolder("pad/" + std::to_string(i));
  zip.Close();
  exchange::BkuInfo info;
  info.name = "Shree Ganesh Traders";
  info.version = exchange::BkuInfo::kVersion;
  info.magic = exchange::BkuInfo::kMagic;
  exchange::AppendBkuInfo(path, info);
}

// A backup folder with three sample archives (trailers only) for dialog 352;
// with `more`, 40 more, so the dialog shows while it reads them; with
// `huge`, one of very many entries, listed without its details.
std::string SampleBackups(bool more, bool huge = false) {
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
  std::vector<Sample> all(std::begin(samples), std::end(samples));
  static std::vector<std::string> names;
  names.reserve(40);  // the samples point into it
  for (int i = 0; more && i < 40 && names.size() < 40; ++i) {
    names.push_back("BRANCH" + std::to_string(i) + ".bku");
    all.push_back({names.back().c_str(), "Branch Stores", 2024, 14, (20 << 8) | i % 28});
  }
  for (const Sample& s : all) {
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
  if (huge) HugeSample(plat::JoinPath(dir, "AAHUGE.bku"));
  return dir;
}

// Variant 0: three archives, all read; 1: 43, shown while they are read; 2:
// one too large to read in a slice, listed without its details.
const Sample kDlg352{"", dlgid::restore::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<exchange::CRestoreDlg>(SampleBackups(variant == 1, variant == 2), nullptr);
}};

// Variant 0: duplicates ignored (overwrite off and greyed); 1: overwritten.
const Sample kDlg339{"", dlgid::imp_opt::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  core::Global().importKeepExisting = variant == 1 ? 0 : 1;
  core::Global().importOverwrite = variant == 1 ? 1 : 0;
  return std::make_unique<exchange::CImpOptDlg>();
}};

const Sample kDlg322{"", dlgid::exp::kDialog, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<exchange::CExpDlg>([](int, int) {});
}};

// Variant 0: a new export (empty choices); 1: the choices kept after No to
// the overwrite question.
const Sample kDlg291{"", dlgid::html_param::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  static exchange::HtmlParam param;
  param = {};
  if (variant == 1) param = {"/home/ravi/reports/trial-balance.htm", 3, "Figures before the audit adjustments."};
  return std::make_unique<exchange::CHtmlParamDlg>(param);
}};

// A program folder whose "extmpl" holds three templates.
const Sample kDlg314{"", dlgid::exl_tmpl::kDialog, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  char tmpl[] = "/tmp/dlgrender-XXXXXX";
  const std::string program = mkdtemp(tmpl);
  core::Global().SetProgramPath(program);
  const std::string folder = plat::JoinPath(program, "extmpl");
  plat::MakePath(folder);
  for (const char* name : {"Debtors Ageing.xlsx", "Bank Balances.xlsx", "Quarterly Expenses.xlsx"})
    if (std::FILE* f = std::fopen(plat::JoinPath(folder, name).c_str(), "wb")) std::fclose(f);
  return std::make_unique<exchange::CExlTmplDlg>();
}};

}  // namespace
}  // namespace dlgrender
