// CBrOptDlg: Options, the check boxes of a script browser's options, and
// EditBrOptions, which opens it on a browser of a script.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "browsers/brdef.h"
#include "dialogs/basedlg.h"

namespace script {
class CScript;
}

namespace browsers {

class CBrOptDlg : public dialogs::CBaseDlg {
 public:
  static constexpr int kMaxOptions = 20, kMinRows = 5;

  // One box per caption (at most 20); `states` holds one value per caption,
  // read on opening and written on OK (1 checked, 0 not).
  CBrOptDlg(std::vector<std::string> captions, int32_t* states);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int Count() const;
  std::vector<std::string> captions_;
  int32_t* states_;
};

// The Options dialog on browser `index` of `script`: its option captions
// (texts of the script's string pool) over `values`. 1 after OK, 0 after
// Cancel or for a browser without options.
int EditBrOptions(script::CScript& script, int index, std::array<int32_t, kMaxOptValues>& values);

}  // namespace browsers
