// A browser's Export Vouchers writes the audited mark of each voucher. A
// user with the right to import data and without the right to lock
// vouchers imports such a file: the store refuses every audited voucher
// (61969, "cannot be marked audited", a mark the person never set), each in
// a box of its own followed by 1410 "Do you want to continue import?", and
// going on the import leaves the voucher out. A file of five hundred
// audited vouchers is a thousand boxes and five hundred vouchers lost. A
// sound import keeps them (the mark off, said once) or refuses the file
// before it writes, never a box and a question a voucher.
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

constexpr int kTypist = 1;

struct AuditedCase {
  const char* name;
  int audited;       // of the three journals exported
  const char* told;  // what the import says once, after the file
};

const AuditedCase kAuditedCases[] = {
    {"one audited journal", 1,
     "1 imported voucher was stored without its audited mark: you do not have the right to lock vouchers."},
    {"three audited journals", 3,
     "3 imported vouchers were stored without their audited mark: you do not have the right to lock vouchers."},
};

// Posted journals whose lines sum to `amount` once each, live (not deleted);
// `audited` counts those of them that bear the audited mark.
int LiveJournalsOf(double amount, int* audited = nullptr) {
  model::CVouList& list = model::VouList();
  list.RefreshCounts();
  int n = 0;
  model::CVoucher v(0);
  for (int32_t id = 0; id < list.VouCount(); ++id) {
    if (!list.Read(id, v, model::kVpAll) || (v.hdr.flags & model::kVfDeleted)) continue;
    if (v.hdr.type == model::kVtJournal && v.hdr.cASplit == 2 && v.lines[0].amt == amount) {
      ++n;
      if (audited && (v.hdr.flags & model::kVfAudited)) ++*audited;
    }
  }
  return n;
}

TEST_F(TxtCmdTest, AuditedVouchersOfAnImportAreNotLostOneBoxEach) {
  for (const AuditedCase& c : kAuditedCases) {
    SCOPED_TRACE(c.name);
    core::CCompany& co = core::Company();
    co.curUser = 0;
    const double amount = 70 + c.audited;  // this case's own journals
    for (int i = 0; i < 3; ++i) {
      model::CVoucher v(core::MakeDate(b.firstMonth + 1, 5 + i));
      v.hdr.type = model::kVtJournal;
      bookgen::VouGen::Line(v, b.expenses[0], amount);
      bookgen::VouGen::Line(v, b.cash, -amount);
      if (i < c.audited) v.hdr.flags |= model::kVfAudited;
      ASSERT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    }
    // The voucher blocks of the complete export (without its company
    // block, which would make a new company): what a browser's Export
    // Vouchers writes.
    const std::string all = scratch / (std::string("all") + std::to_string(c.audited) + ".txt");
    ASSERT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 0, all), 1);
    std::string blocks;
    {
      const std::string text = Read(all);
      bool in = false;
      size_t at = 0;
      while (at < text.size()) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
        at = end == std::string::npos ? text.size() : end + 1;
        if (line.rfind("VouBeg Cmd", 0) == 0) in = true;
        if (in) blocks += line;
        if (line.rfind("VouEnd Cmd", 0) == 0) in = false;
      }
    }
    ASSERT_NE(blocks.find("Audited"), std::string::npos) << blocks;
    const std::string file = Write(std::string("vouchers") + std::to_string(c.audited) + ".txt", blocks);
    // Every voucher of this case deleted, so that the import is the only
    // way back for them.
    model::CVouList& list = model::VouList();
    list.RefreshCounts();
    model::CVoucher v(0);
    for (int32_t id = 0; id < list.VouCount(); ++id)
      if (list.Read(id, v, model::kVpAll) && !(v.hdr.flags & model::kVfDeleted) && v.lines[0].amt == amount) {
        if (v.hdr.flags & model::kVfAudited) {
          ASSERT_EQ(list.SetAudited(id, 0), 1);
        }
        ASSERT_EQ(list.Delete(id, {}), 1);
      }
    ASSERT_EQ(LiveJournalsOf(amount), 0);

    core::UserRec& u = co.hdr.users[kTypist];
    u.inUse = 1;
    u.name = "Typist";
    core::InitUserDefaults(u);
    u.maskA = core::kRightImport | core::kRightAccCreate | core::kRightAccEdit | core::kRightItemCreate |
              core::kRightItemEdit;
    for (core::TypeRights& t : u.types) t.flags = core::kVouAdd | core::kVouEdit | core::kVouView | core::kVouDelete;
    ASSERT_EQ(co.SaveHdr(), 1);
    co.curUser = kTypist;
    core::Global().importKeepExisting = 1;
    core::Global().importOverwrite = 0;
    host.AllowMessage(61969);
    host.AllowMessage(1410, core::kIdYes);  // "Do you want to continue import?"
    const size_t before = host.seen().size();
    const int told = c.audited == 1 ? 61971 : 61970;
    host.ExpectMessage(told);
    EXPECT_EQ(exchange::ImportTxtCmdFile(file, 0, [] { return true; }), 1);
    int boxes = 0;
    std::vector<std::string> said;
    for (size_t i = before; i < host.seen().size(); ++i) {
      if (host.seen()[i].kind != "message") continue;
      if (host.seen()[i].id == 61969 || host.seen()[i].id == 1410) ++boxes;
      if (host.seen()[i].id == told) said.push_back(host.seen()[i].text);
    }
    EXPECT_LE(boxes, 1) << "a refusal and a question a voucher";
    EXPECT_EQ(said, std::vector<std::string>{c.told}) << "said once, after the file";
    int audited = 0;
    const int kept = LiveJournalsOf(amount, &audited);
    EXPECT_EQ(kept, 3) << "the audited vouchers of the file are gone from the books";
    EXPECT_EQ(audited, 0) << "the mark went on by a user who may not mark vouchers audited";
    co.curUser = 0;
  }
}

}  // namespace
}  // namespace txt_test
