// The voucher store in the company's lifecycle. Rebuild order (the company
// runs the table steps in its fixed order, then the epilogue): postings
// cleared (accounts), bill list and document list emptied, "Scanning
// Vouchers", batch balances reset, then in the epilogue "Posting Vouchers".
#include "model/join/store_join.h"

#include "core/company/company.h"
#include "model/counter/counter_join.h"
#include "model/custom/custom_join.h"
#include "model/accounts/acc.h"
#include "model/bills/batch.h"
#include "platform/sys/fs.h"
#include "model/vouchers/buffer/batchrec.h"
#include "model/vouchers/records/cusheap.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/posting/oslist.h"
#include "model/bills/osb.h"
#include "model/bills/osdoc.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/store/voutables.h"

namespace model {

void JoinVoucherTables(core::CCompany& company, core::Joins& joins) {
  JoinVoucherFiles(company, joins);
  // The custom fields (with the heap of their values, which holds each
  // voucher's custom values too) and the custom types.
  VouList().SetCusHeap(&CusHeap());
  joins.Hold(core::Listening([] { VouList().SetCusHeap(nullptr); }));
  JoinCustomTables(company, joins);
  JoinCounterTables(company, joins);
}

void JoinVoucherStore(core::Joins& joins) {
  core::CCompany& co = core::Company();
  CVouList& store = VouList();
  store.SetBatchStore(&BatchList());
  joins.Hold(core::Listening([] { VouList().SetBatchStore(nullptr); }));
  JoinVoucherTables(co, joins);
  co.Join(core::CCompany::kBatches, {
      .create = [] { return BatchList().Create(); },
      .open = [] { return BatchList().Open(); },
      .close = [] { BatchList().Close(); },
      .rebuild = [] { return BatchList().ResetBalances(); },
  }, joins);
  co.Join(core::CCompany::kOsBills, {
      .create = [] { return Osb().Create(); },
      .open = [] { return Osb().Open(); },
      .close = [] { Osb().Close(); },
      .rebuild = [] {
        Osb().Reset();
        return 1;
      },
  }, joins);
  co.Join(core::CCompany::kOsDocs, {
      .create = [] { return OsDoc().Create(); },
      .open = [] { return OsDoc().Open(); },
      .close = [] { OsDoc().Close(); },
      .rebuild = [] {
        OsDoc().Reset();
        return 1;
      },
  }, joins);
  co.NameFiles(core::CCompany::kBatches, {"batch", "batchOs"});
  co.NameFiles(core::CCompany::kOsBills, {"osblist"});
  co.NameFiles(core::CCompany::kOsDocs, {"osDoclst"});
  co.NameRecordFiles(core::CCompany::kBatches,
                     {{"batch", int32_t(kBatchRecSize)}, {"batchOs", int32_t(kBatchOsRecSize)}});
  // Each row of "batchOs" names a batch of "batch" and an item, or is free
  // and links on to another row (the layout in model/bills/batch.h).
  co.JoinCheck(core::CCompany::kBatches, [](const std::string& folder) {
    const int64_t batches = plat::FileSize(plat::JoinPath(folder, "batch")) / int64_t(kBatchRecSize);
    const int64_t rows = plat::FileSize(plat::JoinPath(folder, "batchOs")) / int64_t(kBatchOsRecSize);
    return core::CheckRecordFile(folder, "batchOs", int32_t(kBatchOsRecSize), 1, [&](const uint8_t* rec, int32_t) {
      BatchOsRec r;
      r.Load(rec);
      if (r.batch == -1) return r.item == -1 && r.nextFree >= -1 && r.nextFree < rows;
      return r.item >= 0 && r.batch >= 0 && r.batch < batches && r.nextFree == -1;
    });
  });
  co.NameRecordFiles(core::CCompany::kOsBills, {{"osblist", int32_t(kOsbListRecSize)}});
  co.NameRecordFiles(core::CCompany::kOsDocs, {{"osDoclst", int32_t(kOsbListRecSize)}});
  co.JoinCheck(core::CCompany::kOsBills, [](const std::string& folder) { return CheckOsRows(folder, "osblist"); });
  co.JoinCheck(core::CCompany::kOsDocs, [](const std::string& folder) { return CheckOsRows(folder, "osDoclst"); });
  co.NameRecordFiles(core::CCompany::kCopiedVouchers, {{"cpvou", int32_t(kCpVouRecSize), nullptr, true}});
  co.Join(core::CCompany::kCopiedVouchers, {
      .create = nullptr,
      .open = [] { return CpVou().Open(); },
      .close = [] { CpVou().Close(); },
      .rebuild = nullptr,
  }, joins);
  AccList().SetBatchQtyHook([](int batch, double qty) { BatchList().AddQty(batch, -1, qty); });
  joins.Hold(core::Listening([] { AccList().SetBatchQtyHook(nullptr); }));
  joins.Fill(co.hooks.clearAddedVouchers, [] { VouAddedList().Clear(); });
  // The vouchers are posted again after every table has been reset.
  joins.Fill(co.hooks.rebuildEpilogue, [] { VouList().PostAll(); });
}

}  // namespace model
