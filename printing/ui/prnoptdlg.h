// CPrnOptDlg: Printer Options (template 301); edits one stationery format —
// text or graphic printer, page, margins, border lines, bands and body font.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"
#include "printing/brlayout.h"
#include "printing/statn.h"

namespace printing {

class CPrnOptDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMsgNotNumber = 61370, kMsgNoRoom = 61371;

  // Works on a copy of `format`; OK copies it back (band and font edits too).
  CPrnOptDlg(StatnFormat& format, bool letterhead, ui::WindowHandle parent = nullptr);

  // The printers offered (the system's list unless set).
  std::function<std::vector<std::string>()> printerNames;
  // Measures a graphic format's page (a preview job unless set): false when
  // it cannot be measured.
  std::function<bool(StatnFormat&, PageMetrics&)> measurePage;
  // The designer on band `band` titled `title`, and the Printer Fonts dialog;
  // each true when it changed the format (the program's dialogs unless
  // replaced; null: the button is disabled).
  std::function<bool(StatnFormat&, int band, const std::string& title)> editBand;
  std::function<bool(StatnFormat&, bool graphic)> editFont;
  // The print platform's page setup for a printer (null: disabled).
  std::function<void(const std::string& printer)> showProperties;

  const StatnFormat& Edited() const { return work_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateControls();
  // The controls into work_; false (with the message shown) when a field is refused.
  bool ReadControls();
  bool PageHasRoom();

  StatnFormat& format_;
  StatnFormat work_;
  bool letterhead_;
};

// The border style of the line radios and check 1605.
int BorderOf(int radio, bool ascii);

// CStatn::Edit: Printer Options on stationery format `n` (0 report, 1
// letterhead); on OK the stationery is saved and 1 returned, else 0 (a save
// the disk refuses is reported, 61271).
int EditStationery(int n, ui::WindowHandle parent = nullptr);

}  // namespace printing
