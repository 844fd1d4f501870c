// A master as a person or a script picked it for a voucher: its row, name,
// kind and which master held the row then (CAccList::GetBorn). A door keeps
// it from the pick to the write section, where the voucher store compares
// it with the row as it is then: a rename keeps the master, a row that
// holds another master is a master deleted meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace model {

struct MasterPick {
  int32_t row = -1;
  std::string name;
  int kind = -1;  // -1: the row held no live master
  int32_t born = 0;
  // The serial of this program's last own rename when the record was taken
  // (NoteOwnRename): only later ones are still to be taken up.
  uint64_t renamesSeen = 0;
};

// Row `row` as this program's account list shows it now.
MasterPick PickOf(int32_t row);
// The record of `row` in `picks`; null when none.
const MasterPick* FindPick(const std::vector<MasterPick>& picks, int32_t row);
// Records each live row of `rows` that `picks` holds no record of, as the
// list shows it now. A record already there stays: it is what was picked.
void NotePicks(std::vector<MasterPick>& picks, const std::vector<int32_t>& rows);
// The person or script picked `row` anew: its record becomes the row as
// the list shows it now.
void Repick(std::vector<MasterPick>& picks, int32_t row);
// `row` was picked as `found` records it (a script's find, earlier than
// now): that record becomes the row's; without one, as Repick.
void RepickAs(std::vector<MasterPick>& picks, int32_t row, const std::vector<MasterPick>& found);

// The masters a person chose in the fields of a dialog that writes its
// line on OK only: each choice recorded as the list showed it then, and
// handed to the voucher's picks with the line.
class Choices {
 public:
  void Chose(int32_t row) { Repick(chosen_, row); }
  // The choices of the rows in `rows` (what the line names) become the
  // voucher's records of them.
  void HandTo(std::vector<MasterPick>& picks, const std::vector<int32_t>& rows) const;

 private:
  std::vector<MasterPick> chosen_;
};

// Takes up in `picks` the renames the store told in `told` (the records it
// left after a refusal): a record of the same master under another name
// becomes the told one; nothing else changes.
void TakeUpRenames(std::vector<MasterPick>& picks, const std::vector<MasterPick>& told);

// While it lives, `note` runs just before this program's account list
// takes up what another computer changed (the start of a section after a
// change there): a door records then what its open entries name, as the
// person saw it when picking. Nothing later may refresh those records.
class PickWatch {
 public:
  explicit PickWatch(std::function<void()> note);
  ~PickWatch();
  PickWatch(const PickWatch&) = delete;
  PickWatch& operator=(const PickWatch&) = delete;

 private:
  uint64_t id_;
};

// Runs every live watch; the account list's reloader calls it first.
void RunPickWatches();

// Renames this program made itself (CAccList::ModifyAcc, once its section
// committed), kept while the company is open: a record of a master under a
// name this program gave up afterwards is the same master, not one changed
// on another computer. Each rename is numbered in a running serial.
void NoteOwnRename(int32_t row, int32_t born, const std::string& from, const std::string& to);
void ForgetOwnRenames();
// `p` with this program's own renames made after it was recorded taken up;
// one made before is in the record already (a later rename on another
// computer may have given the master its old name back).
MasterPick WithOwnRenames(const MasterPick& p);

}  // namespace model
