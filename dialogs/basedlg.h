// CBaseDlg: the base of the program's dialogs. One look (skinned background,
// corner emblem) and one behaviour: key routing as the key target while
// active, Ctrl+Enter for OK, arrow keys that move a list from any control,
// Enter moving to the next field when the user wants it, trail entries at
// opening and closing, and the hooks of a script panel.
#pragma once

#include <functional>
#include <string>

#include "platform/ui/dialog.h"
#include "dialogs/keyroute.h"
#include "dialogs/scriptdata.h"

namespace dialogs {

// A list that Up and Down move while the focus is elsewhere (CSearchView).
class ArrowKeyList {
 public:
  virtual ~ArrowKeyList() = default;
  virtual int GetSelRow() const = 0;  // -1 none
  virtual int GetRowCount() const = 0;
  virtual void SelectRow(int row) = 0;
};

// A combo box whose selected id a script may ask for (CListCombo).
class SelIdSource {
 public:
  virtual ~SelIdSource() = default;
  virtual int GetSelId() const = 0;  // -1 none
};

// The hidden button of every own dialog that Enter presses when the user's
// option "Use Return for Next Field" is on.
constexpr int kNextFieldId = 1023;

// The tile style that leaves the dialog's background unpainted.
constexpr int kNoBackground = -1;

// How an own dialog looks and behaves beyond its template; the defaults are
// most dialogs'.
struct DlgLook {
  int tileStyle = 1;                  // the skin's tile style, or kNoBackground
  bool scriptPanel = false;           // a company script may attach a panel
  bool cornerEmblem = true;           // the emblem in the bottom right corner
  ArrowKeyList* arrowList = nullptr;  // the list Up and Down move in
};

class CBaseDlg : public ui::Dialog, public KeyTarget {
 public:
  CBaseDlg(int dialogId, ui::WindowHandle parent, const char* helpTopic, DlgLook look = {});
  ~CBaseDlg() override;

  // Routed keys while this dialog is the key target.
  int OnKey(int key) override;
  // Shows the dialog's help topic.
  virtual void ShowHelp();

  // For dialogs with a script panel: 1 when the script accepts.
  int ScriptValidate();
  // The id selected in the combo registered under `controlId`, -1 none.
  int GetComboSel(int controlId) const;
  // Registers a combo for GetComboSel (at most 10).
  void RegisterCombo(SelIdSource* combo, int controlId);

  int DialogId() const { return m_dlgId; }
  const char* HelpTopic() const { return m_helpTopic; }
  // The table of the dialog's fields its script panel binds (kept by the dialog).
  void SetScriptData(const ScriptDataTable* data) { m_scriptData = data; }

 protected:
  // Derived dialogs call these first from their overrides.
  bool OnInitDialog() override;
  void OnShowWindow() override;
  void OnActivate(bool active) override;
  bool OnCommand(int id, int code) override;
  void OnPaint(ui::DC& dc) override;
  void OnDestroy() override;
  // F1 (and Shift+F1) in the dialog: its help topic.
  bool OnHelpKey() override {
    ShowHelp();
    return true;
  }

 private:
  // Enter through the hidden next-field button on a list with a row
  // chosen: the row is acted on as a double click acts on it (picked or
  // edited), as Enter on it does when OK is the default button. False
  // when the focus is on no such list or nothing takes its double click.
  bool EnterOnListRow();

  int m_dlgId;
  int m_panel = -1;
  int m_shownOnce = 0;
  const char* m_helpTopic;
  DlgLook m_look;
  const ScriptDataTable* m_scriptData = nullptr;
  int m_comboCount = 0;
  struct ComboPair {
    SelIdSource* combo = nullptr;
    int controlId = 0;
  } m_combos[10];
  std::string m_caption;  // as recorded in the trail at opening
};

// The user's option "Use Return for Next Field in the Dialogs"; dialogs read
// it in their initialisation. The program answers it from the logged-in
// user (SetReturnForNextSource); tests set it directly.
void SetReturnForNextField(bool on);
void SetReturnForNextSource(std::function<bool()> source);
bool ReturnForNextField();

// Shows a help topic (a page of the "help" folder of the program folder) in
// the help viewer; a topic without a page says so in a message. True when
// the page was shown.
bool ShowHelpTopic(const std::string& topic);

}  // namespace dialogs
