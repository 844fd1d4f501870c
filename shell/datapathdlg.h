// CDataPathDlg (template 311): the data folders of korvo.cnf (add, delete,
// make one the default) and the folder chosen for the caller.
#pragma once

#include <string>

#include "dialogs/basedlg.h"

namespace shell {

class CDataPathDlg : public dialogs::CBaseDlg {
 public:
  explicit CDataPathDlg(ui::WindowHandle parent = nullptr);
  // The chosen folder after IDOK.
  std::string m_path;
  // The folder that row `row` stands for (row 0: the default data folder).
  static std::string RowPath(int row);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void Fill();
  void ShowDefault();
  void OnSelect();
  void Browse();
  void AddToList();
  void DeleteFromList();
  void SetDefault();
};

}  // namespace shell
