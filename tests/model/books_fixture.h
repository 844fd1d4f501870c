// Fixture of the books tests: a fresh company folder holding the predefined
// groups and the two internal accounts, with no posting files yet.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "core/store/recfile.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace books_test {

// While set, change sections end without syncing every written file, as
// during a text-command import (bulk tests add thousands of accounts).
struct AsImport {
  AsImport() { core::Global().importing = 1; }
  ~AsImport() { core::Global().importing = 0; }
};

class BooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::Global().ClearRebuild();
    core::Global().SetCompanyPath(dir.path());
    core::CompanyContext& ctx = core::CompanyCtx();
    saved = ctx;
    ctx.decimals = 2;
    ctx.booksCount = 0;
    ctx.firstMonth = 0;
    savedHdr = core::Company().hdr;
    core::Company().hdr.booksCount = 0;
    core::Company().hdr.firstMonth = 0;
    ASSERT_EQ(model::GrpList().CreateDefault(), 1);
    ASSERT_EQ(acc().Create(), 1);
    ASSERT_EQ(acc().AddInternalAccs(), 1);
  }
  void TearDown() override {
    acc().ClearHooks();
    acc().Close();
    grp().Close();
    grp().Clear();
    core::CompanyCtx() = saved;
    core::Company().hdr = savedHdr;
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
  }
  static model::CAccList& acc() { return model::AccList(); }
  static model::CGrpList& grp() { return model::GrpList(); }

  // Adds a plain account under `group`; the row or -1.
  static int Add(const std::string& name, int group, double opBal = 0, const std::string& code = "") {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.code = code;
    r.parent = group;
    r.opBal = opBal;
    return acc().AddAcc(r);
  }
  // Adds a user group under `parent`; the slot or -1.
  static int AddGroup(const std::string& name, int parent) {
    model::GrpDef d;
    model::CGrpList::InitGrpDef(d);
    d.name = name;
    d.parent = parent;
    return grp().AddGrp(d, 0);
  }
  // Packed date of day `day` (1-based) of month index `month`.
  static int32_t D(int month, int day) { return (month << 8) | (day - 1); }

  testing_support::TempDir dir;
  testing_support::ScriptedHost host;
  core::CompanyContext saved;
  core::CompHdr savedHdr;
};

}  // namespace books_test
