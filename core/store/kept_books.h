// Kept books: a durable copy, in the company folder, of the books whose
// figures nothing else can make again: a consolidated company's groups,
// accounts and month postings, which Reconsolidate posted from its members
// (it has no vouchers to rebuild them from). Reconsolidation keeps them as
// its section finds them before it empties them, and keeps what it made in
// their place once it has made them; every other committed change of such
// a company's books refreshes the keep before its section's mark is
// cleared (Refresh). So the keep always holds the books as the last
// committed change left them, and whatever would rebuild such a company
// puts the keep back instead (core/company/company_recover.cpp).
//
// The keep is the folder "books.kept": copies named by number, and the list
// "list": "kept <section>\n", then "<copy> <length> <name>\n" for each
// file, then "end <count> <hash>\n" (the number of files, and 16 hex digits
// of a BLAKE2b of every byte before the end line). Only a list that ends so,
// with nothing after it, naming copies of the lengths it lists, is a keep,
// and only the files it lists are ever written back. A keep whose refresh
// could not be made durable is set aside ("stale"): it no longer holds the
// last committed books, so nothing puts it back.
//
// Protocol of a keep (each step durable before the next begins):
//  1. Copies no whole list names (a keep cut short) go.
//  2. Each file chosen that differs from its copy in the list in place is
//     copied under a number that list does not use, and synced; the keep's
//     folder is synced, and the company's. A file that has not changed
//     keeps its copy (no copy is ever written once listed).
//  3. The new list is written beside the old one ("list.new"), synced, and
//     renamed over it; the keep's folder is synced. From here the new copies
//     are the keep.
//  4. The copies the old list named and the new one does not go.
// A stop anywhere leaves the old list with its copies whole, or the new
// one with its copies whole.
//
// Put-back (in a section's failure, or at an open): every listed file's
// half-done rewrite is dropped (its flag first: the table's open would
// otherwise finish it over what comes back), each listed file is written
// back where it differs and cut to its kept length, all of it synced, then
// the company folder. Repeating it gives the same books, so a stop inside it
// is mended by the next open doing it again.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace core {

class KeptBooks {
 public:
  static constexpr const char* kFolder = "books.kept";
  // Which files of the company folder are the books, by name.
  using Choose = std::function<bool(const std::string& name)>;

  KeptBooks() = default;
  // A section's keep that was neither kept anew nor put back (a run left by
  // an exception) puts the books back: the section then commits the books
  // as it found them.
  ~KeptBooks();
  KeptBooks(const KeptBooks&) = delete;
  KeptBooks& operator=(const KeptBooks&) = delete;

  // Inside outermost write section `section` of the company folder `dir`,
  // before any write of the books: the files `books` chooses are kept in
  // place of what the keep held. False when the copies could not be made
  // durable: the books must not be written then, and the keep is as it was.
  bool Keep(const std::string& dir, int section, const Choose& books);
  // A failure inside the section: the books written back as Keep found
  // them (the keep stays). The record layer reads the files afresh
  // afterwards. False when a file could not be put back whole.
  bool PutBack();
  // The section's last step, once it has made the books whole: they are
  // made durable, then kept in place of what Keep found. False when either
  // could not be done: the keep is still the one Keep made, and PutBack
  // may still write it back.
  bool KeepResult();

  // What an open found of the keep it was asked to put back.
  enum class Found {
    kNone,     // no whole keep: nothing was written
    kPutBack,  // its books were put back
    kFailed,   // a file could not be put back (`blocked` says which): the
               // books wait, and the keep stays for an open that can
  };
  // The first file a put-back could not write, and why.
  struct Blocked {
    std::string name;  // a file of the company folder; empty: the folder itself
    int code = 0;      // the errno of the refusal (0 when none was given)
  };
  // At an open, in its write section, before any table reads the books.
  static Found PutBackLast(const std::string& dir, Blocked* blocked = nullptr);
  // Whether `dir` holds a whole keep (a list that reads, naming copies of
  // the lengths it lists).
  static bool IsKept(const std::string& dir);
  // Whether section `section` keeps the books before it writes them: its
  // stop leaves the keep to be put back.
  static bool KeepsBooks(int section);

  // At the commit point of an outermost write section, once its writes are
  // durable and before its mark is cleared: a whole keep in place takes the
  // books `books` chooses as they now stand (steps 1-4, copying only what
  // changed). Nothing when no whole keep is in place (only a section that
  // keeps the books makes one). False when the new copies could not be made
  // durable: the keep, which no longer holds the last committed books, is
  // then set aside (IsStale), so that nothing puts it back.
  static bool Refresh(const std::string& dir, int section, const Choose& books);
  // Whether the keep of `dir` was set aside by a refresh that failed.
  static bool IsStale(const std::string& dir);

 private:
  struct Entry {
    std::string name;
    int64_t copy = 0;  // the copy's number
    int64_t length = 0;
  };
  struct List {
    int section = 0;
    std::vector<Entry> files;
  };
  enum class ListRead { kAbsent, kWhole, kDamaged };
  static ListRead ReadList(const std::string& dir, List& list);
  // Steps 1-4 of the protocol; the list that is the keep afterwards in `now`.
  static bool Replace(const std::string& dir, int section, const Choose& books, List& now);
  // False when a file could not be put back whole; `blocked` (if given)
  // says the first such file.
  static bool PutBackFiles(const std::string& dir, const List& list, Blocked* blocked = nullptr);

  std::string dir_;  // empty: nothing kept by this section
  int section_ = 0;
  Choose books_;
  List kept_;
};

}  // namespace core
