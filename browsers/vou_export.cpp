// Writing the listed vouchers of a browser through the text command writers.
#include "browsers/vou_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "exchange/txtblocks.h"
#include "exchange/txtcmd.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/store/voulist.h"

namespace browsers {

std::vector<int32_t> ListedVouchers(const BrRun& run, int keyCol) {
  std::vector<int32_t> ids;
  for (int32_t r = 0; r < run.table.RowCount(); ++r) {
    uint32_t flags = 0;
    const int32_t id = GetCellInt(run, r, keyCol, &flags);
    if (!(flags & kCellBlank) && id != -1) ids.push_back(id);
  }
  return ids;
}

std::vector<int32_t> ViewableVouchers(const std::vector<int32_t>& ids, int& leftOut) {
  std::vector<int32_t> out;
  leftOut = 0;
  for (int32_t id : ids) {
    // A voucher gone meanwhile (deleted from another computer) is no refusal.
    model::VouHdr h;
    if (!model::VouList().GetHdr(id, h) || (h.flags & model::kVfDeleted)) continue;
    if (core::Company().CanViewVou(h.type, h.date, 0))
      out.push_back(id);
    else
      ++leftOut;
  }
  return out;
}

bool MayViewAny(const std::vector<int32_t>& ids, int leftOut) {
  if (!ids.empty() || leftOut == 0) return true;
  core::MsgBoxId(57727);
  return false;
}

void TellLeftOut(int leftOut) {
  if (leftOut > 0) core::MsgBoxIdWarn(kMsgVouchersLeftOut, leftOut);
}

int ExportListedVouchers(const BrRun& run, int keyCol, const std::string& path, bool withMasters) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    core::MsgBoxId(57756, path, std::strerror(errno));
    return 0;
  }
  core::Host& host = core::GetHost();
  exchange::CTxtCmd& w = exchange::TxtCmd();
  w.ResetIndent();
  if (withMasters) {
    host.ProgressPush("Exporting Accounts, Items, Groups ...");
    exchange::ExportFirstAccs(w, f, exchange::kExpMasters);
    exchange::ExportTxtCc(w, f);
    exchange::ExportCosts(w, f);
    exchange::ExportTxtAll(w, f);
    exchange::ExportPrDefsTxt(w, f);
    exchange::ExportAccs(w, f, exchange::kExpMasters, 0);
    exchange::ExportPricesTxt(w, f);
    host.ProgressPop();
  }
  exchange::ExportBatchTxt(w, f);
  host.ProgressPush("Exporting Vouchers");
  int leftOut = 0;
  for (int32_t id : ViewableVouchers(ListedVouchers(run, keyCol), leftOut)) {
    model::CVoucher v;
    if (model::VouList().Read(id, v, model::kVpAll)) exchange::ExportVouTxt(w, f, v);
  }
  host.ProgressPop();
  const bool bad = std::ferror(f) != 0;
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (bad || !closed) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    core::MsgBoxId(57756, path, std::strerror(err ? err : EIO));
    return 0;
  }
  return 1;
}

}  // namespace browsers
