// The export driver of text command files: the default file names, and the
// exporters of each kind in the order a later import needs (company, then
// groups and masters, then definitions, then vouchers).
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "core/store/sync.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/vouchers/store/vouleave.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"

namespace exchange {

namespace {
constexpr int kMsgNextYearViewsAll = 65117;
}  // namespace

const char* const kStockMethods[8] = {
    "FIFO", "FIFO (Landed price)", "LIFO", "LIFO (Landed price)", "Weighted Avarage",
    "Weighted Avarage (Landed price)", "Last Sale Price", "Last Purchase Price",
};

std::string ExportFileName(int kind) {
  static const char* const kSuffix[9] = {"%s.txt",        "%s_accgrp.txt", "%s_prlist.txt",
                                         "%s_voudef.txt", "%s_voufmt.txt", "%s_tmpl.txt",
                                         "%s_voufmt.txt", "%s_accgrppr.txt", "%s_nextYear.txt"};
  if (kind < 0 || kind > 8) return std::string();
  std::string stem = core::Company().hdr.folder;
  stem = stem.substr(0, stem.find('.'));
  char name[300];
  snprintf(name, sizeof name, kSuffix[kind], stem.c_str());
  return name;
}

namespace {

void WriteDefs(CTxtCmd& w, FILE* f, int kind, bool batches) {
  ExportVNumTxt(w, f, kind);
  ExportCusVouTxt(w, f);
  if (w.seams.exportCashCounters) w.seams.exportCashCounters(w, f);
  if (batches) ExportBatchTxt(w, f);
  ExportCusDefTxt(w, f);
  ExportProdTxt(w, f);
  ExportPackTxt(w, f);
  ExportStdRemTxt(w, f);
}

void WriteMasters(CTxtCmd& w, FILE* f, int kind, int method, bool priceDefsFirst) {
  ExportFirstAccs(w, f, kind);
  ExportTxtCc(w, f);
  ExportCosts(w, f);
  ExportTxtAll(w, f);
  if (priceDefsFirst) ExportPrDefsTxt(w, f);
  ExportAccs(w, f, kind, method);
}

// Cash-counter configurations and voucher printing formats come through
// the writer's seams. The number of vouchers left out (those the user may
// not view).
int WriteKind(CTxtCmd& w, FILE* f, int kind, int method) {
  int leftOut = 0;
  switch (kind) {
    case kExpAll:
    case kExpNoVouchers:
    case kExpNextYear:
      ExportCompanyTxt(w, f, kind);
      WriteMasters(w, f, kind, method, true);
      if (kind == kExpAll) ExportFBal(w, f);
      ExportPricesTxt(w, f);
      WriteDefs(w, f, kind, kind == kExpAll);
      if (w.seams.exportAllVouFormats) w.seams.exportAllVouFormats(w, f);
      if (kind == kExpAll) ExportAccMatrices(w, f);
      if (kind == kExpAll) leftOut = ExportAllTxt(w, f);
      break;
    case kExpMasters:
      WriteMasters(w, f, kind, method, false);
      ExportPrDefsTxt(w, f);
      ExportPricesTxt(w, f);
      break;
    case kExpAccGrp:
      WriteMasters(w, f, kind, method, false);
      break;
    case kExpPrices:
      ExportPrDefsTxt(w, f);
      ExportPricesTxt(w, f);
      break;
    case kExpDefs:
      WriteDefs(w, f, kind, false);
      break;
    case kExpAllFormats:
      if (w.seams.exportAllVouFormats) w.seams.exportAllVouFormats(w, f);
      break;
    case kExpPickedFormats:
      if (w.seams.exportPickedVouFormats) w.seams.exportPickedVouFormats(w, f);
      break;
    default:
      break;
  }
  return leftOut;
}

}  // namespace

bool MayExportKind(int kind) {
  if (kind != kExpNextYear) return true;
  core::CCompany& co = core::Company();
  for (int type = 0; type < core::kVouTypes; ++type)
    if (!co.CanViewVou(type, -1, 0)) {
      core::MsgBoxId(kMsgNextYearViewsAll);
      return false;
    }
  return true;
}

int ExportTxtCmdFile(int kind, int method, const std::string& path) {
  if (!MayExportKind(kind)) return 0;
  // A company's own file, or one in a folder closed to writing, is refused
  // before the export begins.
  if (core::RefuseNamedFile(path)) return 0;
  // An export only reads the books: a read-only open may make one.
  if (!core::Sync().BeginExclusive(core::CSync::ExclusiveFor::kRead)) return 0;
  plat::SysError openErr;
  FILE* f = plat::OpenNamedToWrite(path, "wb", &openErr);
  if (!f) {
    core::Sync().EndExclusive();
    core::TellNamedFileNotMade(path, openErr);
    return 0;
  }
  std::vector<char> buffer(size_t(1) << 16);
  setvbuf(f, buffer.data(), _IOFBF, buffer.size());
  core::Host& host = core::GetHost();
  host.ProgressPush("Exporting company data ...");
  CTxtCmd& w = TxtCmd();
  w.ResetIndent();
  const int leftOut = WriteKind(w, f, kind, method);
  const bool bad = ferror(f) != 0;
  const int err = errno;
  const bool closed = fclose(f) == 0;
  host.ProgressPop();
  core::Sync().EndExclusive();
  if (bad || !closed) {
    // A file cut short would import as less than the company: it goes
    // (only a plain file; a device named as the target stays).
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) plat::RemoveFile(path);
    core::MsgBoxId(57756, path, strerror(err ? err : EIO));
    return 0;
  }
  model::TellVouchersLeftOut(leftOut, model::LeftOutOf::kAll);
  return 1;
}

}  // namespace exchange
