// CDlgView: View Report (template 250); shows a view file of a report as
// pages on grey, in a zoomable fixed-pitch font, scrolled by bars and keys.
#pragma once

#include <cstdio>
#include <string>

#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"

namespace printing {

class CDlgView : public dialogs::CBaseDlg {
 public:
  static constexpr int kMinZoom = 2, kMaxZoom = 30, kStartZoom = 18;
  static constexpr int kManyRecords = 30000, kManyStep = 100;

  // `file` is open for reading; records of `recordLength` bytes (characters
  // per line + 2), `records` of them.
  CDlgView(std::FILE* file, int recordLength, int records, ui::WindowHandle parent = nullptr);

  int OnKey(int key) override;

  int Zoom() const { return zoom_; }
  int FirstRecord() const { return firstRec_; }
  int FirstColumn() const { return firstCol_; }
  int RecordsFit() const { return recsFit_; }
  int ColumnsFit() const { return colsFit_; }

 protected:
  bool OnInitDialog() override;
  void OnActivate(bool active) override;
  void OnDestroy() override;

 private:
  void SetupFont();
  void ScrollVertical(int code);
  void ScrollHorizontal(int code);
  void MoveTo(int record, int column);
  void Paint(ui::DC& dc, const ui::Rect& client);
  std::string ReadRecord(int record);

  std::FILE* file_;
  int recLen_, records_;
  int zoom_ = kStartZoom, firstRec_ = 0, firstCol_ = 0;
  int cellW_ = 1, cellH_ = 1, colsFit_ = 0, recsFit_ = 0;
  bool many_;
  ui::Font font_;
};

}  // namespace printing

namespace printing {

class CReport;

// CReport::ShowTextFile: opens the view file, shows it in View Report and
// closes it; a file that cannot be opened shows nothing.
void ShowTextFile(const std::string& path, int recordLength, int records);
// Makes View Report the report's showView.
void InstallViewReport(CReport& report);

}  // namespace printing
