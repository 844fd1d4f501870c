// korvo as its main builds it, with a company whose script the open loads
// as the program loads it: "Closed Doors", for the tests of what a script
// may write in a company closed to writing, and through any path to it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/password.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"
#include "script/format/ksb_file.h"
#include "tests/shell/program_fixture.h"
#include "tools/ksc/compiler.h"

namespace script_company {

using testing_support::ProgramFixture;

inline constexpr int kAuditor = 1;

// The company "Closed Doors" with a party, a bank, an item, a tax account,
// a journal and a note in its folder, its script compiled from `source`;
// with `auditor`, an auditor who holds every right and Read Only Access
// (the open then asks who logs in). Left closed.
class ClosedCompany : public ProgramFixture {
 protected:
  void MakeCompany(const std::string& source, bool auditor) {
    ASSERT_EQ(OpenNewCompany("Closed Doors"), 1);
    const int party = bookgen::AddLedgerAccount("Anand Stores", model::kGrpDebtors);
    const int bank = bookgen::AddLedgerAccount("Union Bank", model::kGrpBank);
    ASSERT_GE(bookgen::AddLedgerAccount("Output VAT", model::kGrpTaxes), 0);
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = "Pen";
    r.parent = model::kGrpItems;
    ASSERT_GE(model::AccList().AddAcc(r), 0);
    model::CVoucher j(core::Company().hdr.curDate);
    j.hdr.type = model::kVtJournal;
    bookgen::VouGen::Line(j, bank, 25);
    bookgen::VouGen::Line(j, party, -25);
    ASSERT_NE(model::VouList().Add(j, {.skipAfterHook = true}), 0);
    journal = model::VouList().VouCount() - 1;
    core::CCompany& co = core::Company();
    folder = co.FolderPath();
    name = co.hdr.folder;
    std::ofstream(plat::JoinPath(folder, "notes.txt")) << "kept\n";
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(source, "company", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    std::ofstream(plat::JoinPath(folder, "company.ksb"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!auditor) return co.Close(0);
    core::UserRec& u = co.hdr.users[kAuditor];
    u.inUse = 1;
    u.name = "Auditor";
    core::InitUserDefaults(u);
    core::ApplyPreset(u, core::kPresetAdmin);
    u.maskA |= core::kRightReadOnly;
    ASSERT_TRUE(core::SetUserPassword(u, "audit"));
    ASSERT_EQ(co.SaveHdr(), 1);
    co.Close(0);
  }

  std::string folder, name;
  int32_t journal = -1;
};

}  // namespace script_company
