// CAccMatrix over its node file.
#include "model/accounts/amat.h"

#include <cstdio>
#include <vector>

#include "core/company/global.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"

namespace model {
namespace {

// Stores amounts per account and per pair of accounts in a file of equal nodes, where the account
// number is also the index of its head node. The head holds the account's total and starts a chain
// of pair nodes, which FindPair walks for the pair operations. New pairs go to the end of the file
// and are then linked from the last node of the chain. Opening a matrix closes the one held
// before, and writes are reported to mark_, which Close syncs before the handle goes.
bool ValidAccount(int a) { return a >= 0 && a < kAmatHeads; }

}  // namespace

// The fields fill 20 bytes and the zero at offset 20 brings the node to its full 24.
// DecodeAmatNode ignores that last field.
void EncodeAmatNode(const AmatNode& n, uint8_t* out) {
  plat::PutI32(out, 0, n.account);
  plat::PutI32(out, 4, n.contra);
  plat::PutF64(out, 8, n.amount);
  plat::PutI32(out, 16, n.next);
  plat::PutI32(out, 20, 0);  // reserved
}

AmatNode DecodeAmatNode(const uint8_t* in) {
  AmatNode n;
  n.account = plat::GetI32(in, 0);
  n.contra = plat::GetI32(in, 4);
  n.amount = plat::GetF64(in, 8);
  n.next = plat::GetI32(in, 16);
  return n;
}

CAccMatrix::~CAccMatrix() { Close(); }

std::string CAccMatrix::FileName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "amat%04d", n);
  return plat::JoinPath(core::Global().CompanyPath(), name);
}

// The sync needs the handle still open, so it comes before file_.Close. The open methods call this
// first, so it also has to work on a matrix that holds no file.
void CAccMatrix::Close() {
  // Each write is made durable with the change section's end; a closing
  // handle syncs what it still holds.
  mark_.Sync();
  mark_.Forget();
  file_.Close();
  number_ = -1;
}

void CAccMatrix::ClearAccountInAll(int account) {
  if (!ValidAccount(account)) return;
  std::string folder = core::Global().CompanyPath();
  for (const std::string& name : plat::ListFolder(folder, "amat????")) {
    int n = -1;
    if (std::sscanf(name.c_str() + 4, "%d", &n) != 1 || n < 0 || n > 9999) continue;
    CAccMatrix m;
    if (!m.Open(n)) continue;
    // An empty head sets the total to 0 and next to -1, which cuts the whole chain off at once.
    // Its pair nodes stay in the file but can no longer be reached from this head.
    m.WriteNode(account, AmatNode());
    int64_t count = m.NodeCount();
    AmatNode node;
    // Pair nodes start after the 15,000 heads. Amounts held against the account by others become 0
    // but their nodes stay linked, since unlinking one would mean changing its predecessor;
    // GetPair still finds such a pair, with 0.
    for (int64_t i = kAmatHeads; i < count; ++i) {
      if (!m.ReadNode(i, &node)) break;
      if (node.contra == account && node.amount != 0) {
        node.amount = 0;
        m.WriteNode(i, node);
      }
    }
  }
}

// The matrix held before is closed even when n is out of range. A file shorter than its heads,
// 15,000 * 24 = 360,000 bytes, is emptied and given new heads like a new one.
int CAccMatrix::Open(int n) {
  Close();
  if (n < 0 || n > 9999) return 0;
  std::string path = FileName(n);
  bool existed = plat::FileExists(path);
  file_ = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                         existed ? plat::Disposition::OpenExisting : plat::Disposition::CreateAlways);
  if (!file_.IsOpen()) return 0;
  number_ = n;
  if (!existed || file_.Size() < int64_t(kAmatHeads * kAmatNodeSize)) {
    if (!WriteEmptyHeads()) {
      Close();
      return 0;
    }
  }
  return 1;
}

// Unlike Open, this neither creates a missing file nor repairs a short one, as the handle is for
// reading.
int CAccMatrix::OpenForReading(int n) {
  Close();
  if (n < 0 || n > 9999) return 0;
  file_ = plat::OpenFile(FileName(n), plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!file_.IsOpen() || file_.Size() < int64_t(kAmatHeads * kAmatNodeSize)) {
    Close();
    return 0;
  }
  number_ = n;
  return 1;
}

int CAccMatrix::OpenTemp() {
  Close();
  file_ = plat::OpenTempFile();
  if (!file_.IsOpen()) return 0;
  number_ = -1;
  if (!WriteEmptyHeads()) {
    Close();
    return 0;
  }
  return 1;
}

int CAccMatrix::Reset() {
  if (number_ < 0) return OpenTemp();
  // The number is copied because Open starts with Close, which sets number_ to -1.
  int n = number_;
  if (!file_.IsOpen() || !file_.Truncate(0)) return Open(n);
  return WriteEmptyHeads();
}

// Truncating first drops the pair nodes that the new heads would no longer link to. The heads must
// be written out, because a head filled with zero bytes would have next 0 instead of the -1 that
// marks the end.
int CAccMatrix::WriteEmptyHeads() {
  std::vector<uint8_t> buf(size_t(kAmatHeads) * kAmatNodeSize);
  AmatNode empty;
  for (int i = 0; i < kAmatHeads; ++i) EncodeAmatNode(empty, buf.data() + size_t(i) * kAmatNodeSize);
  if (!file_.Truncate(0)) return 0;
  bool ok = file_.WriteAt(buf.data(), buf.size(), 0) == buf.size();
  // The write is reported even if it came up short, since part of it may have reached the file.
  mark_.Written();
  return ok ? 1 : 0;
}

// The division drops an unfinished node at the end: 360,030 bytes count as 15,001 nodes. The next
// append then starts at that node's offset and overwrites the remainder.
int64_t CAccMatrix::NodeCount() const {
  int64_t size = file_.Size();
  return size < 0 ? 0 : size / int64_t(kAmatNodeSize);
}

bool CAccMatrix::ReadNode(int64_t index, AmatNode* n) const {
  uint8_t b[kAmatNodeSize];
  if (file_.ReadAt(b, sizeof b, index * int64_t(kAmatNodeSize)) != sizeof b) return false;
  *n = DecodeAmatNode(b);
  return true;
}

bool CAccMatrix::WriteNode(int64_t index, const AmatNode& n) {
  uint8_t b[kAmatNodeSize];
  EncodeAmatNode(n, b);
  bool ok = file_.WriteAt(b, sizeof b, index * int64_t(kAmatNodeSize)) == sizeof b;
  mark_.Written();
  return ok;
}

// Pair nodes are only ever appended after their predecessor, so a sound
// chain strictly ascends; a link that does not (a damaged file) ends the walk
// instead of looping or reading outside the file.
int64_t CAccMatrix::FindPair(int account, int contra, int64_t* last) const {
  int64_t count = NodeCount();
  int64_t at = account;
  *last = -1;
  AmatNode n;
  // If the head cannot be read, *last stays -1, which tells SetPair that there is no node to link
  // from.
  if (!ReadNode(at, &n)) return -1;
  *last = at;
  while (n.next > at && n.next < count) {
    at = n.next;
    if (!ReadNode(at, &n)) return -1;
    *last = at;
    if (n.contra == contra) return at;
  }
  return -1;
}

// An existing pair is changed in place, so a contra account is not added twice to one chain. In a
// fresh matrix the first pair of account 5 becomes node 15,000, and head 5 then gets next =
// 15,000.
int CAccMatrix::SetPair(int account, int contra, double amount) {
  if (!file_.IsOpen() || !ValidAccount(account) || !ValidAccount(contra)) return 0;
  int64_t last;
  int64_t at = FindPair(account, contra, &last);
  AmatNode n;
  if (at >= 0) {
    if (!ReadNode(at, &n)) return 0;
    n.amount = amount;
    return WriteNode(at, n) ? 1 : 0;
  }
  if (last < 0) return 0;
  int64_t fresh = NodeCount();
  AmatNode tail;
  // The tail is read whole because WriteNode replaces all 24 bytes; its amount and accounts must
  // survive the change of next.
  if (!ReadNode(last, &tail)) return 0;
  // Write the new node before linking it, so a failed append leaves the
  // chain as it was.
  if (!WriteNode(fresh, AmatNode{account, contra, amount, -1})) return 0;
  tail.next = int32_t(fresh);
  return WriteNode(last, tail) ? 1 : 0;
}

int CAccMatrix::AddPair(int account, int contra, double amount) {
  if (!file_.IsOpen() || !ValidAccount(account) || !ValidAccount(contra)) return 0;
  int64_t last;
  int64_t at = FindPair(account, contra, &last);
  // A pair that does not exist yet counts as 0, so the amount becomes its first value.
  if (at < 0) return SetPair(account, contra, amount);
  AmatNode n;
  if (!ReadNode(at, &n)) return 0;
  n.amount += amount;
  return WriteNode(at, n) ? 1 : 0;
}

int CAccMatrix::SubPair(int account, int contra, double amount) {
  if (!file_.IsOpen() || !ValidAccount(account) || !ValidAccount(contra)) return 0;
  int64_t last;
  int64_t at = FindPair(account, contra, &last);
  // Subtracting does not create a pair: a missing one returns 0 and the file stays unchanged.
  if (at < 0) return 0;
  AmatNode n;
  if (!ReadNode(at, &n)) return 0;
  n.amount -= amount;
  return WriteNode(at, n) ? 1 : 0;
}

// The found flag separates a pair stored with amount 0 from one that does not exist, as both
// return 0.0.
double CAccMatrix::GetPair(int account, int contra, int* found) {
  if (found) *found = 0;
  if (!file_.IsOpen() || !ValidAccount(account) || !ValidAccount(contra)) return 0.0;
  int64_t last;
  int64_t at = FindPair(account, contra, &last);
  AmatNode n;
  if (at < 0 || !ReadNode(at, &n)) return 0.0;
  if (found) *found = 1;
  return n.amount;
}

// Mode 0 sets, 1 adds and any other value subtracts. No chain is walked, and the head is read
// before it is written so that its next link is kept.
int CAccMatrix::ChangeTotal(int account, double amount, int mode) {
  if (!file_.IsOpen() || !ValidAccount(account)) return 0;
  AmatNode n;
  if (!ReadNode(account, &n)) return 0;
  if (mode == 0) n.amount = amount;
  else if (mode == 1) n.amount += amount;
  else n.amount -= amount;
  return WriteNode(account, n) ? 1 : 0;
}

int CAccMatrix::SetTotal(int account, double amount) { return ChangeTotal(account, amount, 0); }
int CAccMatrix::AddTotal(int account, double amount) { return ChangeTotal(account, amount, 1); }
int CAccMatrix::SubTotal(int account, double amount) { return ChangeTotal(account, amount, 2); }

double CAccMatrix::GetTotal(int account) {
  if (!file_.IsOpen() || !ValidAccount(account)) return 0.0;
  AmatNode n;
  return ReadNode(account, &n) ? n.amount : 0.0;
}

// The cursor is a contra account and not a node position, so each call walks the chain again from
// the head to find its place. For contras 7 and 9 the cursor goes from -1 to 7 to 9, and the
// following call returns 0 and leaves it at 9.
int CAccMatrix::NextPair(int account, int* cursor, double* out) {
  if (!file_.IsOpen() || !ValidAccount(account) || !cursor) return 0;
  int64_t at = account;
  if (*cursor != -1) {
    int64_t last;
    at = FindPair(account, *cursor, &last);
    if (at < 0) return 0;
  }
  AmatNode n;
  if (!ReadNode(at, &n)) return 0;
  // This is the same check as in FindPair: a next of -1, or one pointing backwards or past the
  // end, finishes the iteration.
  if (n.next <= at || n.next >= NodeCount()) return 0;
  AmatNode next;
  if (!ReadNode(n.next, &next)) return 0;
  if (out) *out = next.amount;
  *cursor = next.contra;
  return 1;
}

}  // namespace model
