// CRecFile set-up, whole-file operations and the repairs made at open.
#include "core/store/recfile.h"

#include <algorithm>
#include <vector>

#include "core/store/context.h"
#include "core/store/recfile_commit.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"

namespace core {
namespace {

// The open tables whose counter waits to be brought into line.
std::vector<CRecFile*>& TablesWhoseCountWaits() {
  static std::vector<CRecFile*> tables;
  return tables;
}

void StopWaiting(CRecFile* table) {
  std::vector<CRecFile*>& v = TablesWhoseCountWaits();
  v.erase(std::remove(v.begin(), v.end(), table), v.end());
}

}  // namespace

void CtrRec::Encode(uint8_t* p) const {
  plat::PutU8(p, kOffBegin, begin);
  plat::PutI32(p, kOffCount, count);
  plat::PutU8(p, kOffEnd, end);
}

CtrRec CtrRec::Decode(const uint8_t* p) {
  CtrRec r;
  r.begin = plat::GetU8(p, kOffBegin);
  r.count = plat::GetI32(p, kOffCount);
  r.end = plat::GetU8(p, kOffEnd);
  return r;
}

CRecFile::CRecFile() = default;

CRecFile::CRecFile(const std::string& name, int32_t recSize, RecValidator validator) {
  Init(name, recSize, validator);
}

CRecFile::~CRecFile() { Close(); }

void CRecFile::Init(const std::string& name, int32_t recSize, RecValidator validator) {
  name_ = name.substr(0, kMaxName);
  recSize_ = recSize;
  validator_ = validator;
}

std::string CRecFile::DataPath() const { return plat::JoinPath(StoreCtx().CompanyPath(), name_); }

std::string CRecFile::FilePath(const char* ext) const { return DataPath() + ext; }

int CRecFile::Close() {
  StopWaiting(this);
  WriteBackHeldRecords();
  bool wasOpen = data_.IsOpen() || ctr_.IsOpen();
  // Writes since the last commit point become durable before the handle goes.
  dataMark_.Sync();
  ctrMark_.Sync();
  data_.Close();
  ctr_.Close();
  readsNewFiles_ = false;
  fileDev_ = fileIno_ = 0;
  ForgetKnownLengths();
  return wasOpen ? 1 : 0;
}

int32_t CRecFile::GetCount() const {
  if (recSize_ <= 0) return 0;
  int64_t size = Length();
  return size < 0 ? 0 : int32_t(size / recSize_);
}

int CRecFile::IsSizeWhole() const {
  if (recSize_ <= 0) return 1;
  int64_t size = Length();
  return size >= 0 && size % recSize_ == 0 ? 1 : 0;
}

int CRecFile::Create() {
  Close();
  std::string path = DataPath();
  // A commit left by a crash belongs to the table being replaced: the next
  // open must not copy it over the new, empty one.
  if (plat::FileExists(FilePath(kExtFlag))) {
    for (const char* ext : {kExtNewData, kExtNewCounter, kExtFlag}) plat::RemoveFile(FilePath(ext));
    SyncFolder(CompanyFolder());
  }
  {
    plat::File f = plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::CreateAlways);
    if (!f.IsOpen()) return 0;
    SyncFile(f);
  }
  if (!CreateCounter(0)) return 0;
  ctr_.Close();
  SyncFolder(CompanyFolder());
  return 1;
}

// Creates (or empties) the counter file holding `count` and keeps it open.
bool CRecFile::CreateCounter(int32_t count) {
  WriteBackHeldRecords();
  ctrMark_.Sync();  // pending writes of a handle about to be replaced
  ctr_ = plat::OpenFile(FilePath(kExtCounter), plat::Access::ReadWrite, plat::Share::DenyNone,
                        plat::Disposition::CreateAlways);
  if (!ctr_.IsOpen()) return false;
  ctr_.AllowWriteMap();
  if (!WriteCount(count) || !ctrMark_.Sync()) {
    ctr_.Close();
    return false;
  }
  return true;
}

bool CRecFile::ReadCount(CtrRec* rec) {
  uint8_t buf[CtrRec::kSize];
  if (ctr_.ReadAt(buf, sizeof buf, 0) != sizeof buf) return false;
  *rec = CtrRec::Decode(buf);
  return true;
}

bool CRecFile::WriteCount(int32_t count) {
  uint8_t buf[CtrRec::kSize];
  CtrRec rec;
  rec.count = count;
  rec.Encode(buf);
  if (ctr_.WriteAt(buf, sizeof buf, 0) != sizeof buf) {
    NoteRefusedWrite();
    return false;
  }
  ctrMark_.Written();
  return true;
}

bool CRecFile::OpenData(plat::Share share) {
  WriteBackHeldRecords();
  dataMark_.Sync();
  data_ = plat::OpenFile(readsNewFiles_ ? FilePath(kExtNewData) : DataPath(), plat::Access::ReadWrite, share,
                         plat::Disposition::OpenExisting);
  data_.AllowWriteMap();
  ForgetKnownLengths();
  LearnFileKey();
  return data_.IsOpen();
}

bool CRecFile::OpenCounter() {
  WriteBackHeldRecords();
  ctrMark_.Sync();
  ctr_ = plat::OpenFile(FilePath(readsNewFiles_ ? kExtNewCounter : kExtCounter), plat::Access::ReadWrite,
                        plat::Share::DenyNone, plat::Disposition::OpenExisting);
  ctr_.AllowWriteMap();
  return ctr_.IsOpen();
}

int CRecFile::Open() { return OpenShared(plat::Share::DenyNone); }

int CRecFile::OpenExcl() { return OpenShared(plat::Share::DenyAll); }

int CRecFile::OpenShared(plat::Share share) {
  Close();
  countDisagreed_ = false;
  newFilesShare_ = share;
  if (!Recover()) return 0;
  if (!OpenData(share)) return 0;
  if (recSize_ == 0) return 1;
  if (!CheckCount(share)) {
    Close();
    return 0;
  }
  return 1;
}

CountAction CountActionAtOpen(bool counterRead, const CtrRec& rec, int32_t sizeCount) {
  // A negative count is as damaged as a bad marker: cutting to it would
  // throw the whole table away.
  if (!counterRead || !rec.IsValid() || rec.count < 0) return CountAction::kRecreate;
  if (rec.count == sizeCount) return CountAction::kNone;
  return rec.count < sizeCount ? CountAction::kCut : CountAction::kRaise;
}

// Brings the counter into line with the data file. The data file is open.
int CRecFile::CheckCount(plat::Share share) {
  int32_t sizeCount = GetCount();
  CtrRec rec;
  const bool read = OpenCounter() && ReadCount(&rec);
  const CountAction action = CountActionAtOpen(read, rec, sizeCount);
  if (action == CountAction::kNone) return 1;
  // Where the files are only read, or the company is closed to writing,
  // nothing is brought into line: a count that disagrees asks for the
  // rebuild all the same, which such an open refuses to make (it says so),
  // but in a table saved only whole, where it is damage left to the owner;
  // a counter that cannot be read is not needed to read the records (which
  // the data file's size counts), and none is made.
  if (StoreCtx().FilesReadOnly() || plat::IsClosedToWriting(DataPath())) {
    if (action == CountAction::kRecreate) return 1;
    countDisagreed_ = true;
    if (!savedWhole_) StoreCtx().SetRebuild(StoreContext::kRebuildCounterMismatch, name_);
    return 1;
  }
  // A counter a crash left behind its data, or ahead of it, is settled as
  // part of the recovery that precedes the rebuild of the books: while
  // other computers may still be at work in the company (their next write
  // would find the file cut under it), it only waits for that rebuild. A
  // table saved only whole holds no stopped writer's trace and nothing of
  // the books is derived from it: it is brought into line at once.
  if (action != CountAction::kRecreate && !savedWhole_) {
    StoreCtx().SetRebuild(StoreContext::kRebuildCounterMismatch, name_);
    if (StoreCtx().countsWait) {
      countDisagreed_ = true;
      StopWaiting(this);
      TablesWhoseCountWaits().push_back(this);
      return 1;
    }
  }
  return BringCountInLine(action, rec, share);
}

int CRecFile::BringCountInLine(CountAction action, const CtrRec& rec, plat::Share share) {
  if (action == CountAction::kCut) {
    // Records past the declared count were never committed: cut them.
    if (!Truncate(rec.count)) return 0;
    if (!OpenData(share)) return 0;
    return OpenCounter() ? 1 : 0;
  }
  if (action == CountAction::kRaise) return WriteCount(GetCount()) ? 1 : 0;
  if (action != CountAction::kRecreate) return 1;
  // Missing or damaged counter: recreated from the data size, no rebuild.
  ctr_.Close();
  if (!CreateCounter(GetCount())) return 0;
  SyncFolder(CompanyFolder());
  return 1;
}

bool CRecFile::CountsWaiting() { return !TablesWhoseCountWaits().empty(); }

void CRecFile::ForgetWaitingCounts() {
  for (CRecFile* table : TablesWhoseCountWaits()) table->countDisagreed_ = false;
  TablesWhoseCountWaits().clear();
}

bool CRecFile::SettleWaitingCounts() {
  bool ok = true;
  while (!TablesWhoseCountWaits().empty()) {
    CRecFile* table = TablesWhoseCountWaits().back();
    TablesWhoseCountWaits().pop_back();
    table->countDisagreed_ = false;
    if (!table->data_.IsOpen()) continue;
    const int32_t sizeCount = table->GetCount();
    CtrRec rec;
    const bool read = table->OpenCounter() && table->ReadCount(&rec);
    const CountAction action = CountActionAtOpen(read, rec, sizeCount);
    if (!table->BringCountInLine(action, rec, table->newFilesShare_)) ok = false;
  }
  return ok;
}

}  // namespace core
