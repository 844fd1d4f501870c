// CCAddr: the party information of a cash or cheque sale.
#include "vouentry/ccaddr.h"

#include "ids/dialogs/vouentry.h"
#include "masters/masterutil.h"

namespace vouentry {

namespace c_addr = dlgid::c_addr;

namespace {

// Edits the party details of a cash or cheque sale, which are stored as one tab-joined text.
// SplitPartyInfo spreads the text over twelve values, the mask decides which of them get a label
// and combo pair, and OnOK merges the edited ones back and joins the lot. Pairs are filled from
// the top without gaps, so m_shownField records which value each pair shows.
constexpr int kCombo[kPartyInfoValues] = {1065, 1067, 1069, 1071, 1073, 1075, 1077, 1079, 1496, 1078, 1495, 1080};
constexpr size_t kMaxValue = 49;

struct Field {
  const char* label;
  int longest;
};
// The index is both the mask bit and the place in the joined text, so reordering entries would
// change the meaning of stored texts.
constexpr Field kFields[kPartyInfoValues] = {
    {"Name", 49},          {"Address", 49},       {"", 49},           {"", 49},
    {"", 49},              {"Phone Number", 13},  {"Cheque Number", 9}, {"Bank Name", 49},
    {"Cheque Dated", 14},  {"Credit Card Number", 14}, {"Expires On", 14}, {"Referred By", 49}};

}  // namespace

std::array<std::string, kPartyInfoValues> SplitPartyInfo(const std::string& text) {
  std::array<std::string, kPartyInfoValues> v;
  size_t at = 0;
  // The bound allows at == size, which happens after a final tab and gives an empty value. "A",
  // tab, tab, "B" yields "A", "", "B" and nine empty values; text after a twelfth tab is dropped.
  for (int i = 0; i < kPartyInfoValues && at <= text.size(); ++i) {
    size_t tab = text.find('\t', at);
    v[size_t(i)] = text.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
    if (tab == std::string::npos) break;
    at = tab + 1;
  }
  return v;
}

std::string JoinPartyInfo(const std::array<std::string, kPartyInfoValues>& values) {
  std::string t;
  for (int i = 0; i < kPartyInfoValues; ++i) {
    if (i) t += '\t';
    t += values[size_t(i)];
  }
  while (!t.empty() && t.back() == '\t') t.pop_back();
  return t;
}

CCAddr::CCAddr(int32_t mask, std::string& text, int readOnly, ui::WindowHandle parent)
    : CBaseDlg(c_addr::kDialog, parent, "DLG_CADDR.HTM"), m_mask(uint32_t(mask)), m_text(text), m_readOnly(readOnly) {
  // Zero is a real value index, so unused pairs need -1 to be told apart.
  m_shownField.fill(-1);
}

bool CCAddr::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_values = SplitPartyInfo(m_text);
  int pair = 0;
  for (int i = 0; i < kPartyInfoValues; ++i) {
    // With mask 33 (bits 0 and 5) pair 0 shows value 0, "Name", and pair 1 shows value 5, "Phone
    // Number"; the other ten pairs are hidden below.
    if (!(m_mask & (1u << i))) continue;
    const int id = kCombo[pair];
    m_combos[size_t(pair)].Attach(*this, id);
    SetText(c_addr::FirstLabel + pair, kFields[i].label);
    SetLimit(id, kFields[i].longest);
    SetText(id, m_values[size_t(i)]);
    m_shownField[size_t(pair)] = i;
    ++pair;
  }
  for (int p = pair; p < kPartyInfoValues; ++p) {
    Show(c_addr::FirstLabel + p, false);
    Show(kCombo[p], false);
  }
  if (m_readOnly) {
    Show(c_addr::Lock, true);
    // Just the pairs in use need disabling, since the rest are hidden already.
    for (int p = 0; p < pair; ++p) Enable(kCombo[p], false);
    Enable(ui::kIdOk, false);
  }
  OnClick(dialogs::kNextFieldId, [this] {
    if (masters::NextFieldMeansOk(*this)) OnOK();
  });
  if (pair > 0 && !m_readOnly) {
    SetFocus(kCombo[0]);
    return false;
  }
  return true;
}

void CCAddr::OnOK() {
  for (int p = 0; p < kPartyInfoValues; ++p) {
    const int field = m_shownField[size_t(p)];
    // Values the mask left out are skipped here and keep what SplitPartyInfo read, so they survive
    // the save.
    if (field < 0) continue;
    std::string v = GetText(kCombo[p]);
    // A tab inside a value would shift every value after it.
    for (char& c : v)
      if (c == '\t') c = ' ';
    if (v.size() > kMaxValue) v.resize(kMaxValue);
    m_values[size_t(field)] = v;
  }
  // The caller's string changes here and nowhere else in the dialog, so Cancel keeps the old text.
  m_text = JoinPartyInfo(m_values);
  EndDialog(ui::kIdOk);
}

}  // namespace vouentry
