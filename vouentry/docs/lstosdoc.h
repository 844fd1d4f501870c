// The pending-document pickers of Based On: CLstOsDoc (template 158,
// "Outstanding Documents") returns one document; CLstOsItem (template 335,
// "Outstanding Items") returns the lines with a quantity to take. Both list
// the party's pending rows (COsDoc::ListForParty / ListItems) in a
// temporary file, sorted by the chosen column, with a quick search, type
// boxes that hide quotations or orders, and a per-user column layout (type
// + 24 for documents, type for items). 2001 and 2002 switch between them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/vouchers/buffer/voucher.h"
#include "vouentry/rowpick.h"

namespace vouentry {

// End codes asking for the other picker.
constexpr int kShowItems = 2001, kShowVouchers = 2002;

// One row of either list file (the item fields are unused for documents).
struct OsPickRow {
  int32_t doc = -1;
  int32_t line = -1;
  int32_t date = 0;
  std::string number, ref, remark;
  int32_t type = 0;
  double amount = 0;   // documents: the party amount
  int32_t item = -1;   // items: the item, its pending quantity and the quantity to take
  double pending = 0;
  double take = 0;
};

// A picked line: document, line index, quantity to take.
struct OsPick {
  int32_t doc = -1;
  int32_t line = -1;
  double qty = 0;
};

class COsPicker : public CRowPickDlg {
 public:
  COsPicker(bool items, int party, int type, int32_t mask, model::CVoucher& vou, model::CVoucher* orig,
            ui::WindowHandle parent);
  OsPickRow Row(int n) const;
  int32_t Mask() const { return mask_; }

 protected:
  bool OnInitDialog() override;
  void PutRow(int n, const OsPickRow& r);
  void Resort() override;
  void SaveLayout();

  bool items_;
  int party_;
  int type_;
  int32_t mask_;
  int32_t baseMask_;
  model::CVoucher& vou_;
  model::CVoucher* orig_;
  std::vector<dialogs::ListColDef> defs_;
  std::vector<dialogs::ListColLayout> layout_;
  std::vector<dialogs::ListCol> columns_;

 private:
  std::string Cell(const OsPickRow& r, int col) const;
  std::string CustomValue(const OsPickRow& r, const std::string& name) const;
  void OnTypeBox(int box, int bitA, int bitB);
  void OnColumns();
};

class CLstOsDoc : public COsPicker {
 public:
  CLstOsDoc(int party, int type, int32_t mask, model::CVoucher& vou, model::CVoucher* orig,
            ui::WindowHandle parent = nullptr);
  int32_t Picked() const { return picked_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int32_t picked_ = -1;
};

class CLstOsItem : public COsPicker {
 public:
  CLstOsItem(int party, int type, int32_t mask, model::CVoucher& vou, model::CVoucher* orig,
             ui::WindowHandle parent = nullptr);
  const std::vector<OsPick>& Picked() const { return picked_; }
  // The quantity prompt on the selected row; `firstKey` a digit typed (0 none).
  void OnEditQty(int firstKey = 0);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool OnListChar(int ch) override;

 private:
  std::vector<OsPick> picked_;
};

}  // namespace vouentry
