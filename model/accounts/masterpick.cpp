// The picked masters a voucher carries and the watches that record them
// before the account list reloads (see masterpick.h).
#include "model/accounts/masterpick.h"

#include <algorithm>
#include <utility>

#include "model/accounts/acc.h"

namespace model {
namespace {

// Records what an account row was called when it was picked, and later tells a renamed account
// from a different one in the same row. Picks are built from the account list and kept in vectors
// searched by row. Registered watches can be run before a reload so that their owners take such
// records in time. Renames made here are logged with rising serials, and WithOwnRenames applies to
// a pick the ones it has not yet seen.
struct WatchEntry {
  uint64_t id;
  std::function<void()> note;
};

// A static inside the function is built on first use, so a watch created during program start
// finds the list ready.
std::vector<WatchEntry>& Watches() {
  static std::vector<WatchEntry> watches;
  return watches;
}

struct OwnRename {
  uint64_t serial;
  int32_t row;
  int32_t born;
  std::string from, to;
};

std::vector<OwnRename>& OwnRenames() {
  static std::vector<OwnRename> renames;
  return renames;
}

// Runs on across companies: a record never counts a later rename as seen.
uint64_t lastRename = 0;

}  // namespace

// A row that is not live gives a pick with just its number filled in. For a live one the name
// already reflects the renames logged so far, so renamesSeen is set to the latest serial.
MasterPick PickOf(int32_t row) {
  MasterPick p;
  p.row = row;
  const CAccList& acc = AccList();
  if (!acc.IsLive(row)) return p;
  p.name = acc.GetAccName(row);
  p.kind = acc.GetKind(row);
  p.born = acc.GetBorn(row);
  p.renamesSeen = lastRename;
  return p;
}

const MasterPick* FindPick(const std::vector<MasterPick>& picks, int32_t row) {
  for (const MasterPick& p : picks)
    if (p.row == row) return &p;
  return nullptr;
}

// A row already in picks keeps its first record, and a row listed twice is added once. Repick is
// the one that replaces a record.
void NotePicks(std::vector<MasterPick>& picks, const std::vector<int32_t>& rows) {
  for (int32_t row : rows)
    if (row >= 0 && !FindPick(picks, row) && AccList().IsLive(row)) picks.push_back(PickOf(row));
}

void Repick(std::vector<MasterPick>& picks, int32_t row) {
  std::erase_if(picks, [row](const MasterPick& p) { return p.row == row; });
  if (row >= 0 && AccList().IsLive(row)) picks.push_back(PickOf(row));
}

void RepickAs(std::vector<MasterPick>& picks, int32_t row, const std::vector<MasterPick>& found) {
  const MasterPick* f = FindPick(found, row);
  if (!f) {
    Repick(picks, row);
    return;
  }
  // The record is copied before the erase, because f would point at a removed element if found and
  // picks were the same vector.
  const MasterPick keep = *f;
  std::erase_if(picks, [row](const MasterPick& p) { return p.row == row; });
  picks.push_back(keep);
}

void Choices::HandTo(std::vector<MasterPick>& picks, const std::vector<int32_t>& rows) const {
  for (int32_t row : rows)
    if (row >= 0 && FindPick(chosen_, row)) RepickAs(picks, row, chosen_);
}

// The row number alone does not identify an account, as a new one can take a deleted one's row;
// kind and born have to match as well before the name is taken over.
void TakeUpRenames(std::vector<MasterPick>& picks, const std::vector<MasterPick>& told) {
  for (MasterPick& p : picks)
    if (const MasterPick* t = FindPick(told, p.row); t && t->kind == p.kind && t->born == p.born) {
      p.name = t->name;
      p.renamesSeen = t->renamesSeen;
    }
}

PickWatch::PickWatch(std::function<void()> note) {
  static uint64_t next = 1;
  id_ = next++;
  Watches().push_back({id_, std::move(note)});
}

PickWatch::~PickWatch() {
  std::erase_if(Watches(), [this](const WatchEntry& w) { return w.id == id_; });
}

void RunPickWatches() {
  // Only watches still alive run (one may end while another runs).
  std::vector<uint64_t> ids;
  for (const WatchEntry& w : Watches()) ids.push_back(w.id);
  for (uint64_t id : ids) {
    // The function is copied out before it is called, since a note that adds or ends a watch
    // changes the list and could destroy the entry being run. Watches added during the run wait
    // for the next one.
    std::function<void()> note;
    for (const WatchEntry& w : Watches())
      if (w.id == id) note = w.note;
    if (note) note();
  }
}

void NoteOwnRename(int32_t row, int32_t born, const std::string& from, const std::string& to) {
  if (from != to) OwnRenames().push_back({++lastRename, row, born, from, to});
}

// lastRename is left as it is, so later serials stay above those that existing picks have seen.
void ForgetOwnRenames() { OwnRenames().clear(); }

// With renames 4 (A to B) and 5 (B to C), a pick named A that has seen 3 becomes C. A pick named B
// that has seen 4 skips the first and also becomes C.
MasterPick WithOwnRenames(const MasterPick& p) {
  // In the order they were made: a name given here and changed here again
  // follows both.
  MasterPick now = p;
  for (const OwnRename& r : OwnRenames())
    if (r.serial > p.renamesSeen && r.row == now.row && r.born == now.born && r.from == now.name) now.name = r.to;
  return now;
}

}  // namespace model
