// Kept books: the company's files as a write section found them, copied
// durably into the company folder before the section empties whole tables
// (which its undo cannot take back), so that a failure inside the section,
// or a stop of the program at any moment, leaves the books as they were
// or as the section finished them. Reconsolidation is the one user.
//
// Protocol (each step durable before the next begins):
//  1. Inside the section, before any write of the books: what an earlier
//     keep left goes; every file of the books is copied into the folder
//     "books.kept" of the company (copies named by number) and synced; then
//     the list (the section's id, each file's name and length) is put in
//     place whole, by a rename ("books.kept/list"), and the folder synced.
//     Only then may the section write the books.
//  2. A failure inside the section puts the copies back (PutBack) in it.
//  3. The section's last step, still inside it (Drop): every file it wrote
//     is synced, then the list goes (synced), then the copies.
// So a stopped writer whose flag names a section that keeps the books has
// either a whole list, and books that may be part-written (they are put
// back), or no list, and books it did not write or wrote to the end and
// synced (nothing to rebuild). A list without a stopped writer is left
// over, and goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {

class KeptBooks {
 public:
  static constexpr const char* kFolder = "books.kept";

  KeptBooks() = default;
  // A keep that was neither dropped nor put back (a run left by an
  // exception) puts the books back and drops the copies: the section then
  // commits the books as they were.
  ~KeptBooks();
  KeptBooks(const KeptBooks&) = delete;
  KeptBooks& operator=(const KeptBooks&) = delete;

  // Step 1, inside outermost write section `section` of the company folder
  // `dir`. `leave` names the caller's own files that are not the books (its
  // work files): neither copied nor kept. False when the copies could not
  // be made durable; the books must not be written then (nothing of the
  // keep is left).
  bool Keep(const std::string& dir, int section, const std::function<bool(const std::string&)>& leave = {});
  // Step 2: every kept file written back in place, cut to its kept length,
  // the files made since removed, all of it synced; the record layer reads
  // the files afresh afterwards. The copies stay until Drop. False when a
  // file could not be put back whole.
  bool PutBack();
  // Step 3: the books as they stand made durable, then the copies dropped.
  // False when the books could not be synced (the copies go all the same:
  // the section's own commit fails its sync too, and asks for a rebuild).
  bool Drop();

  // What the open of a company found of a keep (Recover).
  enum class Found {
    kNone,            // no stopped writer that kept the books
    kPutBack,         // its books were put back, and its flag may be cleared
    kNothingWritten,  // it wrote nothing of the books, or all of it durably
    kFailed,          // a file could not be put back: the keep and the flag
                      // stay for an open that can (the books wait)
    kDamaged,         // the keep is no whole copy: rebuild the books
  };
  // At the company open, under the write lock, after the commit journal's
  // replay and before anything reads the books: `stoppedSection` is the id
  // of a stopped writer's section, 0 when there is none. What a keep left
  // is put back or removed as the protocol says; a keep that could not be
  // put back stays, and `blocked` (if given) names the file that stopped it.
  static Found Recover(const std::string& dir, int stoppedSection, std::string* blocked = nullptr);
  // Whether a stopped writer of `section` kept the books before writing
  // them (its flag alone then decides nothing).
  static bool KeepsBooks(int section);
  // Whether a stopped writer of `section` left in `dir` a whole keep of its
  // own: the next open puts those books back, and rebuilds nothing.
  static bool WaitsForPutBack(const std::string& dir, int section);

 private:
  struct Entry {
    std::string name;
    int64_t length = 0;
  };
  // False when a file could not be put back whole; `blocked` (if given)
  // names the first such file.
  static bool PutBackFiles(const std::string& dir, const std::vector<Entry>& kept, std::string* blocked = nullptr);
  static bool RemoveKeep(const std::string& dir);

  std::string dir_;  // empty: nothing kept
  std::vector<Entry> kept_;
};

}  // namespace core
