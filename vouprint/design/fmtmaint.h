// Maintenance of the voucher printing formats from the format list: add,
// change what a format applies to, design, copy and delete. Each change is
// made on the store as the file holds it at that moment: inside a change
// section "vprn" is read again, the change applied and the store saved, so
// two computers changing formats keep both changes. Each returns 1 when it
// changed the store, 0 otherwise.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vouprint/prnfont.h"
#include "vouprint/vouprn.h"

namespace vouprint {

constexpr int kMsgAskDeleteFormat = 61223;   // "Are you sure you want to delete %s '%s' ?"
constexpr int kMsgFormatGone = 61364;        // changed or deleted on another computer

// What the designer's dialogs reach outside this folder; the program sets
// them (tests script them). An unset one leaves its button without effect.
struct DesignHooks {
  std::function<bool(PrnFont& font)> pickFont;                        // "Select Font"
  std::function<bool(std::string& text, int mode)> editNotes;         // notes dialog (4 HTML part, 5 register statements)
  std::function<bool(VPrnFmt& format)> editDeo;                       // Devanagari bill format dialog
  std::function<std::vector<std::string>()> printerNames;             // the [devices] list
  std::function<bool(int flags, std::string& variable)> insertVariable;  // Insert Variable; unset: CLstRVar
};

// The format list (command 32911).
void EditFormats(CVouPrn& store, const DesignHooks& hooks);
int NewFormat(CVouPrn& store, const DesignHooks& hooks);
int EditProperties(CVouPrn& store, int slot);
int EditLayout(CVouPrn& store, int slot, const DesignHooks& hooks);
int CopyToNew(CVouPrn& store, int slot);
int DeleteFormat(CVouPrn& store, int slot);

// The built-in formats offered for a new format that applies to
// (appliesType, applId), as (name, index of the built-in), sorted by name.
std::vector<std::pair<std::string, int>> OfferedBuiltIns(const CVouPrn& store, int32_t appliesType, int32_t applId);

}  // namespace vouprint
