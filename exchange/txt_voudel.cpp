// Voucher deletion blocks ("VouDelBeg"): the voucher of a day and type whose
// first custom value is the key is deleted. The store may keep it (an order
// a purchase is based on, a bill adjusted by a receipt, an audited voucher,
// a locked account or period): the import notes which and why, and tells it
// at its end instead of passing over it.
#include <cstdlib>

#include "core/values/date.h"
#include "core/host/host.h"
#include "exchange/txt_hosts.h"
#include "core/values/textutil.h"
#include "exchange/txtblocks.h"
#include "model/custom/cusdata.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace exchange {

namespace {

// While alive, the messages the store would show (information and warnings,
// which only have OK) are kept instead, as the reason it refused; questions
// and everything else go to the host in place before.
class RefusalCollector final : public RelayHost {
 public:
  // The messages kept, on one line each joined by "; ".
  const std::string& Text() const { return text_; }

  int Message(int id, const std::string& text, unsigned style) override {
    if ((style & core::kMbButtonMask) != core::kMbOk) return Prev().Message(id, text, style);
    std::string line = text;
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    if (!text_.empty()) text_ += "; ";
    text_ += core::Trim(line);
    return core::kIdOk;
  }

 private:
  std::string text_;
};

// "Purchase Order Out 3 of 13/04/2025" for the voucher being refused.
std::string Describe(const model::CVoucher& v) {
  const model::VouType* t = model::GetVouType(v.hdr.type);
  std::string text = t ? t->name : "Voucher";
  if (!v.hdr.vNum.empty()) text += " " + v.hdr.vNum;
  return text + " of " + core::DateText(v.hdr.date, 1);
}

}  // namespace

void ImportVouDelTxt(CTxtCmd& r, VouImport& st) {
  const int line = r.GetLineNo();
  int32_t type = -1, date = -1;
  std::string key;
  if (TxtCmdRead(r, tk::VouDelBeg, tk::VouDelEnd,
                 {{tk::Voutype, type}, {tk::Date, date}, {tk::CusData, key, size_t(model::kMaxCusValues)}}) !=
      tk::VouDelEnd)
    return;
  if (date < 0 || !model::IsVouType(type)) return;
  model::VouIter it;
  model::CVoucher v(date);
  model::CVouList& list = model::VouList();
  list.IterStart(it, core::DateRange{date, date}, type, -1, model::kVpCusData,
                 model::kViWithNoPost | model::kViWithCanceled);
  while (list.IterNext(it, v)) {
    if (!core::EqualNoCase(v.cusData.substr(0, v.cusData.find('\t')), key)) continue;
    std::string why;
    {
      RefusalCollector collect;
      if (list.Delete(it.lastId, {.tell = true})) return;
      why = collect.Text();
    }
    if (why.empty()) why = "the store refused it";
    st.undeleted.push_back(Describe(v) + " (block on line " + std::to_string(line) + "): " + why);
    return;
  }
}

std::string UndeletedText(const VouImport& st) {
  if (st.undeleted.empty()) return {};
  std::string text = "These vouchers the file asked to delete were not deleted:\n";
  for (const std::string& s : st.undeleted) text += "\n" + s;
  return text;
}

}  // namespace exchange
