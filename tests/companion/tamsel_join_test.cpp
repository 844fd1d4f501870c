// tamsel put together as its main does (CMgrApp up to its window): every
// seam of what its start-up builds is filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "companion/mgrapp.h"
#include "core/host/seam.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(TamselJoin, EverySeamTheCompanionBuildsIsFilled) {
  testing_support::TempDir folder;
  // Seams another test of this process left alive are not the companion's.
  std::multiset<std::string> earlier;
  for (const core::SeamState& s : core::LiveSeams()) earlier.insert(s.name);

  companion::CMgrApp app;
  ASSERT_EQ(app.Start(folder.path()), -1);
  std::vector<std::string> walked;
  for (const core::SeamState& s : core::LiveSeams()) {
    if (auto it = earlier.find(s.name); it != earlier.end()) {
      earlier.erase(it);
      continue;
    }
    walked.push_back(s.name);
    EXPECT_TRUE(s.filled) << s.name << " is empty: nothing reaches it";
  }
  EXPECT_NE(std::find(walked.begin(), walked.end(), "BackupService.onBusy"), walked.end())
      << "the walk did not see the backup service";
}

}  // namespace
