// COsb: the list of open bills ("osblist"). A voucher flagged CreateOsb stays
// listed while its party amount is not fully adjusted; posting opens and
// closes its entry (model/vouchers/post_vou.cpp). Also builds the rows of a party's
// open bills for the adjustment dialog. Layouts: docs/bills-and-documents.md.
//
// Invariants:
//  1. Row 0 is the header {0, -1, 0, first free}; a used row holds
//     {bill, party, side, -1}; a free row {0, -1, 0, next free}.
//  2. A bill voucher's header names its row (billRec) exactly while listed.
//  3. Free rows are reused before the file grows; a free head outside the
//     file (a damaged header) is not followed.
#pragma once

#include <cstdint>
#include <vector>

#include "core/recfile.h"
#include "platform/sys/file.h"

namespace model {

class CVoucher;

constexpr size_t kOsbListRecSize = 16;
constexpr size_t kOsbRowSize = 592;

// Row of "osblist" and of "osDoclst" (the third word is the side of a bill,
// the voucher type of a document).
struct OsListRec {
  int32_t vou = 0;
  int32_t party = -1;
  int32_t kind = 0;
  int32_t nextFree = -1;

  void Store(uint8_t* p) const;
  void Load(const uint8_t* p);
  bool operator==(const OsListRec&) const = default;
};

// The free-list table shared by the bill list and the document list.
class OsListFile {
 public:
  OsListFile(const char* name, const char* fatalName);
  int Create();
  int Open();
  void Close();
  // Rebuild: the file anew with its header; failures are fatal.
  void Reset();
  int32_t Add(int32_t vou, int32_t party, int32_t kind);
  void Remove(int32_t index);
  int Get(int32_t index, OsListRec& out);
  int32_t Count() { return held_ ? int32_t(heldBytes_.size() / kOsbListRecSize) : file_.GetCount(); }
  core::CRecFile& File() {
    Release();
    return file_;
  }
  // A pass that adds and removes many rows (the rebuild's posting pass)
  // holds the table in memory: Get, Put and Count use the copy until
  // Release writes it back whole. 0 when it cannot be read or written.
  int Hold();
  int Release();

 private:
  int Put(int32_t index, const OsListRec& rec);
  core::CRecFile file_;
  bool held_ = false;
  std::vector<uint8_t> heldBytes_;
  const char* fatalName_;
};

class COsb {
 public:
  COsb();
  int Create() { return list_.Create(); }
  int Open() { return list_.Open(); }
  void Close() { list_.Close(); }
  void Reset() { list_.Reset(); }
  int Hold() { return list_.Hold(); }
  int Release() { return list_.Release(); }

  int32_t AddBill(int32_t bill, int32_t party, int32_t side) { return list_.Add(bill, party, side); }
  void RemoveBill(int32_t index) { list_.Remove(index); }
  int GetRec(int32_t index, OsListRec& out) { return list_.Get(index, out); }
  int32_t RecCount() { return list_.Count(); }

  // Writes, as int32 at the file's end, the id of every open bill of the
  // party (-1 any) under the group (-1 any) on the sides asked for; the count.
  int32_t ListBills(plat::File& file, int32_t party, int withCredit, int withDebit, int32_t group);
  // Writes one 592-byte row per open bill of the party as it stands with
  // `voucher` being entered (its stored version `stored`, or nullptr);
  // the number of rows. `adjustedHere` gets the sum of line `lineIndex`'s
  // adjustments over the rows written.
  int32_t ListForParty(plat::File& file, int32_t party, int wantDebit, double& adjustedHere,
                       const CVoucher& voucher, int lineIndex, const CVoucher* stored);

 private:
  OsListFile list_;
};

// The bill list of the open company.
COsb& Osb();

}  // namespace model
