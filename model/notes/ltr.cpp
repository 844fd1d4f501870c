// The letters to parties: the exclusive open, the name list, adding,
// editing, deleting and the name check.
#include "model/notes/ltr.h"

#include <cstdio>

#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/values/textutil.h"
#include "model/notes/excl_table.h"
#include "platform/sys/codec.h"

namespace model {

// Keeps letters as fixed-size records in one file, where a letter's id is its record number. Open
// must come before reading or writing. Adding and editing pass a record through the editDialog
// callback and store it with Put, which also brings the text to its stored form. Deleting only
// clears inUse, so other ids stay put and AddLetter can use the slot again.
void LtrRec::Load(const uint8_t* p) {
  name = plat::GetStr(p, kOffName, kNameWidth).substr(0, kMaxName);
  inUse = plat::GetI32(p, kOffInUse);
  text = plat::GetStr(p, kOffText, kTextWidth).substr(0, kMaxText);
}

void LtrRec::Store(uint8_t* p) const {
  plat::PutStr(p, kOffName, kNameWidth, std::string_view(name).substr(0, kMaxName));
  plat::PutI32(p, kOffInUse, inUse);
  plat::PutStr(p, kOffText, kTextWidth, std::string_view(text).substr(0, kMaxText));
}

CLtr::CLtr() : file_("ltrlist", int32_t(LtrRec::kSize)) {}

int CLtr::Create() { return file_.Create(); }

int CLtr::Open() { return OpenExclTable(file_, &tornCut_); }

void CLtr::Close() { file_.Close(); }

int CLtr::Get(int id, LtrRec& out) { return core::GetRecord<LtrRec::kSize>(file_, id, out); }

int CLtr::GetName(int id, std::string& out) {
  LtrRec r;
  if (!Get(id, r)) return 0;
  out = r.name;
  return 1;
}

int CLtr::Put(int id, LtrRec rec) {
  // An id equal to the record count is allowed and appends; a larger one would leave a gap.
  if (!file_.IsOpen() || id < 0 || id > file_.GetCount() || core::RefuseIfBooksClosed()) return 0;
  rec.text = StoredText(rec.text);
  return core::PutRecord<LtrRec::kSize>(file_, id, rec);
}

// Turns line ends into single '\n' characters: "a\r\nb\rc" becomes "a\nb\nc". The cut to kMaxText
// comes last, so dropped '\r' characters use up no room.
std::string CLtr::StoredText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      out += text[i];
    } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
      out += '\n';
    }
  }
  if (out.size() > LtrRec::kMaxText) out.resize(LtrRec::kMaxText);
  return out;
}

std::string CLtr::DefaultText(int id) {
  char text[400];
  snprintf(text, sizeof text,
           "Date : {today}\n\n\nTo\n\n{pName}\n{pAddr1} {pAddr2}\n{pAddr3} {pAddr4}\n\nDear Sirs\n\n"
           "This is to inform you that we are sending this letter number %03d to you\n\nThanking You",
           id);
  return text;
}

std::unique_ptr<core::ListboxServer> CLtr::GetNameList() {
  auto list = std::make_unique<core::ListboxServer>();
  const int n = file_.GetCount();
  // Asks for at least one entry even when the file is empty.
  list->Alloc(n > 0 ? n : 1);
  for (int id = 0; id < n; ++id) {
    LtrRec r;
    if (Get(id, r) && r.inUse) list->Add(r.name, id);
  }
  list->Sort();
  list->ShowAll();
  return list;
}

int CLtr::AddLetter() {
  // Not open in a company closed to writing that lacks the file: refused
  // with the closure's words.
  if (!file_.IsOpen()) {
    core::RefuseIfBooksClosed();
    return 0;
  }
  if (!editDialog) return 0;
  const int n = file_.GetCount();
  // Stays at the record count, which appends, unless the loop finds a free slot.
  int id = n;
  for (int i = 0; i < n; ++i) {
    LtrRec r;
    if (Get(i, r) && !r.inUse) {
      id = i;
      break;
    }
  }
  LtrRec rec;
  rec.inUse = 1;
  rec.text = DefaultText(id);
  // The id -1 stands for a letter not stored yet; when the dialog returns 0, nothing is written.
  if (!editDialog(rec, -1)) return 0;
  // Set again because the dialog may have changed the record it was given.
  rec.inUse = 1;
  return Put(id, rec);
}

int CLtr::Edit(int id) {
  LtrRec rec;
  if (!editDialog || !Get(id, rec) || !rec.inUse) return 0;
  if (!editDialog(rec, id)) return 0;
  return Put(id, rec);
}

int CLtr::Delete(int id) {
  LtrRec rec;
  if (!Get(id, rec)) return 0;
  rec.inUse = 0;
  return Put(id, rec);
}

int CLtr::CheckName(int id, const std::string& nameIn) {
  // Compared as it will be stored, so two names alike in their first 50
  // characters cannot both pass.
  const std::string name = nameIn.substr(0, LtrRec::kMaxName);
  if (name.empty()) {
    core::MsgBoxId(57684, "Name");
    return 0;
  }
  const int n = file_.GetCount();
  for (int i = 0; i < n; ++i) {
    LtrRec r;
    // Skipping `id` lets a letter keep its own name; with -1 the name is compared with all letters
    // in use.
    if (i != id && Get(i, r) && r.inUse && core::EqualNoCase(r.name, name)) {
      core::MsgBoxId(61207, "Letter", name);
      return 0;
    }
  }
  return 1;
}

CLtr& Ltr() {
  static CLtr object;
  return object;
}

}  // namespace model
