// VouPosting: the last stop of a voucher's route (after the checks of
// vouchecks.h and the records of vourecords.h). Posting and unposting of a
// stored voucher: account and stock balances, the base documents' adjusted
// quantities, the voucher's own pending-document or open-bill row, the bills
// it adjusts, "regTot", "stat" and the use counts of other tables. Both run
// inside the caller's change section; Unpost takes back exactly what Post did.
#pragma once

#include <cstdint>
#include <memory>

#include "model/vouchers/buffer/voucher.h"

namespace model {

struct VouFiles;

// How VouPosting::Post posts a voucher: as imported, the bases' adjusted
// quantities and the bills it adjusts are left as the source company had
// them (the import's closing rebuild sets them).
struct VouPostAsk {
  bool importing = false;
};

// Which of a voucher's names VouPosting::CountLines counts (item lines'
// items, account lines' accounts and cost centres), and which way.
struct VouCountAsk {
  bool items = false;
  bool lines = false;
  bool up = false;  // posting (true) or unposting (false)
};

class VouPosting {
 public:
  explicit VouPosting(VouFiles& files) : files_(files) {}
  VouPosting(const VouPosting&) = delete;
  VouPosting& operator=(const VouPosting&) = delete;

  int Post(CVoucher& v, int32_t id, const VouPostAsk& ask = {});
  int Unpost(CVoucher& v, int32_t id);
  // Adds `amount` to what is adjusted against bill `bill` and links (`link`
  // 1) or unlinks adjustment record `n` in its chain; the bill's row follows.
  int AdjustBill(int32_t bill, double amount, int link, int32_t n);
  // Writes back the item lines of base voucher `baseId` with their adjusted
  // quantities, and its pending-document row and flag.
  int PutBaseItems(int32_t baseId, CVoucher& base);
  int AddRegTot(int32_t date, int type, double amount, int count);

 private:
  int PostBases(CVoucher& v, double sign);
  void CountLines(const CVoucher& v, const VouCountAsk& ask);
  void CountItemAccs(const CVoucher& v, int up);
  // A bill row for voucher `id` on the side its remaining amount gives.
  int32_t AddBillRow(int32_t id, const VouHdr& h);
  int StatAdd(int32_t date, int32_t delta);

  VouFiles& files_;
  std::unique_ptr<CVoucher> baseBuf_;  // the base voucher being adjusted
};

}  // namespace model
