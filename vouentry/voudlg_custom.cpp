// CVouDlg: the page of header custom fields (place 60 + type), eight rows
// a page, each row served by an editable combo, a drop-list or an edit by
// the field's kind; values kept in cfValues in their stored text form.
#include <algorithm>

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "masters/custom/cusfield_row.h"
#include "ids/dialogs/vouentry.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusvalue.h"
#include "vouentry/voudlg.h"

namespace vouentry {

namespace vou = dlgid::vou;

namespace {
using core::EqualNoCase;

const model::CusFldDef* FieldOf(int place, int field) { return model::CusData().GetField(place, field); }
}  // namespace

bool CVouDlg::FieldShown(int field) const {
  const model::CusFldDef* def = FieldOf(cfPlace, field);
  if (!def || def->order >= 5000) return false;
  if (cusVou) return cusVou->masks[model::CusVouRec::kMaskVou][size_t(field)] == 0;
  return (def->flags & model::kCffHidden) == 0;
}

void CVouDlg::InitCustomPage() {
  for (int r = 0; r < kCfRows; ++r) {
    cfCombos_[size_t(r)].Attach(*this, CfComboId(r));
    cfEdits_[size_t(r)].Attach(*this, CfEditId(r));
    cfRowCtl_[size_t(r)] = 1065 + 2 * r;
  }
  cfPlace = model::kCusPlaceVou + vouBuf->hdr.type;
  const int count = model::CusData().GetFieldCount(cfPlace);
  for (int i = 0; i < model::kCusMaxFields; ++i)
    cfValues[size_t(i)] = model::CCusData::ValueOf(vouBuf->cusData, i).substr(0, model::kCusValueMax);
  cfFirst = 0;
  // Smallest order word first; a tie keeps definition order.
  std::vector<int> shown;
  for (int i = 0; i < count; ++i)
    if (FieldShown(i)) shown.push_back(i);
  std::stable_sort(shown.begin(), shown.end(),
                   [this](int a, int b) { return FieldOf(cfPlace, a)->order < FieldOf(cfPlace, b)->order; });
  cfCount = int(shown.size());
  std::copy(shown.begin(), shown.end(), cfOrder.begin());
  ShowCfPage();
}

void CVouDlg::ShowCfPage() {
  core::StartRead();
  for (int r = 0; r < kCfRows; ++r) {
    for (int id : {CfComboId(r), CfDropId(r), CfEditId(r)}) Show(id, false);
    const int pos = cfFirst + r;
    if (pos >= cfCount) {
      Show(CfLabelId(r), false);
      continue;
    }
    const int field = cfOrder[size_t(pos)];
    const model::CusFldDef& def = *FieldOf(cfPlace, field);
    const std::string& value = cfValues[size_t(field)];
    SetText(CfLabelId(r), def.name);
    Show(CfLabelId(r), true);
    const int id = masters::FillCusFieldRow(*this, cfEdits_[size_t(r)], {CfComboId(r), CfDropId(r), CfEditId(r)},
                                          cfPlace, field, def, value, {/*sortedLists=*/false, /*listFieldPicks=*/false})
                       .id;
    SetLimit(id, int(model::kCusValueMax));
    Show(id, true);
    cfRowCtl_[size_t(r)] = id;
  }
  core::EndRead();
  Enable(vou::CfNext, cfFirst + kCfRows < cfCount);
  Enable(vou::CfPrev, cfFirst > 0);
}

// The typed texts in their stored form. What would be stored as something
// else than was typed (a date or a number that does not read, a number out
// of range) is refused, focus on it. A character the code page lacks never
// gets this far: the edit refuses it as it is typed.
bool CVouDlg::ReadCfPage() {
  for (int r = 0; r < kCfRows && cfFirst + r < cfCount; ++r) {
    const int field = cfOrder[size_t(cfFirst + r)];
    const model::CusFldDef& def = *FieldOf(cfPlace, field);
    const int id = cfRowCtl_[size_t(r)];
    const std::string text = GetText(id).substr(0, model::kCusValueMax);
    std::string& out = cfValues[size_t(field)];
    if (!model::CusValueFromTyped(def, text, out)) {
      SetFocus(id);
      return false;
    }
  }
  return true;
}

void CVouDlg::CfTurn(int delta) {
  if (delta > 0 ? cfFirst + kCfRows >= cfCount : cfFirst == 0) return;
  if (!ReadCfPage()) return;
  cfFirst = std::max(0, cfFirst + delta * kCfRows);
  ShowCfPage();
  SetFocus(cfRowCtl_[size_t(delta > 0 ? 0 : kCfRows - 1)]);
}

std::string CVouDlg::JoinCfValues() const {
  const int count = model::CusData().GetFieldCount(cfPlace);
  std::string block;
  for (int i = 0; i < count; ++i) {
    if (i) block += '\t';
    block += cfValues[size_t(i)];
  }
  while (!block.empty() && block.back() == '\t') block.pop_back();
  return block;
}

int CVouDlg::SaveCustomFields() {
  if (!ReadCfPage()) return 0;
  if (cfCount == 0) return 1;
  vouBuf->cusData = JoinCfValues();
  model::CusData().AddHistory(cfPlace, vouBuf->cusData);
  return 1;
}

void CVouDlg::OnCfData() {
  if (!ReadCfPage()) return;
  std::string block = JoinCfValues();
  const uint8_t* mask = cusVou ? cusVou->masks[model::CusVouRec::kMaskVou].data() : nullptr;
  model::CusData().EditValues(cfPlace, block, {.hiddenMask = mask, .readOnly = locked || audited});
  vouBuf->cusData = block;
  for (int i = 0; i < model::kCusMaxFields; ++i)
    cfValues[size_t(i)] = model::CCusData::ValueOf(block, i).substr(0, model::kCusValueMax);
  ShowCfPage();
}

namespace {
// Copies `value` into `out` when the target field takes it: same name and
// kind, and a list field only when the value is in its history.
bool TakesValue(int place, int field, const std::string& value) {
  const model::CusFldDef* def = FieldOf(place, field);
  if (!def || value.empty()) return false;
  if (!(def->flags & model::kCffList)) return true;
  std::vector<std::string> hist;
  model::CusData().FillHistCombo(place, field, hist);
  return std::any_of(hist.begin(), hist.end(), [&](const std::string& h) { return EqualNoCase(h, value); });
}

// The company's voucher option bits: 2 copies header custom values, 4 item ones.
bool CopyOption(uint32_t bit) { return (core::Company().hdr.optionBits & bit) != 0; }
}  // namespace

void CVouDlg::CopyHeaderCustom(const model::CVoucher& src) {
  if (!CopyOption(2)) return;
  model::CCusData& cus = model::CusData();
  const int srcPlace = model::kCusPlaceVou + src.hdr.type;
  for (int i = 0; i < cus.GetFieldCount(srcPlace); ++i) {
    const model::CusFldDef* s = FieldOf(srcPlace, i);
    for (int j = 0; j < cus.GetFieldCount(cfPlace); ++j) {
      const model::CusFldDef* t = FieldOf(cfPlace, j);
      if (!EqualNoCase(s->name, t->name) || s->type != t->type) continue;
      const std::string value = model::CCusData::ValueOf(src.cusData, i).substr(0, model::kCusValueMax);
      if (TakesValue(cfPlace, j, value)) cfValues[size_t(j)] = value;
    }
  }
  ShowCfPage();
}

void CVouDlg::CopyItemCustom(const model::CVoucher& src, int srcLine) {
  const int n = vouBuf->hdr.cISplit;
  if (n < 0 || n >= model::kMaxISplit || srcLine < 0 || srcLine >= src.hdr.cISplit) return;
  vouBuf->itemDescr[size_t(n)] = src.itemDescr[size_t(srcLine)].substr(0, model::kMaxDescr);
  if (!CopyOption(4)) return;
  model::CCusData& cus = model::CusData();
  const bool debit = src.items[size_t(srcLine)].qty >= 0;
  const int srcPlace = (debit ? model::kCusPlaceIDr : model::kCusPlaceICr) + src.hdr.type;
  const int dstPlace = (debit ? model::kCusPlaceIDr : model::kCusPlaceICr) + vouBuf->hdr.type;
  std::vector<std::string> values(size_t(model::kCusMaxFields));
  const std::string& srcBlock = src.itemCusData[size_t(srcLine)];
  for (int j = 0; j < cus.GetFieldCount(dstPlace); ++j)
    values[size_t(j)] = model::CCusData::ValueOf(vouBuf->itemCusData[size_t(n)], j);
  for (int i = 0; i < cus.GetFieldCount(srcPlace); ++i) {
    const model::CusFldDef* s = FieldOf(srcPlace, i);
    for (int j = 0; j < cus.GetFieldCount(dstPlace); ++j) {
      const model::CusFldDef* t = FieldOf(dstPlace, j);
      if (!EqualNoCase(s->name, t->name) || s->type != t->type) continue;
      const std::string value = model::CCusData::ValueOf(srcBlock, i).substr(0, model::kCusValueMax);
      if (TakesValue(dstPlace, j, value)) values[size_t(j)] = value;
    }
  }
  std::string block;
  for (int j = 0; j < cus.GetFieldCount(dstPlace); ++j) {
    if (j) block += '\t';
    block += values[size_t(j)];
  }
  while (!block.empty() && block.back() == '\t') block.pop_back();
  vouBuf->itemCusData[size_t(n)] = block;
}

}  // namespace vouentry
