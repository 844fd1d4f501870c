// The books in the company's lifecycle: created, opened, closed and
// rebuilt in the company's fixed orders (groups first, then the
// account-list version, then the accounts with their posting files).
#include "model/accounts/books_join.h"
#include "model/accounts/masterpick.h"

#include "core/company/accver.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/accounts/accrec.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"

namespace model {
void JoinBooks(core::Joins& joins) {
  core::CCompany& co = core::Company();
  co.Join(core::CCompany::kGroups, {
      .create = [] { return GrpList().CreateDefault(); },
      // The close order of the company does not close the groups: a handle
      // left from the previous company must not be read as this one's.
      .open = [] {
        GrpList().Close();
        return GrpList().Load();
      },
      .close = [] {
        GrpList().Close();
        GrpList().Clear();
      },
      .rebuild = nullptr,
  }, joins);
  co.Join(core::CCompany::kAccounts, {
      .create = [] { return AccList().Create() && AccList().AddInternalAccs() ? 1 : 0; },
      .open = [] { return AccList().Open(core::Company().hdr.version); },
      .close = [] { AccList().Close(); },
      // The postings are cleared with forwarding suspended; the vouchers are
      // posted again after this step and finishAccRebuild forwards once.
      .rebuild = [] {
        CGrpList& grp = GrpList();
        for (int g = 0; g < kGrpSlots; ++g) {
          grp.PutFirstMember(g, -1);
          grp.PutLastMember(g, -1);
        }
        AccList().RebuildChains();
        AccList().SuspendForwarding(1);
        AccList().ClearPostings();
        return 1;
      },
  }, joins);
  co.NameFiles(core::CCompany::kGroups, {"groups"});
  co.NameFiles(core::CCompany::kAccounts, {"accounts"});
  // Their records are read by the checks below (an account's parent is
  // checked against the folder's groups, not the open company's).
  co.NameRecordFiles(core::CCompany::kGroups, {{"groups", int32_t(kGrpRecSize)}});
  co.NameRecordFiles(core::CCompany::kAccounts, {{"accounts", int32_t(kAccRecSize)}});
  co.JoinCheck(core::CCompany::kGroups, [](const std::string& folder) { return CGrpList::CheckFolder(folder); });
  co.JoinCheck(core::CCompany::kAccounts, [](const std::string& folder) { return CAccList::CheckFolder(folder); });
  co.Join(core::CCompany::kAccountsAgain, {
      .create = nullptr,
      .open = [] {
        AccList().LoadIndex();
        return 1;
      },
      .close = nullptr,
      .rebuild = nullptr,
  }, joins);
  joins.Fill(co.hooks.checkGroupTree, [] { return GrpList().CheckTree(); });
  joins.Fill(co.hooks.repairGroupLinks, [] {
    GrpList().ClearMembers();
    GrpList().RebuildLinks();
  });
  joins.Fill(co.hooks.repairAccountChains, [] { AccList().RebuildChains(); });
  joins.Listen(co.hooks.extendPostings,
               [](int32_t lastMonth) { AccList().PostVoucher(core::MakeDate(lastMonth, 1)); });
  joins.Fill(co.hooks.refreshMasks, [] { GrpList().RefreshMasks(); });
  joins.Fill(co.hooks.addInternalAccs, [] { AccList().AddInternalAccs(); });
  joins.Fill(co.hooks.finishAccRebuild, [] { AccList().SuspendForwarding(0); });
  // Another computer added accounts or groups: both tables are read again
  // (an account may sit under a group added there).
  core::CAccVer::SetReloader([] {
    // What open entries name is recorded as this program showed it first.
    RunPickWatches();
    GrpList().Read();
    AccList().LoadIndex();
  });
  joins.Hold(core::Listening([] { core::CAccVer::SetReloader(nullptr); }));
}

}  // namespace model
