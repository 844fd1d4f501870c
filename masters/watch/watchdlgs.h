// The watch-set dialogs: "Watch Sets" (CWatchSetName, 246) over the pages,
// "Edit Watch Set" (CWatchSet, 247) over one page and "Add Watch"
// (CEditWatch, 287) over one watch. Each edits a copy written back on OK.
#pragma once

#include "core/host/event.h"
#include "dialogs/basedlg.h"
#include "model/watch/watch.h"

namespace masters {

class CWatchSetName : public dialogs::CBaseDlg {
 public:
  CWatchSetName(model::CWatch::Pages& pages, int& count, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refill(int sel);
  model::CWatch::Pages m_copy;
  int m_count;
  model::CWatch::Pages& m_pages;
  int& m_countOut;
};

class CWatchSet : public dialogs::CBaseDlg {
 public:
  CWatchSet(model::WatchPage& page, int index, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Refill(int sel);
  model::WatchPage m_copy;
  model::WatchPage& m_page;
  int m_index;
};

class CEditWatch : public dialogs::CBaseDlg {
 public:
  explicit CEditWatch(model::WatchItem& item, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetKind(int kind);
  model::WatchItem m_copy;
  model::WatchItem& m_item;
};

// The dialog seams of model::Watch().
void InstallWatchDialogs(core::Joins& joins);

}  // namespace masters
