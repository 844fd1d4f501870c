// Printer Setup (template 281): the printer and page settings of a report
// format — text printer or graphic printer, paper, margins, rules, copies —
// on a copy that OK writes back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "printing/rptformat.h"

namespace printing {

// Room left on a report format's page: characters per line and body lines
// of the first and of the other pages (-1 roll paper); false when the page
// cannot be measured here (a graphic printer this machine lacks).
struct RptPageRoom {
  int columns = 0, firstLines = 0, otherLines = 0;
};
bool MeasureRptPage(const RptFormat& f, RptPageRoom& room);

class CPrnSetupDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMsgNoRoom = 61371;
  // Page length entries: "10 Inch", "11 Inch", "12 Inch", "Roll", "Custom".
  static constexpr int kLenRoll = 3, kLenCustom = 4;

  CPrnSetupDlg(RptFormat& format, ui::WindowHandle parent = nullptr);

  // The printers offered (the system's list unless set).
  std::function<std::vector<std::string>()> printerNames;
  // The print platform's page setup for a printer (null: the platform's own).
  std::function<void(const std::string& printer)> showProperties;
  // The Printer Fonts dialog (null: the program's own); true when changed.
  std::function<bool(RptFormat&)> editFont;
  // Measures the page for the room check (null: MeasureRptPage).
  std::function<bool(const RptFormat&, RptPageRoom&)> measurePage;

  const RptFormat& Edited() const { return work_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void EnableKind();
  void ShowKind();
  void ShowPageLength();
  void ReadCustomLength();
  void ReadControls();
  bool PageHasRoom();
  void PaintPaper(ui::DC& dc, const ui::Rect& client);

  RptFormat& format_;
  RptFormat work_;
};

}  // namespace printing
