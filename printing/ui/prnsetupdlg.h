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

class CPrnSetupDlg : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 281;
  static constexpr int kText = 1115, kMake = 1116, kPageLen = 1117, kCustomLen = 1118, kWindows = 1119,
                       kPageWidth = 1120, kPrinter = 1121, kProperties = 1123, kLeft = 1129, kRight = 1131,
                       kTop = 1132, kBottom = 1133, kPaper = 1383, kQuality = 1391, kPortrait = 1386,
                       kLandscape = 1387, kDivHorz = 1388, kDivVert = 1389, kCopies = 1390, kHorzLines = 1204,
                       kAscii = 1247, kVertLines = 1248, kEconomy = 1352, kContinuous = 1353, kFitWidth = 1399,
                       kFont = 1408, kArea = 1104;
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
