// CHdrFtrDlg: Header / Footer (template 234); edits one header or footer
// band: its lines in a live preview, the current line's three cells, its
// borders and background. Key target 2 while open.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"
#include "printing/bandrec.h"

namespace printing {

class CHdrFtrDlg : public shell::CBaseDlg {
 public:
  static constexpr int kTemplate = 234;
  static constexpr int kPreview = 1415, kBorderTopId = 1232, kBorderBottomId = 1233, kBorderLeftId = 1234,
                       kBorderRightId = 1238, kBackColor = 1281, kAddLine = 1013, kDelete = 1015, kMoveUp = 1369,
                       kMoveDown = 1370, kInsertVar = 1608, kHint = 1038;
  // Per cell 0 (left), 1 (centred), 2 (right).
  static constexpr std::array<int, 3> kEdit{1491, 1492, 1493}, kFace{1511, 1512, 1513}, kPlus{1505, 1507, 1509},
      kMinus{1506, 1508, 1510}, kSizeLabel{1517, 1518, 1519}, kLeftBtn{1500, 1504, 1502},
      kRightBtn{1501, 1016, 1503}, kIndentLabel{1514, 1515, 1516}, kBold{1520, 1523, 1526},
      kItalic{1521, 1524, 1527}, kULine{1522, 1525, 1528}, kColor{1529, 1530, 1531}, kAlign{1532, 1533, 1534},
      kLogo{1604, 1605, 1606}, kLogo1{1595, 1598, 1601};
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
