// What a check of two computers on one company sets up, for tests and
// benchmarks alike: the company in shared use, a payment (also as import
// commands), a company script whose before-add handler asks the person, a
// report whose rows run on, a consolidated company (and a reconsolidation
// that fails) and a rebuild left pending. The scripts are sources: the caller compiles them.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/consol/recon.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/fs.h"

namespace bookgen {

// The caption of the pick list the company script of ScriptThatAsks shows.
inline constexpr const char* kScriptAsks = "Account checked by the company's script";

// The open company in shared use, as every later open of it.
inline void ShareCompany() {
  core::Company().hdr.multiUser = 1;
  core::Company().SaveHdr();
  core::Sync().GoNetwork();
}

// A payment of 10 from the cash for `account`, dated `date`.
inline void Payment(model::CVoucher& v, int account, int32_t date) {
  v.hdr.type = model::kVtPayment;
  v.hdr.date = date;
  model::ASplit& dr = v.lines[0];
  model::CVouList::InitASplit(dr);
  dr.acc = account;
  dr.amt = 10;
  model::ASplit& cr = v.lines[1];
  model::CVouList::InitASplit(cr);
  cr.acc = model::AccList().FindByName("Cash", -1);
  cr.amt = -10;
  v.hdr.cASplit = 2;
}

// The same payment (from the cash for the account named `account`) as the
// commands of a text import file.
inline std::string PaymentCommands(const std::string& account, int32_t date) {
  return std::string("VouBeg Cmd\n  Date Date ") + core::DateText(date, 1) +
         "\n  Voutype vtype Payment\n  AccSplBeg Cmd\n    Acc Acc " + account +
         "\n    Amt Amt 10.00\n  AccSplEnd Cmd\n  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt -10.00\n"
         "  AccSplEnd Cmd\nVouEnd Cmd\n";
}

// Writes `bytes` to `path`; false when it cannot.
inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const bool whole = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && whole;
}

// A company script whose before-add handler asks the person to pick an
// account (the pick list kScriptAsks).
inline std::string ScriptThatAsks() {
  return std::string("var voucher v;\nvar account a;\neventvoucher v;\non beforevouadd { a = SelectAccount(a, \"") +
         kScriptAsks + "\"); }\n";
}

// The compiled company script `bytes` written in the open company's folder
// and the company's scripts loaded; "" when loaded, else what failed.
inline std::string LoadCompanyScript(const std::vector<uint8_t>& bytes) {
  if (!WriteBytes(plat::JoinPath(core::Company().FolderPath(), "company.ksb"), bytes)) return "company.ksb not written";
  if (core::Company().hooks.loadScripts(core::Company().hdr.compType) != 1) return "the company's scripts not loaded";
  return "";
}

// A browse script holding report "Spin", whose rows run `rows` (on the
// integer variable `spin`) after the standard ones.
inline std::string SpinReport(const std::string& rows) {
  return "var boolean ok;\nvar integer spin;\ngroup \"Spin\" default Spin;\nbrowser Spin {\n"
         "  mode \"Spin\"; group \"Spin\"; id 10; version 1;\n"
         "  column \"Particulars\" 8; column \"Group\" 3; column \"Opening\" 5; "
         "column \"Debit\" 5; column \"Credit\" 5; column \"Closing\" 5;\n"
         "  on attrib { ok = brSetAttrib(\"Sort Det\"); }\n"
         "  on rows { ok = InternalBr(0); " +
         rows + " }\n}\n";
}

// Creates company "Branch" and the consolidated company "Holdings" with it
// as its one member ("BRNCH"), and opens the latter; its folder, "" when it
// could not be made.
inline std::string OpenConsolidated() {
  core::CompHdr member;
  core::InitCompHdr(member, 2025, 3);
  member.name = "Branch";
  core::ApplyPreset(member.users[0], core::kPresetAdmin);
  core::Company().Close(0);
  if (core::Company().Create(member) != 1) return "";
  core::CompHdr cons;
  core::InitCompHdr(cons, 2025, 3);
  cons.name = "Holdings";
  cons.isConsol = 1;
  core::ApplyPreset(cons.users[0], core::kPresetAdmin);
  if (core::Company().Create(cons) != 1 || core::Company().Open(cons.folder) != 1) return "";
  core::Company().members = core::MemberCoList{};
  core::Company().members.members[0] = {"BRNCH", member.folder};
  core::Company().members.count = 1;
  return core::Company().SaveMembers() == 1 ? cons.folder : "";
}

// Reconsolidates the open consolidated company over twelve months from its
// first month, the member's exported rows torn once its books were emptied
// (inside the run's section): the import of the member fails. Its result;
// `torn` says whether the rows were torn.
inline int ReconsolidateTorn(bool& torn) {
  torn = false;
  bool refused = false;
  model::ReconReport report;
  report.status = [&](const std::string&) {
    if (core::Sync().WriteDepth() == 0) return;
    const std::string rows = plat::JoinPath(core::Company().FolderPath(), "expacc0");
    if (::truncate(rows.c_str(), 7) == 0)
      torn = true;
    else
      refused = true;
  };
  const int result = model::Reconsolidate(model::ReconRange(core::MakeDate(core::Company().hdr.firstMonth, 1)), report);
  torn = torn && !refused;
  return result;
}

// Leaves company `folder` (of the data folder) with a rebuild requested by
// another computer's stopped writer: its next open tells reason 1426 first.
inline bool LeaveRebuildPending(const std::string& folder) {
  const std::string marker =
      plat::JoinPath(plat::JoinPath(core::Global().DataPath(), folder), core::CCompany::kRebuildMarker);
  FILE* out = std::fopen(marker.c_str(), "wb");
  if (!out) return false;
  std::fputs("3\ncomputer [DESK2],  id [23 add voucher]", out);
  return std::fclose(out) == 0;
}

}  // namespace bookgen
