// The rows of the open-bill list ("osblist") and of the pending-document
// list ("osDoclst"): one free-list table each, whose entries posting opens and
// closes (model/vouchers/posting/vouposting.cpp). The lists' readers are COsb and
// COsDoc (model/bills). Layouts: docs/bills-and-documents.md.
//
// Invariants:
//  1. Row 0 is the header {0, -1, 0, first free}; a used row holds
//     {vou, party, kind, -1}; a free row {0, -1, 0, next free}.
//  2. Free rows are reused before the file grows; a free head outside the
//     file (a damaged header) is not followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/store/recfile.h"

namespace model {

constexpr size_t kOsbListRecSize = 16;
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

// The rows of list `name` ("osblist" or "osDoclst") of a company folder that
// is not open, read as the lists read them: the header and free rows link
// only to rows of the file, and a row in use names a voucher and an account
// of the folder and links nowhere. Only reads.
core::FileFault CheckOsRows(const std::string& folder, const std::string& name);

// The rows of the open company's bill list and document list.
OsListFile& BillRows();
OsListFile& DocRows();

}  // namespace model
