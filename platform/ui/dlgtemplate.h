// Dialog layouts: the text resources resources/dialogs/<id>.dlg, one per
// template id, parsed into a list of controls in tab order. A program other
// than korvo keeps its layouts in a set of its own, resources/dialogs/<set>/
// <id>.dlg, so its template ids may repeat korvo's.
//
// Format, one statement a line ('#' starts a comment line):
//   dialog <id> "<caption>" <width> <height>          sizes in dialog units
//   font "<face>" <points>                            optional; default below
//   <kind> <id> <x> <y> <w> <h> "<label>" [styles...]
// Kinds: button check radio edit static group combo list listview rich
// progress picture spin slider owner (drawn by its dialog) tab (a property
// sheet's pages) scrollbar ("vertical" for an upright one). Styles: hidden disabled default group notab tabstop
// multiline readonly password number wantreturn vscroll hscroll border
// center right frame sunken nowrap droplist dropdown sort multiple
// vertical bitmap=<id> limit=<n>. The order of the control lines is the tab order.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

enum class CtrlKind {
  kButton, kCheck, kRadio, kEdit, kStatic, kGroup, kCombo, kList, kListView, kRich, kProgress, kPicture,
  kSpin, kSlider, kOwner, kTab, kScrollBar
};

struct CtrlTemplate {
  CtrlKind kind = CtrlKind::kStatic;
  int id = -1;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string label;                 // Windows-1252
  std::set<std::string> styles;
  std::map<std::string, int> values;  // bitmap=, limit=
  bool Has(const char* style) const { return styles.count(style) != 0; }
  int Value(const char* key, int fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
};

struct DlgTemplate {
  int id = 0;
  std::string caption;  // Windows-1252
  int cx = 0, cy = 0;   // dialog units
  std::string fontFace = "Liberation Sans";
  int fontPoints = 8;
  std::vector<CtrlTemplate> controls;

  const CtrlTemplate* Find(int ctrlId) const;
};

// The access key of a label or menu text: the character after its first
// single '&' ("&&" is a plain '&'), upper case; 0 when none.
int MnemonicOf(const std::string& label);

// Parses the text of a layout; throws std::runtime_error naming the line.
DlgTemplate ParseDlgTemplate(const std::string& text);

// The layout of a template id of a layout set ("" is korvo's) from the
// built-in resources, parsed once; nullopt when the set has no such layout.
std::optional<DlgTemplate> LoadDlgTemplate(int id, const std::string& layoutSet = {});

// Adds (or replaces) a layout under its id in a set, for tests and tools.
void RegisterDlgTemplate(const DlgTemplate& t, const std::string& layoutSet = {});

// Every template id a layout set of the resources holds, ascending.
std::vector<int> DlgTemplateIds(const std::string& layoutSet = {});

// The names of the layout sets besides korvo's, ascending.
std::vector<std::string> DlgLayoutSets();

}  // namespace ui
