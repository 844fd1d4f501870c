// korvo as its main builds it, a company open and another in the same data
// folder: the files the program writes in a company's folder under names
// made as it goes - a reconsolidation's work files of each member
// ("expacc0", "expgrp3"), the printing formats' logos ("LOGO1.BMP"), the
// archive a backup builds there ("<stem>.bku") - were not among the
// company's own names, so an export or a script could write them. Each is
// a company's own file now, in either company; names alike that the
// program never gives stay the person's.
#include <gtest/gtest.h>

#include <string>

#include "platform/sys/error.h"
#include "platform/sys/fs.h"
#include "platform/sys/named_file.h"
#include "tests/shell/script_company.h"

namespace company_own_names_test {

using script_company::ClosedCompany;

class CompanyOwnNamesTest : public ClosedCompany {};

TEST_F(CompanyOwnNamesTest, WorkFilesLogosAndTheBackupArchiveAreTheCompanysOwn) {
  MakeCompany("var boolean ok;\ncommand c0 { ok = 1; }\n", false);
  if (HasFatalFailure()) return;
  const std::string other = folder;
  MakeCompany("var boolean ok;\ncommand c0 { ok = 1; }\n", false);
  if (HasFatalFailure()) return;
  ASSERT_NE(other, folder);
  ASSERT_EQ(core::Company().Open(name), 1);
  const std::string stem = name.substr(0, name.find('.'));
  const struct {
    const char* name;
    bool own;
  } names[] = {
      {"expacc0", true},    {"expgrp0", true},    {"expacc12", true},   {"EXPGRP3", true},
      {"LOGO1.BMP", true},  {"logo3.bmp", true},  {"LOGO10.BMP", true},
      {"expacc0.txt", false}, {"expaccx", false}, {"LOGO.BMP", false}, {"LOGOA.BMP", false},
      {"logo1.png", false}, {"mylogo1.bmp", false},
  };
  for (const std::string& at : {folder, other}) {
    for (const auto& n : names) {
      const std::string path = plat::JoinPath(at, n.name);
      EXPECT_EQ(plat::NamedWriteRefusal(path), n.own ? plat::kCompanyOwnFile : 0) << path;
    }
    EXPECT_EQ(plat::NamedWriteRefusal(plat::JoinPath(at, stem + ".bku")), plat::kCompanyOwnFile) << at;
  }
  // Outside a company's folder the same names are anybody's.
  testing_support::TempDir own;
  for (const char* n : {"expacc0", "LOGO1.BMP", "Closed.bku"}) EXPECT_EQ(plat::NamedWriteRefusal(own / n), 0) << n;
}

}  // namespace company_own_names_test
