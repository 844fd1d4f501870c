// Several computers changing the masters and the vouchers of one company at
// once. Two or three programs (real processes, in network mode) each run a
// seeded random sequence: ledger accounts, items and service heads added
// and deleted (as the masters' dialogs do, check then delete); vouchers
// added, edited and deleted, among them receipts adjusting bills others
// entered, service vouchers and job-work productions whose lines post
// nothing; vouchers of others read as a list would. Some steps run one
// program at a time, some all at once. Each program writes down what it was
// told succeeded. The oracle then holds the company to those notes, from
// the record layouts and not through the store's own checks: every
// acknowledged master is live (and every acknowledged delete gone), every
// acknowledged voucher is present and as it was saved, naming the masters
// it was saved with, every live voucher was acknowledged, no adjustment
// names a deleted bill, no program was stopped by an internal error, and a
// rebuild reports no problem and changes nothing. KORVO_PROP_SEEDS asks for
// more seeds, KORVO_PROP_SEED for one alone; KORVO_PROP_ALL goes on past a
// failing seed (to name every seed that finds a fault).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/store/sync.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/cpvou.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "tests/model/store_derived.h"
#include "tests/model/store_fixture.h"
#include "tests/model/store_snapshot.h"
#include "tests/support/peer.h"

namespace store_test {
namespace {

using namespace model;

// Exit codes of a program: stopped by the fatal error, or by anything else thrown.
constexpr int kStopped = 41, kThrew = 42;
// The flags a person sets; posting owns the others.
constexpr uint32_t kEnteredFlags = kVfCanceled | kVfNoPost | kVfPostItems | kVfCreateOsb;

// The seeds run: 0 and 1 (two programs, then three), or as many as
// KORVO_PROP_SEEDS says; KORVO_PROP_SEED runs that one alone (to follow up
// a seed that failed).
std::pair<int, int> Seeds() {
  if (const char* one = std::getenv("KORVO_PROP_SEED")) return {std::atoi(one), std::atoi(one) + 1};
  const char* env = std::getenv("KORVO_PROP_SEEDS");
  const int n = env ? std::atoi(env) : 0;
  return {0, n > 0 ? n : 2};
}

// A voucher as text: type, date, entered flags, party, account lines (each
// with its adjustments) and item lines, every master by its name as
// `nameOf` gives it. Amounts are quarters, exact in the text.
std::string Describe(const CVoucher& v, const std::function<std::string(int32_t)>& nameOf) {
  const VouHdr& h = v.hdr;
  std::ostringstream o;
  auto amt = [&](double a) {
    char buf[40];
    snprintf(buf, sizeof buf, " %.4f", a);
    o << buf;
  };
  o << h.type << ' ' << h.date << ' ' << (h.flags & kEnteredFlags) << ' ' << nameOf(h.party) << ' ' << h.cASplit;
  for (int n = 0; n < h.cASplit; ++n) {
    o << ' ' << nameOf(v.lines[n].acc);
    amt(v.lines[n].amt);
    o << ' ' << v.osbSplits[n].size();
    for (const OsbSplit& a : v.osbSplits[n]) {
      o << ' ' << a.bill;
      amt(a.amt);
    }
  }
  o << ' ' << h.cISplit;
  for (int n = 0; n < h.cISplit; ++n) {
    const ISplit& l = v.items[n];
    o << ' ' << nameOf(l.item);
    amt(l.qty);
    amt(l.rate);
    amt(l.amt);
    o << ' ' << nameOf(l.acc);
  }
  return o.str();
}

// A master as a description names it: its name and kind ("Acme/0").
std::string NameAndKind(const std::string& name, int kind) { return name + "/" + std::to_string(kind); }

// A voucher as this program's list shows its masters.
std::string SeenByList(const CVoucher& v) {
  return Describe(v, [](int32_t r) {
    return r < 0 ? std::string("-") : NameAndKind(AccList().GetAccName(r), AccList().GetKind(r));
  });
}

// The host of a program, and of the oracle: every message is noted in the
// log (a refusal is an answer, not a fault) and answered OK, or No but to
// the rebuild's question for exclusive use; a lock held by another program
// is waited for; the fatal stop throws.
class ProgramHost final : public core::Host {
 public:
  explicit ProgramHost(FILE* log) : log_(log) {}
  int Message(int id, const std::string&, unsigned style) override {
    fprintf(log_, "MSG %d\n", id);
    if (id == 1443) return core::kIdYes;
    const unsigned buttons = style & core::kMbButtonMask;
    return buttons == core::kMbYesNo || buttons == core::kMbYesNoCancel ? core::kIdNo : core::kIdOk;
  }
  bool RetryLocking(const std::string&) override { return ++retries_ < 1000; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  [[noreturn]] void Fatal(const std::string& text) override { throw core::FatalStop(text); }

 private:
  FILE* log_;
  int retries_ = 0;
};

// One program's random work over the company, from its own view of the
// account list (the rows a dialog would offer it). It changes only the
// vouchers it added, as each computer edits its own; the masters and the
// bills it names may be anyone's.
class Program {
 public:
  // `tag` makes the names of the masters it adds its own.
  Program(const bookgen::Books& b, int firstFresh, const std::string& tag, uint32_t seed, FILE* log)
      : b_(b), firstFresh_(firstFresh), tag_(tag), rng_(seed), log_(log) {}

  void Step() {
    const int r = Pick(100);
    if (r < 10) AddMaster();
    else if (r < 18) DeleteMaster();
    else if (r < 55) AddVoucher();
    else if (r < 70) EditVoucher();
    else if (r < 80) DeleteVoucher();
    else Browse();
  }
  // What the last step did, for the note of a program stopped in it.
  const std::string& Doing() const { return doing_; }

 private:
  enum Role { kParty, kItem, kService };

  int Pick(int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng_)); }
  double Quarter(int lo, int hi) { return (lo + Pick(hi - lo + 1)) * 0.25; }
  int32_t Date() { return core::MakeDate(b_.firstMonth + Pick(12), 1 + Pick(28)); }

  static bool Plays(int row, Role role) {
    const CAccList& a = AccList();
    switch (role) {
      case kParty: return a.IsUnder(row, kGrpDebtors) != 0;
      case kItem: return a.GetKind(row) == kKindItem;
      default: return a.GetKind(row) == kKindService;
    }
  }
  // A live master of the role as this program sees the list: half the time
  // one added during the run (the ones that come and go), when there is one.
  int PickMaster(Role role) {
    std::vector<int> fresh, old;
    const CAccList& a = AccList();
    for (int r = 0; r < a.GetRecCount(); ++r)
      if (a.IsLive(r) && Plays(r, role)) (r >= firstFresh_ ? fresh : old).push_back(r);
    if (!fresh.empty() && (old.empty() || Pick(2))) return fresh[size_t(Pick(int(fresh.size())))];
    return old.empty() ? -1 : old[size_t(Pick(int(old.size())))];
  }
  std::string Seen(const CVoucher& v) { return SeenByList(v); }

  void AddMaster() {
    static const struct {
      const char* word;
      int group;
    } kKinds[] = {{"Party", kGrpDebtors}, {"Item", kGrpItems}, {"Service", kGrpService}};
    const auto& k = kKinds[Pick(3)];
    const std::string name = tag_ + "-" + k.word + "-" + std::to_string(++made_);
    doing_ = "adding master " + name;
    const int row = AddAccount(name, k.group);
    if (row >= 0) fprintf(log_, "M+ %d %s\n", row, name.c_str());
  }
  // As the masters' dialogs do: the check, then the delete.
  void DeleteMaster() {
    std::vector<int> fresh;
    const CAccList& a = AccList();
    for (int r = firstFresh_; r < a.GetRecCount(); ++r)
      if (a.IsLive(r)) fresh.push_back(r);
    if (fresh.empty()) return;
    const int row = fresh[size_t(Pick(int(fresh.size())))];
    const std::string name = a.GetAccName(row);
    doing_ = "deleting master " + name;
    if (AccList().CanDelete(row, 1) && AccList().DeleteAcc(row)) fprintf(log_, "M- %s\n", name.c_str());
  }

  static void Line(CVoucher& v, int acc, double amt) { bookgen::VouGen::Line(v, acc, amt); }
  static void ItemLine(CVoucher& v, int item, double qty, double rate, int acc) {
    ISplit& l = v.items[size_t(v.hdr.cISplit++)];
    CVouList::InitISplit(l);
    l.item = item;
    l.qty = qty;
    l.rate = rate;
    l.amt = qty * rate;
    l.acc = acc;
  }

  // Fills `v` with a new voucher; false when the masters it needs are missing.
  bool NewVoucher(CVoucher& v) {
    CVouList::InitVoucher(v);
    v.hdr.date = Date();
    v.hdr.next = -1;
    const int r = Pick(100);
    if (r < 25) {  // a sales bill
      const int party = PickMaster(kParty);
      if (party < 0) return false;
      v.hdr.type = kVtSales;
      v.hdr.flags = kVfCreateOsb | kVfPostItems;
      v.hdr.party = party;
      double total = 0;
      for (int n = 1 + Pick(2); n > 0; --n) {
        const int item = PickMaster(kItem);
        if (item < 0) return false;
        const double qty = 1 + Pick(9), rate = Quarter(4, 200);
        ItemLine(v, item, -qty, rate, b_.sales);
        total += qty * rate;
      }
      Line(v, party, total);
      Line(v, b_.sales, -total);
      v.hdr.amtParty = total;
    } else if (r < 40 && !bills_.empty()) {  // a receipt adjusting a bill it saw
      const auto [bill, party] = bills_[size_t(Pick(int(bills_.size())))];
      const double amt = Quarter(4, 100);
      v.hdr.type = kVtReceipt;
      v.hdr.party = party;
      Line(v, party, -amt);
      Line(v, b_.banks[size_t(Pick(int(b_.banks.size())))], amt);
      OsbSplit a;
      a.amt = -amt;
      a.bill = bill;
      v.osbSplits[0].push_back(a);
      v.lines[0].nOsbSplit = 1;
    } else if (r < 60) {  // a service head, for a party or none; the lines post nothing
      v.hdr.type = kVtService;
      const int head = PickMaster(kService);
      if (head < 0) return false;
      Line(v, head, Quarter(4, 400));
      if (Pick(2)) {
        const int party = PickMaster(kParty);
        if (party < 0) return false;
        Line(v, party, 0);
        v.hdr.party = party;
      }
    } else if (r < 80) {
      // Job work: a production for a principal posts only what it consumes,
      // a jobber's production only what it produces; the party line posts nothing.
      const int party = PickMaster(kParty), made = PickMaster(kItem), used = PickMaster(kItem);
      if (party < 0 || made < 0 || used < 0) return false;
      v.hdr.type = Pick(2) ? kVtPrincipalProd : kVtJobberProd;
      v.hdr.party = party;
      Line(v, party, 0);
      ItemLine(v, used, -(1 + Pick(5)), 0, -1);
      ItemLine(v, made, 1 + Pick(5), 0, -1);
    } else {  // a journal between a party and the capital
      const int party = PickMaster(kParty);
      if (party < 0) return false;
      const double amt = Quarter(4, 2000);
      v.hdr.type = kVtJournal;
      Line(v, party, amt);
      Line(v, b_.capital, -amt);
    }
    return true;
  }

  void AddVoucher() {
    CVoucher v(0);
    if (!NewVoucher(v)) return;
    const std::string told = Seen(v);
    doing_ = "adding " + told;
    if (!VouList().Add(v, {.skipAfterHook = true})) return;
    const int32_t id = VouAddedList().Get(VouAddedList().Count() - 1);
    fprintf(log_, "V+ %d %s\n", id, told.c_str());
    mine_.push_back(id);
    if (v.hdr.type == kVtSales) bills_.push_back({id, v.hdr.party});
  }

  // As the entry dialog edits: read in a read section, change, save.
  void EditVoucher() {
    if (mine_.empty()) return;
    const int32_t id = mine_[size_t(Pick(int(mine_.size())))];
    CVoucher v(0);
    doing_ = "reading " + std::to_string(id) + " to edit it";
    core::StartRead();
    const int read = VouList().Read(id, v, kVpAll);
    core::EndRead();
    if (!read) return;
    v.hdr.date = Date();
    const int type = v.hdr.type;
    // Another master of the same role in some lines.
    for (int n = 0; n < v.hdr.cISplit; ++n)
      if (Pick(2)) {
        const int item = PickMaster(kItem);
        if (item >= 0) v.items[n].item = item;
      }
    if (type == kVtService && Pick(2)) {
      const int head = PickMaster(kService);
      if (head >= 0) v.lines[0].acc = head;
    }
    if (type == kVtJournal && Pick(2)) {
      const int party = PickMaster(kParty);
      if (party >= 0) v.lines[0].acc = party;
    }
    if ((type == kVtJournal || type == kVtService) && Pick(4) == 0) v.hdr.flags ^= kVfCanceled;
    const std::string told = Seen(v);
    doing_ = "saving " + std::to_string(id) + " as " + told;
    if (VouList().Modify(id, v)) fprintf(log_, "V~ %d %s\n", id, told.c_str());
    CVouList::FreeParts(v);
  }

  void DeleteVoucher() {
    if (mine_.empty()) return;
    const size_t at = size_t(Pick(int(mine_.size())));
    doing_ = "deleting " + std::to_string(mine_[at]);
    if (!VouList().Delete(mine_[at], {.tell = true})) return;
    fprintf(log_, "V- %d\n", mine_[at]);
    mine_.erase(mine_.begin() + std::ptrdiff_t(at));
  }

  // As a list of vouchers does: a few of anyone's, read whole in one read
  // section; the sales bills met are remembered to be adjusted later.
  void Browse() {
    CVoucher v(0);
    core::StartRead();
    const int32_t count = VouList().VouCount();
    for (int i = 0; i < 3 && count > 0; ++i) {
      const int32_t id = Pick(count);
      doing_ = "reading " + std::to_string(id);
      if (!VouList().Read(id, v, kVpAll)) continue;
      if (v.hdr.type == kVtSales && v.hdr.party >= 0) bills_.push_back({id, v.hdr.party});
      CVouList::FreeParts(v);
    }
    core::EndRead();
  }

 private:
  const bookgen::Books& b_;
  int firstFresh_;
  std::string tag_;
  std::mt19937 rng_;
  FILE* log_;
  int made_ = 0;
  std::string doing_;
  std::vector<int32_t> mine_;
  std::vector<std::pair<int32_t, int32_t>> bills_;  // id, party
};

// What the programs were told succeeded, read back from their logs.
struct Told {
  std::map<std::string, int> masters;  // added: name, row
  std::set<std::string> mastersDeleted;
  std::map<int32_t, std::string> vouchers;  // as last saved
  std::set<int32_t> vouchersDeleted;
  std::map<int, int> messages;  // id, how often
  std::vector<std::string> stops;
};

void ReadLog(const std::string& path, Told& t) {
  std::ifstream in(path);
  std::string line;
  std::set<std::string> deletedHere;  // one program's log is in its own order
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string tag;
    s >> tag;
    std::string rest;
    if (tag == "M+") {
      int row;
      s >> row >> rest;
      t.masters[rest] = row;
      if (deletedHere.count(rest)) t.mastersDeleted.erase(rest);  // added again after its delete
    } else if (tag == "M-") {
      s >> rest;
      t.mastersDeleted.insert(rest);
      deletedHere.insert(rest);
    } else if (tag == "V+" || tag == "V~") {
      int32_t id;
      s >> id;
      std::getline(s >> std::ws, rest);
      t.vouchers[id] = rest;
    } else if (tag == "V-") {
      int32_t id;
      s >> id;
      t.vouchers.erase(id);
      t.vouchersDeleted.insert(id);
    } else if (tag == "MSG") {
      int id;
      s >> id;
      ++t.messages[id];
    } else if (tag == "STOP") {
      t.stops.push_back(line);
    }
  }
}

class SharedBooksTest : public StoreTest {
 protected:
  // The "accounts" rows as stored (968 bytes each): name at 0, flags at 224.
  // The kind of a row is its group's (the group table as stored).
  struct Row {
    std::string name;
    bool live = false;
    int kind = -1;
  };
  std::vector<Row> StoredAccounts() {
    const std::vector<uint8_t> bytes = FileBytes("accounts");
    std::vector<Row> rows;
    constexpr size_t kRow = 968, kFlags = 224, kParent = 228;
    for (size_t at = 0; at + kRow <= bytes.size(); at += kRow) {
      const char* name = reinterpret_cast<const char*>(&bytes[at]);
      const uint8_t flags = bytes[at + kFlags];  // bit 0: deleted
      const int32_t parent = int32_t(uint32_t(bytes[at + kParent]) | uint32_t(bytes[at + kParent + 1]) << 8 |
                                     uint32_t(bytes[at + kParent + 2]) << 16 | uint32_t(bytes[at + kParent + 3]) << 24);
      rows.push_back({std::string(name, strnlen(name, 51)), (flags & 1) == 0, GrpList().GetKind(parent)});
    }
    return rows;
  }

  // Runs the programs of `seed` over the company and returns what they were told.
  Told RunPrograms(int seed, int programs, int steps) {
    // Masters from here on may be deleted by the programs.
    const int firstFresh = AccList().GetRecCount();
    for (const char* name : {"Repairs", "Delivery", "Fitting"}) EXPECT_GE(AddAccount(name, kGrpService), 0);
    // Shared use: each program's open stays in network mode.
    core::Company().hdr.multiUser = 1;
    core::Company().SaveHdr();
    const std::string folder = b.folder;
    core::Company().Close(0);
    std::vector<std::unique_ptr<testing_support::Peer>> peers;
    std::vector<std::string> logs;
    std::vector<bool> running;
    for (int p = 0; p < programs; ++p) {
      logs.push_back(this->logs / ("seed" + std::to_string(seed) + "-" + std::to_string(p)));
      const std::string log = logs.back();
      const uint32_t programSeed = uint32_t(seed) * 7919u + uint32_t(p) + 1u;
      peers.push_back(std::make_unique<testing_support::Peer>([&, p, log, programSeed](testing_support::Peer& me) {
        FILE* f = std::fopen(log.c_str(), "w");
        if (!f) return 2;
        setvbuf(f, nullptr, _IOLBF, 0);
        ProgramHost programHost(f);
        core::SetHost(&programHost);
        core::Global().networkFlag = 1;
        if (core::Company().Open(folder) != 1) return 3;
        Program work(b, firstFresh, "S" + std::to_string(seed) + "P" + std::to_string(p), programSeed, f);
        me.Signal();
        int32_t n = 0;
        while (me.Await(&n, sizeof n)) {
          try {
            for (; n > 0; --n) work.Step();
          } catch (const core::FatalStop& e) {
            fprintf(f, "STOP %s %s\n", work.Doing().c_str(), e.what());
            return kStopped;
          } catch (const std::exception& e) {
            fprintf(f, "STOP %s threw %s\n", work.Doing().c_str(), e.what());
            return kThrew;
          }
          me.Signal();
        }
        core::Company().Close(0);
        std::fclose(f);
        return 0;
      }));
      // One open at a time, as people start their programs.
      running.push_back(peers.back()->Started() && peers.back()->Ready());
      EXPECT_TRUE(running.back()) << "program " << p << " opened the company:\n" << testing_support::ReadFileBytes(log);
    }
    // The turns: one program a step, or all of them a few steps at once.
    std::mt19937 turns(uint32_t(seed) + 101u);
    std::vector<int> left(size_t(programs), steps);
    auto busy = [&] {
      for (int p = 0; p < programs; ++p)
        if (running[size_t(p)] && left[size_t(p)] > 0) return true;
      return false;
    };
    while (busy()) {
      std::vector<int> now;
      if (turns() % 3 == 0) {
        for (int p = 0; p < programs; ++p)
          if (running[size_t(p)] && left[size_t(p)] > 0) now.push_back(p);
      } else {
        int p;
        do p = int(turns() % uint32_t(programs));
        while (!running[size_t(p)] || left[size_t(p)] == 0);
        now.push_back(p);
      }
      for (int p : now) {
        const int32_t n = now.size() == 1 ? 1 : std::min(left[size_t(p)], 1 + int(turns() % 4));
        left[size_t(p)] -= n;
        peers[size_t(p)]->Go(&n, sizeof n);
      }
      for (int p : now) running[size_t(p)] = peers[size_t(p)]->Ready();
    }
    for (int p = 0; p < programs; ++p)
      EXPECT_EQ(peers[size_t(p)]->Finish(), 0) << "program " << p << " ended";
    Told told;
    for (const std::string& log : logs) ReadLog(log, told);
    return told;
  }

  // The company against what the programs were told; `seed` names the run.
  void CheckAgainst(const Told& told) {
    EXPECT_TRUE(told.stops.empty()) << "a program was stopped: " << told.stops.front();
    const std::vector<Row> rows = StoredAccounts();
    auto nameOf = [&](int32_t r) {
      if (r < 0) return std::string("-");
      if (size_t(r) >= rows.size()) return "<row " + std::to_string(r) + " out of the table>";
      return rows[size_t(r)].live ? NameAndKind(rows[size_t(r)].name, rows[size_t(r)].kind)
                                  : "<deleted row " + std::to_string(r) + ">";
    };
    for (const auto& [name, row] : told.masters) {
      const bool gone = told.mastersDeleted.count(name) != 0;
      const bool live = size_t(row) < rows.size() && rows[size_t(row)].live && rows[size_t(row)].name == name;
      EXPECT_EQ(live, !gone) << "master " << name << " at row " << row;
    }
    // Every voucher read whole, as the store keeps it.
    std::map<int32_t, std::string> stored;
    std::set<int32_t> bills;
    CVoucher v(0);
    for (int32_t id = 0; id < VouList().VouCount(); ++id) {
      VouHdr h;
      if (!VouList().GetHdr(id, h) || (h.flags & kVfDeleted)) continue;
      bills.insert(id);
      try {
        if (!VouList().Read(id, v, kVpAll)) {
          ADD_FAILURE() << "live voucher " << id << " does not read";
          continue;
        }
      } catch (const core::FatalStop&) {
        ADD_FAILURE() << "reading voucher " << id << " stops the program";
        continue;
      }
      stored[id] = Describe(v, nameOf);
      CVouList::FreeParts(v);
    }
    for (const auto& [id, text] : stored) {
      EXPECT_EQ(text.find("<"), std::string::npos) << "voucher " << id << " names a master that is not live: " << text;
      EXPECT_TRUE(told.vouchers.count(id)) << "voucher " << id << " was never acknowledged: " << text;
    }
    for (const auto& [id, text] : told.vouchers) {
      const auto it = stored.find(id);
      if (it == stored.end()) {
        ADD_FAILURE() << "acknowledged voucher " << id << " is gone: " << text;
        continue;
      }
      EXPECT_EQ(it->second, text) << "voucher " << id << " is not as saved";
    }
    for (int32_t id : told.vouchersDeleted) EXPECT_FALSE(stored.count(id)) << "deleted voucher " << id << " is live";
    // Adjustments name live bills.
    for (const auto& [id, text] : stored) {
      if (VouList().Read(id, v, kVpAll) != 1) continue;
      for (int n = 0; n < v.hdr.cASplit; ++n)
        for (const OsbSplit& a : v.osbSplits[n])
          EXPECT_TRUE(bills.count(a.bill)) << "voucher " << id << " adjusts deleted bill " << a.bill;
      CVouList::FreeParts(v);
    }
  }

  testing_support::TempDir logs;
};

// The windows between a pick and its save: the master a journal is picked
// on, what another program does to it meanwhile and what the saver is told.
enum class StaleChange { kReplace, kRename, kDelete };
struct StalePickWindow {
  const char* name;
  StaleChange change;
  int group;  // of the master the other program adds in its row
  const char* newName;
  int told;   // the saver's refusal
};
const StalePickWindow kStalePickWindows[] = {
    {"Stale-Replaced", StaleChange::kReplace, kGrpDebtors, "Stale-Newcomer", 61264},
    {"Stale-Kind", StaleChange::kReplace, kGrpItems, "Stale-Kind", 61264},
    {"Stale-Twin", StaleChange::kReplace, kGrpDebtors, "Stale-Twin", 61264},
    {"Stale-Gone", StaleChange::kDelete, -1, "", 61251},
    {"Stale-Renamed", StaleChange::kRename, kGrpDebtors, "Stale-Renamed-Now", 61265},
};

// A program opens the shared company, its log (`f`) written line by line.
bool OpenSharedWithLog(const std::string& folder, const std::string& log, FILE*& f) {
  f = std::fopen(log.c_str(), "w");
  if (!f) return false;
  setvbuf(f, nullptr, _IOLBF, 0);
  core::Global().networkFlag = 1;
  return core::Company().Open(folder) == 1;
}

// The saver, one window at a time: picks its journal's masters from the list
// as it is then, waits for the changer, reads and saves (and saves once more
// after a refusal that asks for it).
int SaveJournalsOnPickedMasters(testing_support::Peer& me, const std::string& folder, const std::string& log,
                                const bookgen::Books& b) {
  FILE* f = nullptr;
  if (!OpenSharedWithLog(folder, log, f)) return 3;
  ProgramHost h(f);
  core::SetHost(&h);
  try {
    for (const StalePickWindow& w : kStalePickWindows) {
      CVoucher v(core::MakeDate(b.firstMonth, 5));
      v.hdr.type = kVtJournal;
      bookgen::VouGen::Line(v, AccList().FindByName(w.name, kKindAccount), 10);
      bookgen::VouGen::Line(v, b.capital, -10);
      VouChecks::NotePicks(v);  // picked
      me.Signal();
      me.Await();
      // A read between the pick and the save: its section takes up what
      // the other program changed meanwhile.
      if (core::StartRead()) core::EndRead();
      int added = VouList().Add(v, {.skipAfterHook = true});
      if (!added && w.change == StaleChange::kRename)
        added = VouList().Add(v, {.skipAfterHook = true});  // saved again, as told
      if (!added) continue;
      const int32_t id = VouAddedList().Get(VouAddedList().Count() - 1);
      fprintf(f, "V+ %d %s\n", id, SeenByList(v).c_str());
    }
  } catch (const std::exception& e) {
    fprintf(f, "STOP saving threw %s\n", e.what());
    return kThrew;
  }
  me.Signal();
  core::Company().Close(0);
  std::fclose(f);
  return 0;
}

// The changer, one window at a time: deletes the picked master (giving its
// row to a new one) or renames it.
int ChangePickedMasters(testing_support::Peer& me, const std::string& folder, const std::string& log) {
  FILE* f = nullptr;
  if (!OpenSharedWithLog(folder, log, f)) return 3;
  ProgramHost h(f);
  core::SetHost(&h);
  me.Signal();
  for (const StalePickWindow& w : kStalePickWindows) {
    me.Await();
    const int row = AccList().FindByName(w.name, kKindAccount);
    if (row < 0) return 4;
    if (w.change == StaleChange::kRename) {
      AccRec r;
      if (!AccList().GetAcc(row, r)) return 6;
      r.name = w.newName;
      if (AccList().ModifyAcc(row, r) != 1) return 7;
      fprintf(f, "M- %s\nM+ %d %s\n", w.name, row, w.newName);
    } else {
      if (!AccList().DeleteAcc(row)) return 4;
      fprintf(f, "M- %s\n", w.name);
      if (w.change == StaleChange::kReplace) {
        if (AddAccount(w.newName, w.group) != row) return 5;  // the row given to a new master
        fprintf(f, "M+ %d %s\n", row, w.newName);
      }
    }
    me.Signal();
  }
  core::Company().Close(0);
  std::fclose(f);
  return 0;
}

// The window the random runs meet only now and then, held open: a program
// picks the masters of its vouchers from its list while another deletes
// them and gives three of the rows to new masters (one of the same kind
// under another name, one of another kind under the same name, one of the
// same kind and name) or renames one; the first then reads (a section that
// takes up the other's changes) and saves. Each save on a master deleted
// meanwhile must be refused as such, whatever took its row; a rename is
// told once and the voucher then saves on the same master. The oracle
// holds the company to what the programs were told.
TEST_F(SharedBooksTest, VouchersMadeFromAListAnotherProgramChangedSinceAreRefusedWhereTheyAreWritten) {
  FILE* oracleLog = std::fopen((logs / "oracle").c_str(), "w");
  ASSERT_TRUE(oracleLog);
  ProgramHost quiet(oracleLog);
  core::SetHost(&quiet);
  const auto& windows = kStalePickWindows;
  for (const auto& w : windows) ASSERT_GE(AddAccount(w.name, kGrpDebtors), 0);
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  const std::string folder = b.folder;
  core::Company().Close(0);
  const std::string saverLog = logs / "saver", changerLog = logs / "changer";
  // One window at a time: the saver picks its journal's masters from the
  // list as it is then, the changer changes one, the saver reads and saves
  // (and saves once more after a refusal that asks for it).
  testing_support::Peer saver(
      [&](testing_support::Peer& me) { return SaveJournalsOnPickedMasters(me, folder, saverLog, b); });
  ASSERT_TRUE(saver.Started() && saver.Ready());
  testing_support::Peer changer(
      [&](testing_support::Peer& me) { return ChangePickedMasters(me, folder, changerLog); });
  ASSERT_TRUE(changer.Started() && changer.Ready());
  for (size_t n = 0; n < std::size(windows); ++n) {
    changer.Go();
    ASSERT_TRUE(changer.Ready()) << testing_support::ReadFileBytes(changerLog);
    saver.Go();
    ASSERT_TRUE(saver.Ready()) << testing_support::ReadFileBytes(saverLog);
  }
  ASSERT_EQ(changer.Finish(), 0) << testing_support::ReadFileBytes(changerLog);
  ASSERT_EQ(saver.Finish(), 0) << testing_support::ReadFileBytes(saverLog);

  Told told;
  ReadLog(saverLog, told);
  ReadLog(changerLog, told);
  core::Global().networkFlag = 0;
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  CheckAgainst(told);
  // Only the renamed master's voucher is stored, on the same row.
  ASSERT_EQ(told.vouchers.size(), 1u) << "a voucher was stored on a master deleted since it was picked:\n"
                                      << testing_support::ReadFileBytes(saverLog);
  EXPECT_NE(told.vouchers.begin()->second.find("Stale-Renamed-Now/0"), std::string::npos)
      << told.vouchers.begin()->second;
  std::map<int, int> want;
  for (const auto& w : windows) ++want[w.told];
  for (const auto& [id, n] : want)
    EXPECT_EQ(told.messages[id], n) << id << ":\n" << testing_support::ReadFileBytes(saverLog);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
  core::SetHost(&host);
  std::fclose(oracleLog);
}

TEST_F(SharedBooksTest, ProgramsChangingMastersAndVouchersAtOnceKeepWhatEachWasTold) {
  // The oracle's own open and rebuild after a program was stopped recover
  // with questions of their own: the stop is the fault reported.
  FILE* oracleLog = std::fopen((logs / "oracle").c_str(), "w");
  ASSERT_TRUE(oracleLog);
  ProgramHost quiet(oracleLog);
  core::SetHost(&quiet);
  const int steps = 120;
  std::map<int, int> messages;
  size_t mastersDeleted = 0, adjustments = 0;
  const auto [first, end] = Seeds();
  for (int seed = first; seed < end; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (seed > first) {
      core::Company().Close(0);
      ASSERT_EQ(bookgen::MakeCompany(data.path(), 40, 10, b), 1);
    }
    const Told told = RunPrograms(seed, 2 + seed % 2, steps);
    for (const auto& [id, n] : told.messages) messages[id] += n;
    mastersDeleted += told.mastersDeleted.size();
    for (const auto& [id, text] : told.vouchers) adjustments += text.starts_with(std::to_string(kVtReceipt) + " ");
    const std::string stopped = plat::JoinPath(Folder(), "postInfo");
    EXPECT_FALSE(plat::FileExists(stopped)) << "an error report was written";
    plat::RemoveFile(stopped);
    core::Global().networkFlag = 0;
    ASSERT_EQ(core::Company().Open(b.folder), 1);
    EXPECT_GT(told.vouchers.size(), size_t(20));
    try {
      CheckAgainst(told);
      CheckAgainstVouchers("before the rebuild");
      const Books before = Snapshot([this](const std::string& name) { return FileBytes(name); });
      ASSERT_EQ(core::Company().RebuildBooks(), 1);
      EXPECT_EQ(core::Company().RebuildProblems(), 0);
      CheckAgainstVouchers("after the rebuild");
      ExpectSameBooks(before, Snapshot([this](const std::string& name) { return FileBytes(name); }));
      CheckAgainst(told);
    } catch (const core::FatalStop&) {
      ADD_FAILURE() << "the books stop the program";
    }
    if (HasFailure() && !std::getenv("KORVO_PROP_ALL")) break;
  }
  // The runs met what they are meant to: masters deleted, deletes refused
  // for a master's postings, bills adjusted.
  std::string seen;
  for (const auto& [id, n] : messages) seen += " " + std::to_string(id) + "x" + std::to_string(n);
  RecordProperty("messages", seen);
  if (std::getenv("KORVO_PROP_ALL")) printf("messages:%s\n", seen.c_str());
  EXPECT_GT(messages[61205], 0) << "no master delete was refused for its postings;" << seen;
  EXPECT_GT(mastersDeleted, size_t(0));
  EXPECT_GT(adjustments, size_t(0));
  core::SetHost(&host);
  std::fclose(oracleLog);
}

}  // namespace
}  // namespace store_test
