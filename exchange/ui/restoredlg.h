// CRestoreDlg: "Select Company to Restore" (dialog 352). Lists the archives
// of a backup folder (RestoreList), sorted by company name, in five columns;
// OK leaves the chosen archive file name and what it holds. The archives are
// read on the dialog's own thread, a slice at a time from its timer, so the
// rows and a count show as they come and OK, Cancel and Change Drive work
// while it reads; what is not read when the dialog ends is never read. No
// archive holds a slice longer than the slice's time: one too large to read
// in a slice is listed without its details, and the restore reads it when
// it is chosen.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "exchange/restore_list.h"

namespace exchange {

class CRestoreDlg : public dialogs::CBaseDlg {
 public:
  // `selectDrive` is the Select Drive dialog in restore mode (the shell's);
  // on OK it gives the new drive's folder.
  CRestoreDlg(std::string source, std::function<bool(std::string& drive)> selectDrive,
              ui::WindowHandle parent = nullptr);

  const std::string& Source() const { return source_; }
  const std::string& Chosen() const { return chosen_; }
  const BkuInfo& ChosenInfo() const { return info_; }
  // The texts of a visible row, as its archive was read when listed.
  std::string Cell(int row, int col) const;

  // Before the dialog first shows the list reads a screenful of archives,
  // within kFirstSlice (a folder of a few shows whole); then for kSlice at
  // each tick of its timer.
  static constexpr int kFirstRows = 20;
  static constexpr std::chrono::milliseconds kFirstSlice{300}, kSlice{60};

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  // Reads on for `budget` (at most `most` archives), then shows the rows
  // and the count.
  void ReadSlice(std::chrono::milliseconds budget, int most = RestoreList::kMaxArchives);
  // The list's row id chosen now (-1 none).
  int32_t ChosenId();
  void ShowRows(int32_t chosen);
  void ChangeDrive();

  std::string source_;
  std::function<bool(std::string&)> selectDrive_;
  RestoreList list_;
  std::string chosen_;
  BkuInfo info_;
};

}  // namespace exchange
