// Entry controls attached to controls of a running dialog: amounts with a
// Dr/Cr companion and the calculator on operator keys (CAmtEdit), the Dr/Cr
// companion (CDrCrEdit), plain numbers (CNumEdit), yes/no fields
// (CYesNoEdit), completing combo boxes (CAutoCombo) and buttons that explain
// themselves in a rich-text panel (CHintButton). Attach from OnInitDialog.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/ui/dialog.h"

namespace shell {

class CDrCrEdit {
 public:
  void Attach(ui::Dialog& dialog, int controlId);
  bool Attached() const { return dialog_ != nullptr; }
  void SetCr(bool cr);
  bool IsCr() const;  // the text equals "Cr" without case

 private:
  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
};

class CAmtEdit {
 public:
  CAmtEdit();
  void Attach(ui::Dialog& dialog, int controlId);
  // drCrId -1: no companion; decimals below 0 keep the current ones.
  void Setup(int drCrId, int decimals = -1, bool percent = false, double percentBase = 0);
  void SetAmount(double amount);
  // The typed value, negative when the companion reads "Cr".
  double GetAmount() const;
  void SetDecimals(int decimals);
  void SetDefaultCr(bool cr);
  // Values kept in hundredths: "%d.%02d"; reading rounds text x 100.
  void SetHundredths(int value);
  int GetHundredths() const;
  int Decimals() const { return decimals_; }
  CDrCrEdit& DrCr() { return drCr_; }
  // A side kept by the dialog itself (a Debit/Credit list beside the field):
  // a pasted amount that carries a side ("1,720.25 Cr", "(-)2,43,840.00")
  // hands it to `choose` (true for credit, with the pasted text), which
  // returns false when the field cannot take that side (after saying so);
  // the paste is then refused.
  void SetSideChooser(std::function<bool(bool cr, const std::string& text)> choose) {
    chooseSide_ = std::move(choose);
  }

 private:
  bool OnChar(int ch);
  bool Sided() const { return hasDrCr_ || bool(chooseSide_); }

  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
  CDrCrEdit drCr_;
  bool hasDrCr_ = false;
  std::function<bool(bool cr, const std::string& text)> chooseSide_;
  bool defaultCr_ = false;
  bool percent_ = false;
  double percentBase_ = 0;
  int decimals_ = 2;
};

class CNumEdit {
 public:
  CNumEdit();
  void Attach(ui::Dialog& dialog, int controlId);
  // textMode: every character passes; decimals below 0 keep the current ones.
  void Setup(bool textMode, int decimals = -1);

 private:
  bool OnChar(int ch);

  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
  bool textMode_ = false;
  int decimals_ = 2;
};

class CYesNoEdit {
 public:
  void Attach(ui::Dialog& dialog, int controlId);
  void SetYes(bool yes);
  bool IsYes() const;

 private:
  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
};

// A combo box with an edit field that completes the typed text from its
// items, keeping the case the user typed and selecting the completed part.
class CAutoCombo {
 public:
  void Attach(ui::Dialog& dialog, int controlId);

 private:
  void OnEditUpdate();

  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
  bool complete_ = false;  // a character was typed since the last update
};

// A push button whose hint (rich text with format codes) fills the dialog's
// rich-text panel when the button gains the focus or the mouse moves over it.
class CHintButton {
 public:
  void Attach(ui::Dialog& dialog, int controlId, int panelId, std::string hint);
  void ShowHint();

 private:
  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
  int panelId_ = -1;
  std::string hint_;
};

// Opens the calculator on a field's value with the typed operator; true with
// `value` set to the result when it ended with "=".
bool RunFieldCalculator(ui::Dialog& dialog, double& value, int op);

}  // namespace shell
