// CStdRem: the standard remarks of the open company ("stdrem"), ready-made
// narrations kept per voucher type, read whole at open and rewritten whole
// after every change.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/host/seam.h"

namespace model {

// One record of "stdrem", 508 bytes: int32 voucher type at 0, char[504]
// remark at 4 (NUL-terminated, at most 500 characters).
struct StdRemRec {
  static constexpr size_t kSize = 508;
  static constexpr size_t kOffType = 0, kOffText = 4, kTextWidth = 504;
  static constexpr size_t kMaxText = 500;
  int32_t type = 0;
  std::string text;

  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
  // A record every writer accepts: a voucher type 0-23 and a text that is
  // not only blanks.
  bool IsValid() const;
};
static_assert(StdRemRec::kOffText + StdRemRec::kTextWidth == StdRemRec::kSize);

// The remark combo box of a voucher entry dialog, as FillCombo needs it.
class RemarkCombo {
 public:
  virtual ~RemarkCombo() = default;
  virtual std::string GetEditText() const = 0;
  virtual void SetEditText(const std::string& text) = 0;
  virtual void ResetContent() = 0;
  virtual void AddString(const std::string& text) = 0;
};

class CStdRem {
 public:
  using Array = std::vector<StdRemRec>;

  int Create();
  int Open();
  int Save();
  void Free();

  // Over any array (the dialog works on its own copy).
  static int CountOfType(int type, const Array& array);
  static std::string GetNth(int type, int n, const Array& array);
  static int IndexOf(int type, int n, const Array& array);

  // The type's remarks in file order, keeping the combo's edit text.
  void FillCombo(int type, RemarkCombo& combo) const;
  // Adds a trimmed remark of at most 500 characters under exclusive use of
  // the company: 1, or 0 for an empty text, one already present for the
  // type, a type outside 0-23 or exclusive use refused.
  int Add(int type, const std::string& text);
  // Appends a record without the duplicate check (the text-command import):
  // 1, or 0 when the record is not valid or the save failed.
  int Append(int type, const std::string& text);
  // The Standard Remarks dialog on a copy; on OK the copy is stored (1),
  // refused (0) when it holds a record that is not valid.
  int Edit();

  const Array& Records() const { return recs_; }
  // Records left out at the last Open for a bad type or an empty text.
  int DroppedAtOpen() const { return dropped_; }
  // Whether the file held a torn last record at the last Open.
  bool TornAtOpen() const { return torn_; }

  // The Standard Remarks dialog: edits the array, true on OK.
  core::Seam<bool(Array& remarks)> editDialog{"StdRem().editDialog"};

 private:
  Array recs_;
  int dropped_ = 0;
  bool torn_ = false;
  bool unreadable_ = false;  // the file exists but could not be read: no saves
};

// The standard remarks of the open company.
CStdRem& StdRem();

}  // namespace model
