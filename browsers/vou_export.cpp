// Writing the listed vouchers of a browser through the text command writers.
#include "browsers/vou_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/company/company.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "exchange/txtblocks.h"
#include "exchange/txtcmd.h"
#include "model/vouchers/buffer/voucher.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/named_file.h"

namespace browsers {

// Decides which vouchers of a browser result may leave the program and writes them as text
// commands. ListedVouchers collects ids in table order and ViewableVouchers filters such a list,
// while RowsLeaving works on grid rows, where one voucher can span several. ExportListedVouchers
// applies the same VouLeaving check while it reads each voucher, so it takes the unfiltered ids.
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
  model::VouLeaving leaving;
  for (int32_t id : ids) {
    // A voucher gone meanwhile (deleted from another computer) is no refusal.
    model::VouHdr h;
    if (!model::VouList().GetHdr(id, h) || (h.flags & model::kVfDeleted)) continue;
    if (leaving.MayLeave(h)) out.push_back(id);
  }
  leftOut = leaving.LeftOut();
  return out;
}

LeavingRows RowsLeaving(const BrRun& run) {
  LeavingRows out;
  const int32_t count = run.table.RowCount();
  out.rows.reserve(size_t(count));
  // Declared column 0 of a voucher browser holds the voucher id.
  const bool vou = (run.def.flags & kBrVou) && run.ColCount() > 0 && run.cols[0].type == kColTypeVoucher;
  model::VouLeaving leaving;
  bool keep = true;    // the decision a continuing row follows
  int32_t last = -1;   // the voucher of that decision
  for (int32_t r = 0; r < count; ++r) {
    if (!vou) {
      out.rows.push_back(r);
      continue;
    }
    uint32_t flags = 0;
    const int32_t id = GetCellInt(run, r, 0, &flags);
    const bool cont = flags & kCellCont;
    const bool named = !(flags & kCellBlank) && id >= 0;
    model::VouHdr h;
    // A continuing row that is blank or repeats the id reuses the decision. With rows 7, 7
    // continuing, blank continuing and 9, where 7 is refused and 9 allowed, the first three are
    // dropped, the fourth is kept and vouchers ends at 1.
    if (named && !(cont && id == last)) {
      last = id;
      // A voucher that is deleted or no longer stored is not a refusal: its rows stay and it
      // counts in vouchers, whereas ViewableVouchers drops it. MayLeave comes last so that it is
      // asked only about stored vouchers.
      keep = !model::VouList().GetHdr(id, h) || (h.flags & model::kVfDeleted) || leaving.MayLeave(h);
      if (keep) ++out.vouchers;
    } else if (!named && !cont) {
      // A row of no voucher that continues nothing is kept, and clearing last makes a later
      // continuing row with an id be decided afresh.
      keep = true;
      last = -1;
    }
    if (keep) out.rows.push_back(r);
  }
  out.leftOut = leaving.LeftOut();
  return out;
}

bool MayViewAny(const std::vector<int32_t>& ids, int leftOut) {
  // An empty list with nothing left out passes, so the message appears only when at least one
  // voucher was refused and none remains.
  if (!ids.empty() || leftOut == 0) return true;
  core::MsgBoxId(57727);
  return false;
}

int ExportListedVouchers(const BrRun& run, int keyCol, const std::string& path, bool withMasters) {
  plat::SysError openErr;
  std::FILE* f = plat::OpenNamedToWrite(path, "wb", &openErr);
  if (!f) {
    core::TellNamedFileNotMade(path, openErr);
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
  model::VouLeaving leaving;
  model::CVoucher v;
  // The buffer v is reused for each id; an empty result from Read skips that voucher and the
  // export goes on.
  for (int32_t id : ListedVouchers(run, keyCol))
    if (const auto out = leaving.Read(id, v, model::kVpAll)) exchange::ExportVouTxt(w, f, *out);
  host.ProgressPop();
  // The stream's error flag has to be read before fclose, after which f is invalid. The close is
  // checked as well, because it flushes buffered data and can be the first call to fail.
  const bool bad = std::ferror(f) != 0;
  const int err = errno;
  const bool closed = std::fclose(f) == 0;
  if (bad || !closed) {
    std::error_code ec;
    // Only a regular file is removed, so a device or pipe given as the path stays in place.
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    core::MsgBoxId(57756, path, std::strerror(err ? err : EIO));
    return 0;
  }
  return 1;
}

}  // namespace browsers
