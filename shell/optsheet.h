// COptSheet: "Korvo Options", the five pages of company and per-user
// settings (Browser / View, Voucher Editing, Inventory, Other Options, Skin).
// Pages fill their controls from the open company when shown; OK reads back
// the pages that were shown and, when a company word changed, saves the
// header under exclusive use. Skin choices take effect at once.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/company/comphdr.h"
#include "dialogs/basedlg.h"

namespace shell {

// One option page: a panel of the sheet's tab control.
class COptPage : public ui::Dialog {
 public:
  COptPage(int templateId, const char* helpTopic) : ui::Dialog(templateId), m_helpTopic(helpTopic) {}
  const char* HelpTopic() const { return m_helpTopic; }
  // Reads the page's controls into the header copy and the user's record.
  virtual void Apply(core::CompHdr& hdr, core::UserRec& user) = 0;

 protected:
  static bool MayModify();  // "Company Modifications", as a write, silently
  static bool IsAdmin();

 private:
  const char* m_helpTopic;
};

class CoptView : public COptPage {
 public:
  CoptView();
  void Apply(core::CompHdr& hdr, core::UserRec& user) override;
  // The stored quantity digits for a typed value: above 4 is 4, below 0 the
  // company's decimals.
  static int32_t QtyDigits(int typed, int32_t companyDecimals);
 protected:
  bool OnInitDialog() override;
};

class COptVouEdit : public COptPage {
 public:
  COptVouEdit();
  void Apply(core::CompHdr& hdr, core::UserRec& user) override;

 protected:
  bool OnInitDialog() override;
};

class COptInv : public COptPage {
 public:
  COptInv();
  void Apply(core::CompHdr& hdr, core::UserRec& user) override;

 protected:
  bool OnInitDialog() override;

 private:
  void OnInventory();
  void OnAskDiscount();
  bool m_inventoryTurnedOn = false;
};

class COptOther : public COptPage {
 public:
  COptOther();
  void Apply(core::CompHdr& hdr, core::UserRec& user) override;

 protected:
  bool OnInitDialog() override;
};

class COptSkin : public COptPage {
 public:
  COptSkin();
  void Apply(core::CompHdr&, core::UserRec&) override {}  // in effect at once
  // Repaints the main window (and the sheet) after a skin change.
  std::function<void()> repaint;

 protected:
  bool OnInitDialog() override;

 private:
  void UseSkin(int32_t skin);
  void OnSelectSkin();
};

class COptSheet : public dialogs::CBaseDlg {
 public:
  static constexpr int kPages = 5;
  explicit COptSheet(const std::string& caption = "Korvo Options", ui::WindowHandle parent = nullptr);
  ~COptSheet() override;

  CoptView m_view;
  COptVouEdit m_vouEdit;
  COptInv m_inv;
  COptOther m_other;
  COptSkin m_skin;

  // After a save: the group masks follow the journal option, the main
  // frame's registers list is refilled.
  std::function<void()> refreshMasks;
  std::function<void()> fillRegisters;

  bool PageShown(int page) const { return m_shown[size_t(page)]; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

 private:
  COptPage* Page(int index);
  void PageActivated(int index);

  std::string m_title;
  std::array<bool, kPages> m_shown{};
};

}  // namespace shell
