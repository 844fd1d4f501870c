// The voucher subsystem's entries in the company's table registry.
#include "model/vouchers/store/voutables.h"

#include "core/company/company.h"
#include "core/values/date.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/numbering/vnumrec.h"
#include "model/vouchers/records/cusheap.h"
#include "model/vouchers/store/voulist.h"

#include <cmath>
#include <cstring>

#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace model {

namespace {

// The day, register-total and month tables that posting keeps beside the
// vouchers, read as their readers use them: a day names its first and last
// voucher (or none), a register total and a month count no more vouchers
// than the store holds, and an amount is a number (a day's total of one type
// sums its vouchers, each within the record limit, so it may pass it).
core::FileFault CheckVoucherTotals(const std::string& folder) {
  const int64_t vouchers = plat::FileSize(plat::JoinPath(folder, "voulist")) / int64_t(kVouHdrSize);
  auto isVoucher = [vouchers](int32_t id) { return id == -1 || (id >= 0 && id < vouchers); };
  if (core::FileFault f = core::CheckRecordFile(folder, "prboes", int32_t(kDayRecSize), 0,
                                                [&](const uint8_t* rec, int32_t) {
                                                  DayRec d;
                                                  d.Load(rec);
                                                  return isVoucher(d.first) && isVoucher(d.last) &&
                                                         (d.first == -1) == (d.last == -1);
                                                }))
    return f;
  if (core::FileFault f = core::CheckRecordFile(folder, "regTot", int32_t(kRegTotRecSize), 0,
                                                [&](const uint8_t* rec, int32_t) {
                                                  RegTotRec r;
                                                  r.Load(rec);
                                                  for (int t = 0; t < kVouTypeCount; ++t)
                                                    if (r.count[t] < 0 || r.count[t] > vouchers ||
                                                        !std::isfinite(r.amount[t]))
                                                      return false;
                                                  return true;
                                                }))
    return f;
  return core::CheckRecordFile(folder, "stat", int32_t(kStatRecSize), 0, [&](const uint8_t* rec, int32_t) {
    const int32_t count = plat::GetI32(rec, 0);
    return count >= 0 && count <= vouchers;
  });
}

// A series as the numbering reads it: a voucher type (or -1 while a new
// series has none), a reset period it knows, and texts that end in their
// fields.
bool SeriesReads(const uint8_t* rec) {
  VNumSer s;
  s.Load(rec);
  return (s.type == -1 || IsVouType(s.type)) && s.reset >= kResetNever && s.reset <= kResetDaily &&
         std::memchr(rec + VNumSer::kNameOff, 0, VNumSer::kNameWidth) &&
         std::memchr(rec + VNumSer::kFormatOff, 0, VNumSer::kFormatWidth);
}

// Counter blocks lost to a short or emptied "vnum" are added fresh and
// raised past the numbers the stored vouchers carry (the voucher store
// opens before the numbering).
int RecoverNumbering() {
  CVNum& vnum = VNum();
  const int32_t books = core::Company().hdr.booksCount;
  if (!vnum.BlocksMissing(books)) return 1;
  // Only a writer numbers vouchers: a company closed to writing reads its
  // books without the missing counters and leaves them to an open that may
  // write (making them would be refused, and the open with it).
  if (core::Company().ClosedToWriting()) return 1;
  const int32_t intact = vnum.BlockCount();
  if (books > 0 && !vnum.Extend(core::MakeDate(books - 1, 1))) return 0;
  CVouList& store = VouList();
  CVoucher v(0);
  for (int32_t id = 0; id < store.VouCount(); ++id)
    if (store.Read(id, v, kVpHeader)) vnum.Recover(v, intact);
  return 1;
}

}  // namespace

void JoinVoucherFiles(core::CCompany& company, core::Joins& joins) {
  using core::CCompany;
  company.Join(CCompany::kVouchers, {
      [] { return VouList().Create(); },
      [] { return VouList().Open(); },
      [] { VouList().Close(); },
      // The rebuild's "Scanning Vouchers" pass; "Posting Vouchers" runs in
      // the rebuild's epilogue once every table has been reset.
      [] { return VouList().ScanAll(); }}, joins);
  company.Join(CCompany::kNumbering, {
      [] { return VNum().Create(); },
      [] { return VNum().Open() && RecoverNumbering(); },
      [] { VNum().Close(); },
      nullptr}, joins);
  company.NameFiles(CCompany::kVouchers,
                    {"voulist", "asplit", "isplit", "csplit", "osb", "remark", "addInfo", "stat", "regTot"});
  company.NameFiles(CCompany::kNumbering, {"vnumsch", "vnum"});
  // Their records are read by the checks below.
  company.NameRecordFiles(CCompany::kVouchers, {{"voulist", int32_t(kVouHdrSize)},
                                                {"isplit", int32_t(kISplitSize)},
                                                {"asplit", int32_t(kASplitSize)},
                                                {"csplit", int32_t(kCSplitSize)},
                                                {"osb", int32_t(kOsbSplitSize)},
                                                {"prboes", int32_t(kDayRecSize)},
                                                {"stat", int32_t(kStatRecSize)},
                                                {"regTot", int32_t(kRegTotRecSize)}});
  company.NameRecordFiles(CCompany::kNumbering, {{"vnumsch", int32_t(kVNumSerSize)}});
  // Every voucher header, and every line of a live one, passes the check a
  // read makes; the numbering's open reads every series.
  company.JoinCheck(CCompany::kVouchers, [](const std::string& folder) {
    if (core::FileFault f = core::CheckRecordFile(
            folder, "voulist", int32_t(kVouHdrSize), 0,
            [](const uint8_t* rec, int32_t i) { return ValidateVouHdr(rec, i, 0, 0) != 0; }))
      return f;
    if (core::FileFault f = CheckVoucherLines(folder)) return f;
    return CheckVoucherTotals(folder);
  });
  company.JoinCheck(CCompany::kNumbering, [](const std::string& folder) {
    return core::CheckRecordFile(folder, "vnumsch", int32_t(kVNumSerSize), kVNumSeries,
                                 [](const uint8_t* rec, int32_t i) { return i >= kVNumSeries || SeriesReads(rec); });
  });
  joins.Listen(company.hooks.extendVoucherStats, [](int32_t lastMonth) { VouList().ExtendStat(lastMonth); });
  joins.Listen(company.hooks.extendNumbering,
               [](int32_t lastMonth) { VNum().Extend(core::MakeDate(lastMonth, 1)); });
  joins.Fill(company.hooks.countYearVouchers, [] { VouList().CountYear(); });
  joins.Listen(company.hooks.sectionRolledBack, [] {
    VouList().RefreshCounts();
    VouList().CountYear();
  });
}

}  // namespace model
