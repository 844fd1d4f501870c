// CLtr: the letters to parties of the open company ("ltrlist"), named
// print templates filled per party. The file is held with no sharing, and
// only while the Letters to Parties list is open; the record number is the
// letter's id and freed records are reused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/values/listbox.h"
#include "core/store/recfile.h"
#include "core/host/seam.h"

namespace model {

// One record of "ltrlist", 4,060 bytes.
struct LtrRec {
  static constexpr size_t kSize = 4060;
  static constexpr size_t kOffName = 0, kNameWidth = 52, kOffInUse = 52, kOffText = 56, kTextWidth = 4004;
  static constexpr size_t kMaxName = 50, kMaxText = 4000;

  std::string name;
  int32_t inUse = 0;
  std::string text;  // lines end in a single line feed

  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
};
static_assert(LtrRec::kOffName + LtrRec::kNameWidth == LtrRec::kOffInUse);
static_assert(LtrRec::kOffText + LtrRec::kTextWidth == LtrRec::kSize);

class CLtr {
 public:
  CLtr();

  int Create();
  // 1 when "ltrlist" is open for this program alone; 0 while another
  // computer holds it (the file then unchanged). A missing file is created;
  // a torn last record is cut (TornCut() tells).
  int Open();
  void Close();
  bool IsOpen() const { return file_.IsOpen(); }
  int Count() const { return file_.GetCount(); }

  // 1/0; 0 for an id outside the file.
  int Get(int id, LtrRec& out);
  int GetName(int id, std::string& out);
  // (name, id) of the letters in use, sorted by name, all visible.
  std::unique_ptr<core::ListboxServer> GetNameList();
  // A new letter at the first free record through the Letter dialog.
  int AddLetter();
  int Edit(int id);
  int Delete(int id);
  // 1 when `name` may name letter `id` (-1 for a new one); else 0 after
  // 57684 (blank) or 61207 (another letter in use has it, in any case).
  int CheckName(int id, const std::string& name);

  // The default text of a new letter with id `id`.
  static std::string DefaultText(int id);
  // The text as stored: carriage returns dropped (a CR LF or lone CR line
  // end becomes one LF), at most 4,000 characters.
  static std::string StoredText(const std::string& text);
  int TornCut() const { return tornCut_; }

  // The Letter dialog on a record (id -1 for a new letter); true on OK.
  core::Seam<bool(LtrRec& rec, int id)> editDialog{"Ltr().editDialog"};

 private:
  int Put(int id, LtrRec rec);
  core::CRecFile file_;
  int tornCut_ = 0;
};

// The letters of the open company.
CLtr& Ltr();

}  // namespace model
