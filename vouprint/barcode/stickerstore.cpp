// The "barcode" record file: one StickerFmt, replaced whole on every save.
#include "vouprint/barcode/stickerstore.h"

#include <vector>

#include "core/host/msgbox.h"
#include "core/store/recfile.h"

namespace vouprint {
namespace {
constexpr const char* kFileName = "barcode";
}

int LoadStickerFmt(StickerFmt& f) {
  core::CRecFile table(kFileName, kStickerFmtSize);
  if (!table.Open()) return 0;
  std::vector<uint8_t> rec(kStickerFmtSize);
  // The format is optional data: a file cut short is no reason to stop.
  const int whole = table.GetCount() >= 1 && table.GetFile().Size() >= kStickerFmtSize &&
                    table.Get(rec.data(), 0, 0) == 1;
  table.Close();
  if (!whole) {
    SetStickerDefaults(f);
    core::MsgBoxIdWarn(kMsgStickerNoRecord, kFileName);
    return 0;
  }
  DecodeStickerFmt(rec.data(), f);
  return 1;
}

int SaveStickerFmt(const StickerFmt& f) {
  core::CRecFile table(kFileName, kStickerFmtSize);
  std::vector<uint8_t> rec(kStickerFmtSize, 0);
  EncodeStickerFmt(f, rec.data());
  int ok = table.Open() || table.Create();
  if (table.IsOpen()) table.Close();
  ok = ok && table.BeginRewrite();
  ok = ok && table.Put(rec.data(), 0, 0);
  // Only a whole record replaces the saved one; an abandoned rewrite is
  // cleared by the next open.
  if (!ok) {
    table.Close();
    return 0;
  }
  return table.EndRewrite() ? 1 : 0;
}

}  // namespace vouprint
