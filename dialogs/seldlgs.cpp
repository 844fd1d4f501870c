// CSelDriveDlg and CSelMenuDlg.
#include "dialogs/seldlgs.h"

#include "ids/dialogs/dialogs.h"
#include "platform/ui/sys.h"

namespace shell {

namespace {
constexpr unsigned kMbOk = 0x00, kMbYesNo = 0x04, kMbIconStop = 0x10, kMbIconQuestion = 0x20;
}  // namespace

// ---- CSelDriveDlg

CSelDriveDlg::CSelDriveDlg(bool backup, const std::string& prompt, ui::WindowHandle parent)
    : CBaseDlg(dlgid::sel_drive::kDialog, parent, "DLG_SELDRIVE.HTM"), m_backup(backup), m_prompt(prompt) {}

// Adds one row per drive in the order of m_drives. OnOK uses the selected row as an index into
// that vector, so the rows must keep this order and no others may be added.
bool CSelDriveDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  SetText(dlgid::sel_drive::Prompt, m_prompt);
  // An empty listDrives function would throw when called, so it counts as no drives. Nothing is
  // then selected and OnOK returns at once.
  m_drives = listDrives ? listDrives() : std::vector<plat::Drive>{};
  for (const plat::Drive& d : m_drives) AddString(dlgid::sel_drive::Drives, d.path);
  if (!m_drives.empty()) SetCurSel(dlgid::sel_drive::Drives, 0);
  On(dlgid::sel_drive::Drives, ui::kDblClick, [this] { OnOK(); });
  // One list to choose from: Enter takes the chosen drive, also where the
  // user's Enter moves to the next field (it would only leave the list).
  SetDefId(ui::kIdOk);
  SetFocus(dlgid::sel_drive::Drives);
  return false;
}

// A return without EndDialog leaves the dialog open, so after a refusal or a No another drive can
// be picked. Unknown drives and drives without a root are refused for restores too; the CD-ROM and
// network cases only hold back a backup. m_drive is set after the last check, so Drive() does not
// give a refused drive.
void CSelDriveDlg::OnOK() {
  int sel = GetCurSel(dlgid::sel_drive::Drives);
  if (sel < 0 || sel >= int(m_drives.size())) return;
  const plat::Drive& d = m_drives[size_t(sel)];
  const std::string& p = d.path;
  switch (d.type) {
    case plat::DriveType::kUnknown:
      ui::SystemMessageBox("The drive '" + p + "' of unknown type.\nCannot Backup to or Restore from a drive '" + p + "'.",
                           "KORVO", kMbOk | kMbIconStop);
      return;
    case plat::DriveType::kNoRoot:
      ui::SystemMessageBox(
          "The drive '" + p + "' has no root directory.\nCannot Backup to or Restore from a drive '" + p + "'.", "KORVO",
          kMbOk | kMbIconStop);
      return;
    case plat::DriveType::kCdRom:
      if (m_backup) {
        ui::SystemMessageBox("The drive '" + p + "' is a CD-ROM.\nCannot Backup on the drive.", "KORVO",
                             kMbOk | kMbIconStop);
        return;
      }
      break;
    case plat::DriveType::kNetwork:
      if (m_backup &&
          ui::SystemMessageBox("The drive '" + p + "' is a network drive.\nAre you sure you want to backup on drive '" +
                                   p + "'.",
                               "KORVO", kMbYesNo | kMbIconQuestion) != ui::kIdYes)
        return;
      break;
    default:
      break;
  }
  m_drive = p;
  EndDialog(ui::kIdOk);
}

// ---- CSelMenuDlg

CSelMenuDlg::CSelMenuDlg(const ui::MenuItem& menu, ui::WindowHandle parent)
    : CBaseDlg(dlgid::sel_menu::kDialog, parent, "DLG_SELMENU.HTM"), m_stack{&menu} {}

bool CSelMenuDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_path = "Main Menu";
  // Keeps only the main menu, dropping submenus entered in an earlier run. The stack holds
  // pointers into the caller's menu, which must therefore outlive the dialog and stay unchanged
  // while it is open.
  m_stack.resize(1);
  On(dlgid::sel_menu::Items, ui::kDblClick, [this] { OnOK(); });
  Fill();
  SetFocus(dlgid::sel_menu::Items);
  return false;
}

void CSelMenuDlg::Fill() {
  ResetContent(dlgid::sel_menu::Items);
  const ui::MenuItem& menu = *m_stack.back();
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const ui::MenuItem& item = menu.items[i];
    std::string row;
    if (item.separator) {
      if (m_stack.size() == 1) continue;
      row = "--------------------------------";
    } else {
      row = (item.popup ? "* " : "  ") + ui::PlainMenuText(item.text);
    }
    int at = AddString(dlgid::sel_menu::Items, row);
    // Top-level separators get no row, so row and item index can differ: with File, a separator
    // and Help, Help is row 1 but item 2. OnOK reads the index back from the item data.
    SetItemData(dlgid::sel_menu::Items, at, int64_t(i));
  }
  if (GetCount(dlgid::sel_menu::Items) > 0) SetCurSel(dlgid::sel_menu::Items, 0);
  SetText(dlgid::sel_menu::Path, m_path);
}

void CSelMenuDlg::OnOK() {
  int sel = GetCurSel(dlgid::sel_menu::Items);
  if (sel < 0) return;
  const ui::MenuItem& item = m_stack.back()->items[size_t(GetItemData(dlgid::sel_menu::Items, sel))];
  if (item.popup) {
    // The main menu counts as a level, so at most 14 submenus can be open below it; choosing a
    // deeper one does nothing.
    if (int(m_stack.size()) >= kMaxLevels) return;
    m_stack.push_back(&item);
    m_path += " : " + ui::PlainMenuText(item.text);
    Fill();
    return;
  }
  if (item.separator || item.id == 0) return;
  m_commandId = item.id;
  m_itemText = ui::PlainMenuText(item.text);
  EndDialog(ui::kIdOk);
}

// Goes up one level and closes the dialog only at the main menu, so the stack is never empty when
// Fill reads its back.
void CSelMenuDlg::OnCancel() {
  if (m_stack.size() <= 1) {
    EndDialog(ui::kIdCancel);
    return;
  }
  m_stack.pop_back();
  // Drops the last part of the path to match the popped menu: "Main Menu : File : Export" becomes
  // "Main Menu : File".
  size_t cut = m_path.rfind(" : ");
  if (cut != std::string::npos) m_path.erase(cut);
  Fill();
}

}  // namespace shell
