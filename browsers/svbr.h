// CSvBr: saving the running browser under a name, the list of saved
// browsers a user may see, and editing or deleting them. Files are those of
// svbr_file.h in the company folder; the Save Browser dialog comes in as a
// function so that this stays headless.
//
// A user never overwrites another user's saved browser: the name check
// covers every saved browser of the company, but a name held by another
// user's browser is refused (1281) and the dialog comes back; 57751 offers
// to overwrite only the user's own.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "browsers/brdef.h"
#include "browsers/svbr_file.h"

namespace script {
class CScript;
}

namespace browsers {

inline constexpr int kMsgNotYours = 1281, kMsgOverwrite = 57751, kMsgNamePresent = 61207, kMsgDeleteSaved = 1414;

// What a save takes from the running browser.
struct SvBrSource {
  std::string scriptName;
  int32_t browserId = 0;
  int32_t from = 0, to = 0;
  int32_t curAcc = -1;
  std::string paramText;
  int32_t workDate = 0;
  int32_t user = 0;
};

// The record of the running browser (name from its title).
SvBrFile SvBrFromBrowser(const SvBrSource& src, const BrDef& def, const std::vector<BrCol>& cols);

// The Save Browser dialog on a record: 1 OK (the record changed), 0 cancel.
using SvBrDialog = std::function<int(SvBrFile& rec)>;

// The key text of the hot key that opens saved browser n ("" when none):
// the hot-key table belongs to the program, which hands it in.
using SvBrKeyText = std::function<std::string(int n)>;

// The loaded script and browser index saved browser `f` runs; null when
// its script is not loaded or has no such browser.
script::CScript* BrowserOf(const SvBrFile& f, int& index);

class CSvBr {
 public:
  explicit CSvBr(std::string folder, SvBrKeyText keyText = nullptr)
      : folder_(std::move(folder)), keyText_(std::move(keyText)) {}

  // Saves `rec` under the name the dialog gives; the file number, -1 when
  // nothing was written (cancelled, all numbers taken, a write failed).
  int Save(SvBrFile rec, int32_t user, const SvBrDialog& dialog);
  // Edits saved browser n's name and flags; 1 written.
  int Edit(int n, int32_t user, const SvBrDialog& dialog);
  // Deletes saved browser n when `user` saved it; 1 deleted.
  int Delete(int n, int32_t user);
  // The saved browsers `user` may see (saved by the user or for all users)
  // and may open (the report rights), sorted by name: (number, name).
  std::vector<std::pair<int, std::string>> BuildList(int32_t user) const;
  // The name of saved browser n; false when it cannot be read.
  bool GetName(int n, std::string& name) const;
  // The key text of the hot key that opens saved browser n; 0 and "" when none.
  int HotKeyText(int n, std::string& out) const;
  // "Select the browser" over the browsers `user` may see, each named
  // "%-.40s  [%s]" with its hot key when one opens it; the chosen number,
  // -1 when the list is empty or the pick cancelled.
  int Select(int32_t user) const;
  // Runs saved browser n of the loaded scripts: its period moved into the
  // current year (an as-on browser onto `workDate`); nothing when the file,
  // its script or its browser is missing. 1 when it ran.
  int Open(int n, int32_t workDate, int32_t curFirstMonth);

 private:
  std::string folder_;
  SvBrKeyText keyText_;
};

}  // namespace browsers
