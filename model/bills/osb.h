// COsb: the list of open bills ("osblist"). A voucher flagged CreateOsb stays
// listed while its party amount is not fully adjusted; posting opens and
// closes its entry (model/vouchers/posting/vouposting.cpp). Also builds the rows of a party's
// open bills for the adjustment dialog. Layouts: docs/bills-and-documents.md.
//
// Invariants: those of the rows (model/vouchers/posting/oslist.h), a used row being
// {bill, party, side, -1}; a bill voucher's header names its row (billRec)
// exactly while listed.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/vouchers/posting/oslist.h"
#include "platform/sys/file.h"

namespace model {

class CVoucher;

constexpr size_t kOsbRowSize = 592;

// What the bill list and the document list share: their rows and lifecycle.
class COsList {
 public:
  int Create() { return rows_.Create(); }
  int Open() { return rows_.Open(); }
  void Close() { rows_.Close(); }
  void Reset() { rows_.Reset(); }
  int Hold() { return rows_.Hold(); }
  int Release() { return rows_.Release(); }
  int GetRec(int32_t index, OsListRec& out) { return rows_.Get(index, out); }
  int32_t RecCount() { return rows_.Count(); }

 protected:
  explicit COsList(OsListFile& rows) : rows_(rows) {}
  OsListFile& rows_;
};

// The sides of the open bills a listing takes: credit bills (the list's
// kind 1) and debit bills; both unless said.
struct BillSides {
  bool credit = true;
  bool debit = true;
};

class COsb : public COsList {
 public:
  COsb() : COsList(BillRows()) {}

  int32_t AddBill(int32_t bill, int32_t party, int32_t side) { return rows_.Add(bill, party, side); }
  void RemoveBill(int32_t index) { rows_.Remove(index); }

  // Writes, as int32 at the file's end, the id of every open bill of the
  // party (-1 any) under the group (-1 any) on the sides asked for; the count.
  int32_t ListBills(plat::File& file, int32_t party, BillSides sides, int32_t group);
  // The open bills of every party on the sides asked for, as ListBills
  // would list them party by party: (party, voucher id) in list order. One
  // walk of the list where a statement of many parties would make one each.
  std::vector<std::pair<int32_t, int32_t>> OpenBillsByParty(BillSides sides = {});
  // Writes one 592-byte row per open bill of the party as it stands with
  // `voucher` being entered (its stored version `stored`, or nullptr);
  // the number of rows. `adjustedHere` gets the sum of line `lineIndex`'s
  // adjustments over the rows written.
  int32_t ListForParty(plat::File& file, int32_t party, int wantDebit, double& adjustedHere,
                       const CVoucher& voucher, int lineIndex, const CVoucher* stored);
};

// The bill list of the open company.
COsb& Osb();

}  // namespace model
