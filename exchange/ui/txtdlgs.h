// The dialogs of text command files: Import Options (339), which edits the
// two duplicate options before an import, and Export (322), which picks the
// export kind and, for the next year's company, the stock valuation method.
// The import and export commands that show them are here too.
#pragma once

#include <functional>
#include <string>

#include "dialogs/basedlg.h"

namespace exchange {

class CImpOptDlg : public dialogs::CBaseDlg {
 public:
  explicit CImpOptDlg(ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateOverwrite();
};

class CExpDlg : public dialogs::CBaseDlg {
 public:
  // `run` writes the export (kind, method); the command passes the real one.
  explicit CExpDlg(std::function<void(int kind, int method)> run, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnNextYear();
  std::function<void(int, int)> run_;
};

// The file pickers of the two commands (the shell's file dialogs); false = Cancel.
struct TxtFilePicker {
  std::function<bool(std::string& path)> open;
  std::function<bool(const std::string& defaultName, std::string& path)> save;
};

// Command 32847: exclusive use, the file, the options dialog, the import.
void OnImportTxtCmd(const TxtFilePicker& pick, ui::WindowHandle parent = nullptr);
// Command 32876: the Export dialog, then the file and the export.
void OnExportTxtCmd(const TxtFilePicker& pick, ui::WindowHandle parent = nullptr);

}  // namespace exchange
