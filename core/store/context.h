// StoreContext: what the store (record files, text heaps, the commit journal,
// change sections) needs of its owner - the company folder, the mode, the
// batch flag, where a rebuild request goes and who hears of section starts
// and ends. The owner hands its context over (SetStoreContext); the store
// never reaches above itself for these.
#pragma once

#include <functional>
#include <string>

namespace core {

class StoreContext {
 public:
  // Rebuild reasons (see SetRebuild).
  enum RebuildReason {
    kRebuildOldReport = 1,
    kRebuildErrorReport = 2,
    kRebuildCrashedWriter = 3,
    kRebuildOldVersion = 4,
    kRebuildMissingPostings = 6,
    kRebuildCounterMismatch = 7,
    kRebuildVoucherStore = 8,
    // A writer stopped inside a script's own batch (its StartExclusive
    // section): part of the batch may be in the books.
    kRebuildCrashedBatch = 9,
  };

  // The open company's folder (empty when none): where the store's files are.
  const std::string& CompanyPath() const { return companyPath_; }
  // A new folder (or none) is read and written as usual until said otherwise.
  void SetCompanyPath(const std::string& path);

  // The company's files are only read: a read-only open of a company this
  // program cannot write (its folder or its lock files). Every file of the
  // folder is then opened for reading (plat::SetReadOnlyFolder), nothing is
  // made there, and the sections write no lock: they read under the
  // readers' lock (core/store/sync.h).
  bool FilesReadOnly() const { return filesReadOnly_; }
  void SetFilesReadOnly(bool on);

  // 1 = the open company is shared and changes take the network locks.
  int networkFlag = 0;
  // 1 while a text command file is being imported: a commit is journaled
  // without waiting for the disk (the import syncs at its end).
  int importing = 0;
  // 1 while the books are being rebuilt.
  bool rebuildRunning = false;
  // While the company's open cannot yet repair (other computers may be at
  // work in it): a table whose counter is unlike its data is only recorded
  // (CRecFile::CountsWaiting), never cut or raised.
  bool countsWait = false;

  // The rebuild request of the open company's books; detail is cut to 99
  // characters. The latest reason is kept, but a script's batch cut short
  // keeps its own against what follows from it (a counter unlike its
  // records, postings or voucher counts missing).
  void SetRebuild(int reason, const std::string& detail = "");
  bool RebuildPending() const { return rebuildPending_; }
  int RebuildReasonCode() const { return rebuildReason_; }
  const std::string& RebuildDetail() const { return rebuildDetail_; }
  void ClearRebuild();

  // Listeners of the owner; unset ones are skipped.
  // The start of every outermost section, after its lock is taken.
  std::function<void()> sectionStarted;
  // The start of every outermost write section, after its lock is taken
  // (also one inside a read section of this program).
  std::function<void()> writeSectionStarted;
  // The start of exclusive use taken while the company was shared
  // (CSync::BeginExclusive): the header is taken up from the disk, as a
  // write section's start takes it, since the work that follows writes
  // outside sections.
  std::function<void()> exclusiveStarted;
  // The end of every outermost write section.
  std::function<void()> sectionEnded;
  // A write section was rolled back: its files are as before it began, and
  // what the owner counted in memory from them is counted again.
  std::function<void()> sectionRolledBack;
  // Whether the company's books may be written now: 0, or the message that
  // refuses it (57726 a read-only open, 57727 a user with Read Only
  // Access). Asked at the start of every section that writes the books
  // (core::WritesBooks), after the start took up the header from the disk.
  std::function<int()> booksRefusal;
  // A commit the disk did not confirm requested a rebuild: keep the request
  // where the next open finds it.
  std::function<void()> keepRebuildRequest;
  // Whether the open company's books are put back at the next open after a
  // writer stopped, rather than rebuilt from vouchers (a consolidated
  // company: its figures come from its members).
  std::function<bool()> booksPutBack;
  // The commit point of every outermost write section that wrote the
  // company's files (`section` its id), once its writes are durable and
  // before its mark is cleared, the lock still held: the owner keeps what
  // only a copy can give back after a later stop as this commit left it (a
  // consolidated company's books, core/store/kept_books.h).
  std::function<void(int section)> booksCommitted;
  // The current user's name, written when the company is taken for exclusive use.
  std::function<std::string()> userName;

 private:
  std::string companyPath_;
  bool filesReadOnly_ = false;
  bool rebuildPending_ = false;
  int rebuildReason_ = 0;
  std::string rebuildDetail_;
};

// The context the store works in: the one its owner gave, or a default one
// (no company folder, exclusive mode) until then.
StoreContext& StoreCtx();
// Gives the store its context (not owned; must outlive the store's use);
// null restores the default one.
void SetStoreContext(StoreContext* ctx);

}  // namespace core
