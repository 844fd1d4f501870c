// Samples of the definition dialogs of masters/: custom fields, custom
// vouchers, numbering, packaging, production, watches, members, remarks,
// reminders and letters, over a small company of sample definitions.
#include "tools/dlgrender/samples.h"

#include <cstdlib>

#include "core/global.h"
#include "masters/custom/cusdatadlg.h"
#include "masters/custom/cushistdlg.h"
#include "masters/custom/cuslst.h"
#include "masters/custom/edcusfld.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/voutype.h"

namespace dlgrender {
namespace {

// Custom fields in a fresh folder: a place of 25 fields for Sales vouchers
// (strings with histories, a flag, dates, amounts) and their values.
struct CustomSamples {
  model::CusPlace place;
  std::string block;
  CustomSamples() {
    static char root[] = "/tmp/dlgrender-cus-XXXXXX";
    if (!mkdtemp(root)) return;
    core::Global().SetCompanyPath(root);
    model::CCusData& cus = model::CusData();
    if (!cus.Create() || !cus.Open()) return;
    const char* names[] = {"Approved By", "Delivery Date", "Vehicle No.", "Paid", "Discount %", "Transporter",
                           "LR Number", "LR Date", "Cartons", "Weight (kg)", "Freight", "Insurance",
                           "Salesman", "Route", "Order No.", "Order Date", "Payment Terms", "Due Date",
                           "Remarks", "Checked By", "Packed By", "Godown", "E-Way Bill", "Challan No.",
                           "Dispatch Mode"};
    const int32_t types[] = {0, 4, 0, 3, 7, 0, 0, 4, 2, 8, 1, 1, 0, 0, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    const int where = model::kCusPlaceVou + model::kVtSales;
    for (int i = 0; i < 25; ++i) cus.AddField(where, names[i], types[i]);
    const char* values[] = {"R. Sharma", "15/06/2025", "KA-09-M-4521", "Yes", "2.500", "Speed Cargo", "88231",
                            "14/06/2025", "12", "240.500", "1250.00", "85.00", "Suresh", "Mysore - Mandya"};
    for (int i = 0; i < 14; ++i) block += std::string(i ? "\t" : "") + values[i];
    cus.AddHistory(where, block);
    model::CusHist h;
    const model::CusFldDef* d = cus.GetField(where, 0);
    if (d && cus.ReadHist(d->histId, h)) {
      const char* more[] = {"A. Kulkarni", "M. Iyer", "S. Rao"};
      for (const char* m : more) h.values[size_t(h.count++)] = m;
      h.next = h.count;
      cus.PutHist(h, d->histId);
    }
    place = *cus.GetPlace(model::kCusPlaceVou + model::kVtSales);
  }
};

CustomSamples& Custom() {
  static CustomSamples s;
  return s;
}

const Sample kDlg150{"", 150, [](int variant) -> std::unique_ptr<ui::Dialog> {
  CustomSamples& s = Custom();
  static model::CusPlace small;
  if (variant == 1 || variant == 2) {  // a place of 6 fields: one column; 2 read-only
    small = s.place;
    small.count = 6;
  }
  const model::CusPlace& p = variant == 1 || variant == 2 ? small : s.place;
  return std::make_unique<masters::CCusDataDlg>(model::kCusPlaceVou + model::kVtSales, p, s.block, nullptr, 0, 0, 0,
                                                variant == 2);
}};

const Sample kDlg147{"", 147, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static model::CusPlace copy;
  copy = Custom().place;
  copy.defs[3].flags |= model::kCffHidden;
  return std::make_unique<masters::CEdCusFld>(copy, "Custom fields for Voucher Type 'Sales'");
}};

const Sample kDlg149{"", 149, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static model::CusPlace copy;
  copy = Custom().place;
  return std::make_unique<masters::CEdCusFldDef>(copy, 1);
}};

const Sample kDlg354{"", 354, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  static uint32_t flags = 0;
  const model::CusFldDef* d = Custom().place.count ? &Custom().place.defs[0] : nullptr;
  return std::make_unique<masters::CEdCusHist>(d ? d->histId : 0, flags, "Approved By");
}};

const Sample kDlg341{"", 341, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  Custom();
  return std::make_unique<masters::CSelCusFldHist>(model::kCusPlaceVou + model::kVtSales, "Approved By");
}};

const Sample kDlg157{"", 157, []([[maybe_unused]] int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<masters::CCusLst>();
}};

const Sample kDlg310{"", 310, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<masters::CLstVCus>(variant == 1 ? model::kVtJournal : model::kVtSales);
}};

}  // namespace
}  // namespace dlgrender
