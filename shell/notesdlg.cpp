// The notes dialog.
#include "shell/notesdlg.h"

#include "ids/dialogs/shell.h"
#include "printing/ui/lstrvar.h"

#include "platform/ui/keys.h"

namespace shell {

namespace notes = dlgid::notes;

namespace {
// The edit keeps line breaks as line feeds; carriage returns never reach the
// caller's text.
std::string WithoutCarriageReturns(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Drops each carriage return, paired or alone: "a\r\nb" becomes "a\nb".
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}
}  // namespace

// Keeps pointers to the caller's text and flag, so both must outlive the dialog. A mode outside 1
// to 7, such as 0 or 8, is taken as kPrintText.
CNotesDlg::CNotesDlg(std::string& text, bool readOnly, int32_t* showNote, int mode, ui::WindowHandle parent)
    : dialogs::CBaseDlg(notes::kDialog, parent, "DLG_NOTES.HTM"), m_showNote(showNote), m_text(&text),
      m_mode(mode < kPrintText || mode > kRebuildLog ? kPrintText : mode), m_readOnly(readOnly) {
  OnClick(dialogs::kNextFieldId, [this] { OnEnter(); });
  OnClick(notes::InsertVariable, [this] { InsertVariable(); });
  // The print-variable picker in its mode 3 (every category).
  insertVariable = [this](std::string& variable) { return printing::InsertVariable(kVariableMode, variable, Handle()); };
}

// One limit for the edit control, the text loaded, the insertions and the text handed back; a new
// mode gets 2000 unless it has a case here.
int CNotesDlg::LimitOf(int mode) {
  switch (mode) {
    case kHtmlPart: return 59999;
    case kRemark: return 800;
    default: return 2000;
  }
}

bool CNotesDlg::OnInitDialog() {
  dialogs::CBaseDlg::OnInitDialog();
  // The template holds two edit controls, and the mode picks the one in use; the other is hidden.
  int edit = EditId();
  Show(notes::WrappedText, edit == notes::WrappedText);
  Show(notes::UnwrappedText, edit == notes::UnwrappedText);
  SetLimit(edit, LimitOf(m_mode));
  if (m_mode == kRebuildLog) {
    SetWindowText("Rebuild Log");
    Show(ui::kIdCancel, false);
    SetReadOnly(edit, true);
  }
  std::string text = m_text->substr(0, size_t(LimitOf(m_mode)));
  SetText(edit, WithoutCarriageReturns(text));
  bool selectNothing = m_mode == kCompanyNote || m_mode == kNoteAtOpen || m_mode == kRebuildLog || m_readOnly;
  // An end of -1 selects the whole text, so typing replaces it; notes, the log and read-only texts
  // open with nothing selected.
  SetEditSel(edit, 0, selectNothing ? 0 : -1);
  // Without a flag from the caller the check box is neither shown here nor read in OnOK.
  if (m_showNote) {
    Show(notes::ShowWhenOpened, true);
    SetCheck(notes::ShowWhenOpened, *m_showNote ? 1 : 0);
  }
  Show(notes::InsertVariable, m_mode == kDesignerText);
  if (m_readOnly) {
    Show(notes::Picture, true);
    SetReadOnly(edit, true);
    Enable(notes::ShowWhenOpened, false);
    Enable(notes::InsertVariable, false);
    Enable(ui::kIdOk, false);
  }
  // With the focus on OK, Enter closes the note through OnEnter instead of adding a line.
  SetFocus(m_mode == kNoteAtOpen ? ui::kIdOk : edit);
  return false;
}

// Enter on OK, or Ctrl+Enter anywhere, accepts the dialog if OK is enabled; otherwise Enter puts a
// line break into the edit.
void CNotesDlg::OnEnter() {
  if (FocusId() == ui::kIdOk || ui::CurrentKeyMods().ctrl) {
    if (IsEnabled(ui::kIdOk)) OnOK();
    return;
  }
  int edit = EditId();
  // The break is written by SetText and not typed, so texts that may not change are stopped here.
  if (m_readOnly || m_mode == kRebuildLog) return;
  std::string text = GetText(edit);
  int start = 0, end = 0;
  GetEditSel(edit, start, end);
  // A selection outside the text is brought back to its end, which keeps the replace below within
  // range.
  if (start < 0 || size_t(start) > text.size()) start = int(text.size());
  if (end < start || size_t(end) > text.size()) end = start;
  // Counts the length after the selection is replaced by one character: at 2000 of 2000 a bare
  // break is refused, but with three characters selected the result is 1998 and goes in.
  if (text.size() - size_t(end - start) + 1 > size_t(LimitOf(m_mode))) return;
  text.replace(size_t(start), size_t(end - start), "\n");
  SetText(edit, text);
  SetFocus(edit);
  SetEditSel(edit, start + 1, start + 1);
}

void CNotesDlg::InsertVariable() {
  std::string variable;
  // A cancelled picker leaves the text and the selection as they were.
  if (!insertVariable || !insertVariable(variable)) return;
  int edit = EditId();
  std::string text = GetText(edit);
  int start = 0, end = 0;
  GetEditSel(edit, start, end);
  if (start < 0 || size_t(start) > text.size()) start = int(text.size());
  if (end < start || size_t(end) > text.size()) end = start;
  text.insert(size_t(end), variable);
  // Unlike OnEnter, which refuses, this cuts the end of the text: 1995 characters plus a variable
  // of 10 lose the last five.
  if (text.size() > size_t(LimitOf(m_mode))) text.resize(size_t(LimitOf(m_mode)));
  SetText(edit, text);
  SetFocus(edit);
  SetEditSel(edit, start + int(variable.size()), start + int(variable.size()));
}

void CNotesDlg::OnOK() {
  // The log is for viewing only, so OK closes it without touching the caller's text or flag.
  if (m_mode != kRebuildLog) {
    std::string text = WithoutCarriageReturns(GetText(EditId()));
    if (text.size() > size_t(LimitOf(m_mode))) text.resize(size_t(LimitOf(m_mode)));
    *m_text = text;
    if (m_showNote) *m_showNote = GetCheck(notes::ShowWhenOpened) ? 1 : 0;
  }
  EndDialog(ui::kIdOk);
}

}  // namespace shell
