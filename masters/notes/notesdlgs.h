// The dialogs of standard remarks (CLstStdRem, 187), reminders (CLstRm 317,
// CEdRm 318) and letters to parties (CLstLtr 319, CEdLtr 320).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/host/event.h"
#include "core/values/listbox.h"
#include "dialogs/basedlg.h"
#include "dialogs/searchview.h"
#include "model/notes/ltr.h"
#include "model/notes/remind.h"
#include "model/notes/stdrem.h"

namespace masters {

class CLstStdRem : public dialogs::CBaseDlg {
 public:
  explicit CLstStdRem(model::CStdRem::Array& remarks, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int Type() const;
  void Refill(int row);
  void EditRemark(bool isNew);

  model::CStdRem::Array m_copy;
  model::CStdRem::Array& m_remarks;
  dialogs::CSearchView m_view;
};

class CLstRm : public dialogs::CBaseDlg {
 public:
  // Mode 1 from the menu; mode 0 at company open (nothing due: no dialog).
  explicit CLstRm(int mode, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnDestroy() override;

 private:
  void Refill();
  void OnSel();
  int SelId() const;
  void Act(const std::function<void(int id)>& action, bool needsRow);

  int m_mode;
  bool m_opened = false;
  std::vector<int> m_ids;
  dialogs::CSearchView m_view;
};

class CEdRm : public dialogs::CBaseDlg {
 public:
  CEdRm(model::RemindRec& rec, bool isNew, ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  model::RemindRec m_copy;
  model::RemindRec& m_rec;
  bool m_new;
};

class CLstLtr : public dialogs::CBaseDlg {
 public:
  explicit CLstLtr(ui::WindowHandle parent = nullptr);
  int ChosenId() const { return m_chosen; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  void Refill();
  std::unique_ptr<core::ListboxServer> m_list;
  dialogs::CSearchView m_view;
  bool m_opened = false;
  int m_chosen = -1;
};

class CEdLtr : public dialogs::CBaseDlg {
 public:
  // `insertVariable(optionSet, text)`: the Insert Variable dialog; true with
  // the field text to insert. Unset: the button is disabled.
  CEdLtr(model::LtrRec& rec, int id, std::function<bool(int, std::string&)> insertVariable,
         ui::WindowHandle parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void InsertAtCaret(const std::string& text);
  model::LtrRec m_copy;
  model::LtrRec& m_rec;
  int m_id;
  std::function<bool(int, std::string&)> m_insertVariable;
};

// The seams of the remarks, reminders and letters objects, and the
// company's reminders at open.
void InstallNotesDialogs(std::function<bool(int optionSet, std::string& text)> insertVariable, core::Joins& joins);

}  // namespace masters
