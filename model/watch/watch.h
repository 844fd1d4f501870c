// CWatch: the watches of the logged-in user: up to 10 named pages of up to
// 20 live figures (net profit, balances and transactions of accounts,
// groups and items) kept in "U%02dwatchif", recomputed at the end of every
// change section, paged and scrolled for the main window's watches panel.
//
// Invariants:
//  1. 0 <= count_ <= 10, every page's count is 0..20, kinds are 0..6
//     (whatever the file held), and cur_ < count_ unless count_ is 0.
//  2. The file is written only when it was read whole or did not exist: a
//     held or damaged file is never replaced by this session's watches.
//  3. Pages are written to, and valued against, only the company they were
//     loaded from (another company may be opening before its own load).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "model/watch/watchrec.h"
#include "core/host/seam.h"

namespace model {

class CWatch {
 public:
  using Pages = std::array<WatchPage, kMaxWatchPages>;

  // Company open, after login: the pages of `user`. 1 when the file was read
  // or did not exist; 0 when it exists but could not be read whole (the
  // watches then stay unsaved for the session).
  int Load(int user);
  // Refreshes the captions and writes the whole file; 0 when refused (see
  // invariant 2) or the write failed.
  int Save();
  // Forgets every page (company close, tests).
  void Clear();

  void ShiftDates();
  void RefreshValues();
  void DropDeleted();
  void RefreshCaptions();
  // Removes from every page the watches of account row `row` (a deleted
  // account's slot taken by a new one); 1 when something was removed.
  int DropAccount(int row);

  // Paging for the panel.
  int GetCurPage() const { return cur_; }
  int GetPageCount() const { return count_; }
  int GetItemCount() const { return count_ ? pages_[size_t(cur_)].count : 0; }
  int GetTop() const { return top_; }
  void GetPageName(std::string& out) const;
  // Caption and value text of item `item` of page `page` (-1 the current
  // page) of `pages` (null: this object's pages). "No Permission" without
  // the right the kind needs. 0 when there is no such item.
  int GetItemText(int item, std::string& caption, std::string& valueText, int page = -1,
                  const Pages* pages = nullptr) const;
  int ScrollUp();
  int ScrollDown();
  int PrevPage();
  int NextPage();
  // The number of rows the panel can show (set by the client view).
  void SetRowsShown(int rows) { rowsShown_ = rows; }

  // The click on visible row `row`: 1 when a browser was opened.
  int OpenItem(int row);
  // "Edit Watches ...": 1 when the dialog's copy was taken.
  int EditSets(int currentPageOnly);

  // A watch as the dialogs start one: the current financial year.
  static WatchItem FreshItem();
  // The caption of an item from its kind, dates and the current name.
  static std::string BuildCaption(const WatchItem& item);

  const Pages& PagesData() const { return pages_; }
  bool IsSavable() const { return savable_; }

  // Seams. The script engine fills the first two (the current account of
  // the run context, then the browser by name); the dialogs the next two;
  // the main window the last.
  core::Seam<void(int account)> setCurAcc{"Watch().setCurAcc"};
  core::Seam<void(const std::string& browser)> openBrowser{"Watch().openBrowser"};
  core::Seam<bool(WatchPage& page)> editSetDialog{"Watch().editSetDialog"};  // Edit Watch Set
  core::Seam<bool(Pages& pages, int& count)> editSetsDialog{"Watch().editSetsDialog"};  // Watch Sets
  core::Seam<void()> panelChanged{"Watch().panelChanged"};  // redraw the panel

 private:
  WatchPage* CurPage() { return count_ ? &pages_[size_t(cur_)] : nullptr; }
  void Bound();
  // True while the company the pages were loaded from is the open one.
  bool IsCurrent() const;

  Pages pages_{};
  int count_ = 0;
  int cur_ = 0;
  int top_ = 0;
  int rowsShown_ = 0;
  int user_ = 0;
  std::string folder_;  // the company folder the pages came from
  bool savable_ = false;
};

// The watches of the open company's user.
CWatch& Watch();

}  // namespace model
