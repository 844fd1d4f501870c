// CDeoLineDlg: "Deonagri Invoice" (template 307), one header or footer line
// of a Devanagari bill; and the control helpers the bill format dialogs
// share (dot density slider, print mode checks, bill texts in edits).
#pragma once

#include <string>

#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"
#include "vouprint/vprnfmt.h"

namespace vouprint {

inline constexpr size_t kDeoTextMax = 99;

// The dot density m of slider position 0 ("Narrow") to 7 ("Wide").
int DeoDensityOf(int position);
// The first position whose density is `m`; 0 when none.
int DeoPositionOf(int m);
// Mode 1 ticks "Double Height", 2 or 3 "Double Width"; then the width rule.
void ShowDeoMode(ui::Dialog& d, int mode);
// 3 with "Double Width", else 1 with "Double Height", else 0.
int DeoModeOf(const ui::Dialog& d);
// "Double Width" ticks and locks "Double Height"; cleared, it unlocks it.
void ApplyDoubleWidthRule(ui::Dialog& d);
// A bill text in an edit: Devanagari through the character assignment, or
// the codes as they stand for a line in Roman script.
// Reading back gives `shown` itself while the edit still shows it, so texts
// the user left alone keep their codes exactly.
void ShowDeoText(ui::Dialog& d, int id, const std::string& codes, bool roman);
std::string TakeDeoText(const ui::Dialog& d, int id, bool roman, const std::string& shown);
// The dialogs' Devanagari font.
ui::Font DeoFont();

class CDeoLineDlg : public dialogs::CBaseDlg {
 public:
  // The field codes the two buttons insert.
  static constexpr char kDateCode = char(0xB0), kNumberCode = char(0xB7);

  // Works on a copy of `line`; OK writes it back.
  explicit CDeoLineDlg(DeoLine& line, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ApplyRomanRule();
  void Insert(char code);

  DeoLine& line_;
  DeoLine work_;
  bool roman_ = false;  // the script the edits show now
  std::string codes_[3];  // the codes the three edits were last shown with
  int lastEdit_ = -1;   // the text edit that last had the focus
};

}  // namespace vouprint
