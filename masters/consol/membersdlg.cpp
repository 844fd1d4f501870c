// CLstMembers: the member list of a consolidated company.
#include "masters/consol/membersdlg.h"

#include <algorithm>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "dialogs/acceptdlg.h"
#include "ids/dialogs/masters.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace masters {

namespace lst_members = dlgid::lst_members;

namespace {
// The prompts are given one more than this as their limit; the substr calls are what hold a stored
// name to five.
constexpr int kShortNameChars = 5;

// Opened without denying others access, so that a company in use elsewhere can still be read. A
// file shorter than a full header counts as unreadable, and `name` is then left as it was.
bool ReadName(const std::string& path, std::string& name) {
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return false;
  std::vector<uint8_t> buf(core::CompHdr::kSize, 0);
  if (f.ReadAt(buf.data(), buf.size(), 0) != buf.size()) return false;
  core::CompHdr h;
  h.Decode(buf.data());
  name = h.name;
  return true;
}
}  // namespace

std::string MemberCompanyName(const std::string& folder) {
  std::string dir = plat::JoinPath(core::Global().DataPath(), folder), name;
  if (ReadName(plat::JoinPath(dir, "company"), name) || ReadName(plat::JoinPath(dir, "company.$$$"), name))
    return name;
  return "";
}

CLstMembers::CLstMembers(core::MemberCoList& members, std::function<bool(std::string&)> selectCompany,
                         ui::WindowHandle parent)
    : CBaseDlg(lst_members::kDialog, parent, "DLG_LST_MEMBERS.HTM", {.arrowList = &m_view}),
      m_copy(members),
      m_members(members),
      m_select(std::move(selectCompany)) {
  // The count indexes a fixed array throughout this dialog, so a value from outside the range is
  // brought into 0 to kMax before anything uses it.
  m_copy.count = std::clamp(m_copy.count, 0, core::MemberCoList::kMax);
}

bool CLstMembers::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_view.Attach(*this, lst_members::List);
  // The view keeps no texts of its own here; cells come from m_copy on request. Column 0 opens the
  // member's company file each time it is asked for.
  m_view.SetCellText([this](int row, int, int col) -> std::string {
    if (row < 0 || row >= m_copy.count) return "";
    const core::MemberCoList::Member& m = m_copy.members[size_t(row)];
    return col == 0 ? MemberCompanyName(m.folder) : col == 1 ? m.shortName : m.folder;
  });
  m_view.Init(nullptr, -1, {{"Company", 40, false}, {"ShortName", 30, false}, {"Directory", 30, false}});
  Refill(0);
  OnClick(lst_members::Add, [this] {
    if (m_copy.count >= core::MemberCoList::kMax) {
      core::MsgBoxId(61221);
      return;
    }
    std::string folder;
    if (!m_select || !m_select(folder)) return;
    // A folder can be a member only once. Case is ignored, so "Abc" and "ABC" count as the same
    // folder.
    for (int i = 0; i < m_copy.count; ++i)
      if (core::EqualNoCase(m_copy.members[size_t(i)].folder, folder)) {
        core::MsgBoxId(57673);
        return;
      }
    std::string shortName;
    if (!dialogs::AskText("Enter short name for the company", shortName, kShortNameChars + 1)) return;
    // The old count is the new entry's index: with two members it goes to index 2, the count
    // becomes 3, and Refill selects row 2.
    m_copy.members[size_t(m_copy.count++)] = {shortName.substr(0, kShortNameChars), folder};
    Refill(m_copy.count - 1);
  });
  // Shared by the Edit button and a double click. Only the short name can change; another folder
  // means deleting the member and adding a new one.
  auto edit = [this] {
    int row = m_view.GetSelRow();
    if (row < 0 || row >= m_copy.count) return;
    core::MemberCoList::Member& m = m_copy.members[size_t(row)];
    std::string shortName = m.shortName;
    if (!dialogs::AskText("Enter short name for company " + MemberCompanyName(m.folder), shortName,
                        kShortNameChars + 1))
      return;
    m.shortName = shortName.substr(0, kShortNameChars);
    Refill(row);
  };
  OnClick(lst_members::Edit, edit);
  On(lst_members::List, ui::kDblClick, edit);
  OnClick(lst_members::Delete, [this] {
    int row = m_view.GetSelRow();
    if (row < 0 || row >= m_copy.count) return;
    if (!core::MsgBoxIdYesNo(61223, "member company", m_copy.members[size_t(row)].shortName)) return;
    // Moves the later members up by one, after which the freed last entry is cleared so that no
    // old data remains beyond the count.
    for (int i = row; i + 1 < m_copy.count; ++i) m_copy.members[size_t(i)] = m_copy.members[size_t(i + 1)];
    m_copy.members[size_t(--m_copy.count)] = {};
    Refill(row);
  });
  SetFocus(lst_members::List);
  return false;
}

// The clamp serves deletion: removing row 4 of five leaves four rows and selects row 3. An empty
// list gets no selection.
void CLstMembers::Refill(int row) {
  m_view.SetRowCount(m_copy.count);
  if (m_copy.count) m_view.SelectRow(std::clamp(row, 0, m_copy.count - 1));
}

// Until this point all changes are in m_copy, so cancelling leaves the caller's list alone.
void CLstMembers::OnOK() {
  m_members = m_copy;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
