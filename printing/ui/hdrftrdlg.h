// CHdrFtrDlg: Header / Footer (template 234); edits one header or footer
// band: its lines in a live preview, the current line's three cells, its
// borders and background. Key target 2 while open.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "ids/dialogs/printing.h"
#include "platform/ui/dc.h"
#include "printing/bandrec.h"

namespace printing {

class CHdrFtrDlg : public dialogs::CBaseDlg {
 public:
  // Per cell 0 (left), 1 (centred), 2 (right).
  static constexpr std::array<int, 3> kEdit{dlgid::hdr_ftr::LeftText, dlgid::hdr_ftr::CentreText,
                                            dlgid::hdr_ftr::RightText};
  static constexpr std::array<int, 3> kFace{dlgid::hdr_ftr::LeftFace, dlgid::hdr_ftr::CentreFace,
                                            dlgid::hdr_ftr::RightFace};
  static constexpr std::array<int, 3> kPlus{dlgid::hdr_ftr::LeftPlus, dlgid::hdr_ftr::CentrePlus,
                                            dlgid::hdr_ftr::RightPlus};
  static constexpr std::array<int, 3> kMinus{dlgid::hdr_ftr::LeftMinus, dlgid::hdr_ftr::CentreMinus,
                                             dlgid::hdr_ftr::RightMinus};
  static constexpr std::array<int, 3> kSizeLabel{dlgid::hdr_ftr::LeftSizeLabel, dlgid::hdr_ftr::CentreSizeLabel,
                                                 dlgid::hdr_ftr::RightSizeLabel};
  static constexpr std::array<int, 3> kLeftBtn{dlgid::hdr_ftr::LeftIndentLess, dlgid::hdr_ftr::CentreIndentLess,
                                               dlgid::hdr_ftr::RightIndentLess};
  static constexpr std::array<int, 3> kRightBtn{dlgid::hdr_ftr::LeftIndentMore, dlgid::hdr_ftr::CentreIndentMore,
                                                dlgid::hdr_ftr::RightIndentMore};
  static constexpr std::array<int, 3> kIndentLabel{dlgid::hdr_ftr::LeftIndentLabel, dlgid::hdr_ftr::CentreIndentLabel,
                                                   dlgid::hdr_ftr::RightIndentLabel};
  static constexpr std::array<int, 3> kBold{dlgid::hdr_ftr::LeftBold, dlgid::hdr_ftr::CentreBold,
                                            dlgid::hdr_ftr::RightBold};
  static constexpr std::array<int, 3> kItalic{dlgid::hdr_ftr::LeftItalic, dlgid::hdr_ftr::CentreItalic,
                                              dlgid::hdr_ftr::RightItalic};
  static constexpr std::array<int, 3> kULine{dlgid::hdr_ftr::LeftUnderline, dlgid::hdr_ftr::CentreUnderline,
                                             dlgid::hdr_ftr::RightUnderline};
  static constexpr std::array<int, 3> kColor{dlgid::hdr_ftr::LeftColor, dlgid::hdr_ftr::CentreColor,
                                             dlgid::hdr_ftr::RightColor};
  static constexpr std::array<int, 3> kAlign{dlgid::hdr_ftr::LeftAlign, dlgid::hdr_ftr::CentreAlign,
                                             dlgid::hdr_ftr::RightAlign};
  static constexpr std::array<int, 3> kLogo{dlgid::hdr_ftr::LeftLogo, dlgid::hdr_ftr::CentreLogo,
                                            dlgid::hdr_ftr::RightLogo};
  static constexpr std::array<int, 3> kLogo1{dlgid::hdr_ftr::LeftLogo1, dlgid::hdr_ftr::CentreLogo1,
                                             dlgid::hdr_ftr::RightLogo1};
  static constexpr int kTimer = 1, kTickMs = 100, kOnTicks = 3, kCycleTicks = 10;
  static constexpr const char* kHintText =
      "^B:Bold, ^I:Italic, ^U:Underline, ^+:Increase Font, ^-:Decrease Font, ^Left:Move Left, ^Right:Move Right";

  // Edits a copy of `band`; OK writes it back. `caption` null: "Header / Footer".
  CHdrFtrDlg(Band& band, const char* caption, ui::WindowHandle parent = nullptr);

  // The Insert Variable dialog (Company and Other Variables): true with the
  // field text. Set to the program's dialog unless replaced.
  std::function<bool(std::string& field)> insertVariable;

  int OnKey(int key) override;

  const Band& Work() const { return work_; }
  int Current() const { return cur_; }
  int FirstShown() const { return first_; }
  bool Highlighted() const { return highlight_; }
  // The preview as drawn now (highlight included), for tests and review.
  ui::Bitmap RenderPreview(int width, int height);

 protected:
  bool OnInitDialog() override;
  void OnActivate(bool active) override;
  void OnOK() override;
  void OnTimer(int timerId) override;
  void OnDestroy() override;

 private:
  BandCell& Cell(int c) { return work_.lines[size_t(cur_)].cells[size_t(c)]; }
  bool HasLines() const { return work_.Used() > 0; }
  void ShowLine();
  void EnableLineControls();
  void Changed();
  void ChangeSize(int c, int delta);
  void ChangeIndent(int c, int delta);
  void ToggleFlag(int c, int32_t flag);
  void SetAlignment(int c);
  void SetLogo(int c, int logo);
  void AddLine();
  void DeleteLine();
  void MoveLine(int by);
  void InsertVariableText();
  void ClickPreview(ui::Point p);
  // The cell whose edit has the focus, -1 none.
  int FocusedCell() const;
  void Paint(ui::DC& dc, const ui::Rect& client);
  void DrawLines(ui::DC& dc, const ui::Rect& area);

  Band& band_;
  Band work_;
  std::string caption_;
  int cur_ = 0, first_ = 0;
  std::vector<std::pair<int, int>> drawn_;  // (line, top) of the lines drawn last
  int lastEdit_ = kEdit[0];
  int lastSelStart_ = -1, lastSelEnd_ = -1;  // its selection when it lost the focus
  bool highlight_ = false;
  int tick_ = 0;
  bool loading_ = false;  // controls being filled: their notifications change nothing
};

}  // namespace printing
