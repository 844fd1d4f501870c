// CCalcDlg: the calculator's keys, arithmetic and display.
#include "dialogs/calcdlg.h"

#include "core/values/amount.h"
#include "core/values/textutil.h"
#include "platform/ui/app.h"
#include "platform/ui/dc.h"
#include "dialogs/dlgpaint.h"
#include "dialogs/metrics.h"
#include "ids/dialogs/dialogs.h"

namespace dialogs {

namespace {

namespace calc = dlgid::calc;
// The position in the table is the digit itself, which OnInitDialog relies on.
constexpr int kDigitIds[10] = {calc::Digit0, calc::Digit1, calc::Digit2, calc::Digit3, calc::Digit4,
                               calc::Digit5, calc::Digit6, calc::Digit7, calc::Digit8, calc::Digit9};

}  // namespace

// The keypad fills the dialog to its corner: no emblem.
CCalcDlg::CCalcDlg(ui::WindowHandle parent) : CBaseDlg(calc::kDialog, parent, "DLG_CALC.HTM", {.cornerEmblem = false}) {}

// To be called before the dialog opens: OnInitDialog then keeps this value and operator instead of
// resetting them, and '=' closes the dialog with OK.
void CCalcDlg::StartFromField(double value, int op) {
  m_acc = value;
  m_op = op;
  m_fromField = 1;
}

bool CCalcDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  CenterOnParent();
  // Every button gives the focus back to the capture field, so that typing can go on after a
  // click.
  for (int d = 0; d < 10; ++d) OnClick(kDigitIds[d], [this, d] { AppendDigit(d), SetFocus(calc::Capture); });
  OnClick(calc::Point, [this] { AppendPoint(), SetFocus(calc::Capture); });
  const std::pair<int, int> ops[] = {
      {calc::Plus, '+'}, {calc::Minus, '-'}, {calc::Times, '*'}, {calc::Divide, '/'}, {calc::Percent, '%'}};
  for (auto [id, op] : ops) OnClick(id, [this, op = op] { ApplyOp(op), SetFocus(calc::Capture); });
  OnClick(calc::Clear, [this] { Clear(), SetFocus(calc::Capture); });
  OnClick(calc::Lakhs, [this] { AppendZeros(5), SetFocus(calc::Capture); });
  OnClick(calc::Thousands, [this] { AppendZeros(3), SetFocus(calc::Capture); });
  OnClick(calc::Hundreds, [this] { AppendZeros(2), SetFocus(calc::Capture); });
  On(calc::Capture, ui::kEnChange, [this] { OnCaptureChange(); });
  // Setting the text can raise a change event; the flag keeps OnCaptureChange from taking the
  // placeholder for a key.
  m_busy = 1;
  SetText(calc::Capture, "x");
  m_busy = 0;
  SetFocus(calc::Capture);
  // The caret stands behind the "x", so Backspace deletes it and leaves an empty field, which
  // OnCaptureChange reads as Backspace.
  SetEditSel(calc::Capture, 1, -1);
  m_typed.clear();
  m_entry = 0;
  if (!m_fromField) {
    m_acc = 0;
    m_op = '=';
  }
  ShowValue(m_acc);
  return false;
}

// Turns each change of the hidden-purpose field into one calculator key, then puts the placeholder
// back for the next. The typed number itself lives in m_typed, not in the field.
void CCalcDlg::OnCaptureChange() {
  if (m_busy) return;
  m_busy = 1;
  std::string text = GetText(calc::Capture).substr(0, 2);
  SetText(calc::Capture, "x");
  SetEditSel(calc::Capture, 1, -1);
  m_busy = 0;
  if (text.empty()) {
    Backspace();
    return;
  }
  // The key typed after the placeholder; a key that replaced a selected
  // placeholder (or went before it) stands first.
  if (text == "x") return;
  int ch = static_cast<unsigned char>(text[0] == 'x' ? text[1] : text[0]);
  if (ch >= '0' && ch <= '9') AppendDigit(ch - '0');
  else if (ch == '.') AppendPoint();
  else if (ch == '+' || ch == '-' || ch == '/' || ch == '*' || ch == '=' || ch == '%') ApplyOp(ch);
  else if (ch == 'l' || ch == 'L') AppendZeros(5);
  else if (ch == 't' || ch == 'T') AppendZeros(3);
  else if (ch == 'h' || ch == 'H') AppendZeros(2);
  else if (ch == 'c' || ch == 'C') Clear();
}

// The whole typed text is converted again after each change, so m_entry always follows m_typed,
// also after Backspace.
void CCalcDlg::Parse() {
  core::TextToAmt(m_typed.c_str(), m_entry, 4);
  ShowValue(m_entry);
}

void CCalcDlg::AppendDigit(int digit) {
  size_t point = m_typed.find('.');
  if (point == std::string::npos) {
    if (m_typed.size() > 10) return;             // at most 11 digits before the point
    if (digit == 0 && m_typed.empty()) return;  // no leading zeros
  } else if (m_typed.size() - point >= 5) {
    return;  // at most 4 decimals
  }
  m_typed.push_back(char('0' + digit));
  Parse();
}

void CCalcDlg::AppendPoint() {
  if (m_typed.find('.') == std::string::npos) m_typed.push_back('.');
  Parse();
}

void CCalcDlg::AppendZeros(int zeros) {
  // Going through AppendDigit keeps its limits: zeros that no longer fit are dropped, and with
  // nothing typed yet none are added.
  for (int i = 0; i < zeros; ++i) AppendDigit(0);
}

void CCalcDlg::Backspace() {
  if (!m_typed.empty()) m_typed.pop_back();
  Parse();
}

// Carries out the operator that was waiting and stores the new one, strictly from left to right: 2
// + 3 * 4 = gives 5 at the '*' and 20 at the '='.
void CCalcDlg::ApplyOp(int op) {
  // With no number typed since the last operator, a second operator key only replaces the waiting
  // one.
  if (!m_typed.empty()) {
    switch (m_op) {
      case '+': m_acc += m_entry; break;
      case '-': m_acc -= m_entry; break;
      case '*': m_acc *= m_entry; break;
      case '/': if (m_entry >= 0.01) m_acc /= m_entry; break;
      // The accumulator is the base and the entry the rate: 200 % 5 = gives 10.
      case '%': m_acc = m_entry * m_acc / 100; break;
      // After '=' the typed number starts a new calculation and replaces the old result.
      default: m_acc = m_entry; break;
    }
  }
  m_op = op;
  m_typed.clear();
  ShowValue(m_acc);
  if (op == '=' && m_fromField) EndDialog(ui::kIdOk);
}

void CCalcDlg::Clear() {
  m_acc = m_entry = 0;
  // With '=' waiting, the next number is taken over as it is. A value that came from a field is
  // dropped too, but '=' still closes the dialog.
  m_op = '=';
  m_typed.clear();
  ShowValue(0);
}

// OK works as the '=' key, so the dialog stays open unless it was started from a field.
void CCalcDlg::OnOK() { ApplyOp('='); }

void CCalcDlg::ShowValue(double value) {
  m_display = core::Trim(std::string(core::AmtTextRaw(value, 4)));
  Invalidate();
}

void CCalcDlg::OnPaint(ui::DC& dc) {
  CBaseDlg::OnPaint(dc);
  ui::Rect r = CtrlRect(calc::Display);
  dc.FillSolid(r, ui::Rgb(0, 0, 0));
  // The display font: the large font start-up fits to the main window.
  dc.SelectFont(Metrics().largeFont);
  // If the large font is too tall for the display, one is made to its height less 4.
  if (dc.GetTextMetrics().height > r.Height()) dc.SelectFont(ui::Font("Liberation Sans", -(r.Height() - 4), 700));
  dc.SetBkTransparent(true);
  dc.SetTextColor(ui::Rgb(0, 255, 0));
  ui::Rect inner{r.left + 10, r.top, r.right - 10, r.bottom};
  dc.DrawText(m_display, inner, ui::kDtRight | ui::kDtVCenter | ui::kDtSingleLine | ui::kDtNoPrefix);
  // Shows the waiting operator in the corner; '=' means that none is waiting.
  if (m_op != '=') {
    dc.SelectFont(ui::Font("Liberation Sans", -12, 700));
    dc.DrawText(std::string(1, char(m_op)), ui::Rect{r.left + 3, r.top + 1, r.left + 20, r.top + 16},
                ui::kDtLeft | ui::kDtSingleLine | ui::kDtNoPrefix);
  }
}

}  // namespace dialogs
