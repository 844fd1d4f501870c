// CAccMatrix: a sparse table of amounts indexed by pairs of account rows,
// kept in the file "amat%04d" of the company folder or in a temporary file.
//
// File: an array of 24-byte nodes. Nodes 0..14,999 are the head nodes
// (account i's total and the start of its chain); pair nodes are appended
// and linked at the end of their account's chain. Nodes are never removed.
#pragma once

#include <cstdint>
#include <string>

#include "core/store/durability.h"
#include "platform/sys/file.h"

namespace model {

constexpr size_t kAmatNodeSize = 24;
constexpr int kAmatHeads = 15000;

struct AmatNode {
  int32_t account = -1;  // -1 in a head node
  int32_t contra = -1;   // -1 in a head node
  double amount = 0;     // head: the account's total; pair: the pair's amount
  int32_t next = -1;     // next node of the chain, -1 = end

  bool operator==(const AmatNode&) const = default;
};
void EncodeAmatNode(const AmatNode& n, uint8_t* out);
AmatNode DecodeAmatNode(const uint8_t* in);

class CAccMatrix {
 public:
  CAccMatrix() = default;
  ~CAccMatrix();
  CAccMatrix(const CAccMatrix&) = delete;
  CAccMatrix& operator=(const CAccMatrix&) = delete;

  // Opens matrix n (0..9999) of the company folder, creating it with empty
  // heads when missing. 1/0.
  int Open(int n);
  // Opens matrix n only to be read: 0 when it is not there (or has no
  // whole heads). Its writes then fail.
  int OpenForReading(int n);
  // A temporary matrix (number -1), gone when closed. 1/0.
  int OpenTemp();
  // Recreates the current matrix empty. 1/0.
  int Reset();
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  int Number() const { return number_; }
  // "amat%04d" in the company folder.
  static std::string FileName(int n);
  // Drops what the company's numbered matrices hold for `account` (its
  // total, its chain, its amounts as a contra account), so that a new
  // account taking a deleted account's row starts clean.
  static void ClearAccountInAll(int account);

  // Pairs and totals; every operation with an account (or contra) outside
  // 0..14,999 does nothing and returns 0 (0.0 for the getters).
  int SetPair(int account, int contra, double amount);
  int AddPair(int account, int contra, double amount);
  int SubPair(int account, int contra, double amount);
  double GetPair(int account, int contra, int* found);
  int SetTotal(int account, double amount);
  int AddTotal(int account, double amount);
  int SubTotal(int account, double amount);
  double GetTotal(int account);
  // Iterates an account's pairs in chain order; the cursor holds the contra
  // account returned last, -1 to start. 1 with the next pair's amount in out
  // and its contra in the cursor; 0 at the end.
  int NextPair(int account, int* cursor, double* out);

 private:
  int WriteEmptyHeads();
  bool ReadNode(int64_t index, AmatNode* n) const;
  bool WriteNode(int64_t index, const AmatNode& n);
  int64_t NodeCount() const;
  // Walks the chain of `account` to the node with `contra`; sets *last to the
  // last node walked. -1 when not found.
  int64_t FindPair(int account, int contra, int64_t* last) const;
  int ChangeTotal(int account, double amount, int mode);

  plat::File file_;
  core::WriteTracker mark_{&file_};
  int number_ = -1;
};

}  // namespace model
