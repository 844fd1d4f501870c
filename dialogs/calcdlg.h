// CCalcDlg: the keyboard calculator (template 103, "KORVO Calculator"),
// standalone from the menu and as the operand pad of amount and number
// fields: a field sets the accumulator and the pending operator, sets the
// from-field flag, runs it, and takes Accumulator() after IDOK ("=").
#pragma once

#include <string>

#include "dialogs/basedlg.h"

namespace dialogs {

class CCalcDlg : public CBaseDlg {
 public:
  explicit CCalcDlg(ui::WindowHandle parent = nullptr);

  // Before DoModal, by an entry field.
  void StartFromField(double value, int op);
  double Accumulator() const { return m_acc; }
  int PendingOp() const { return m_op; }
  // The text the display shows.
  const std::string& Display() const { return m_display; }

  // The key actions (the buttons and the keyboard run the same).
  void AppendDigit(int digit);
  void AppendPoint();
  void AppendZeros(int zeros);
  void Backspace();
  void ApplyOp(int op);
  void Clear();

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnPaint(ui::DC& dc) override;

 private:
  void OnCaptureChange();
  void ShowValue(double value);
  void Parse();

  int m_busy = 0;
  std::string m_typed;  // digits and point of the number being entered
  std::string m_display;
  double m_acc = 0;
  double m_entry = 0;
  int m_op = '=';
  int m_fromField = 0;
};

}  // namespace dialogs
