// Access keys of the resources: within one dialog, and within one level of a
// menu, no two labels share a key (else Alt with it reaches only one), and no
// label marks two keys.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/menu.h"

namespace {

// Labels holding a second single '&' after their access key.
bool MarksTwoKeys(const std::string& label) {
  int marks = 0;
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] != '&') ++marks;
    ++i;
  }
  return marks > 1;
}

// Adds a fault for every key that two of `labels` share, naming `where`.
void CheckUnique(const std::vector<std::string>& labels, const std::string& where,
                 std::vector<std::string>& faults) {
  std::map<int, std::string> seen;
  for (const std::string& label : labels) {
    if (MarksTwoKeys(label)) faults.push_back(where + ": \"" + label + "\" marks two keys");
    const int key = ui::MnemonicOf(label);
    if (!key) continue;
    auto [it, fresh] = seen.emplace(key, label);
    if (!fresh) faults.push_back(where + ": \"" + it->second + "\" and \"" + label + "\" share Alt+" + char(key));
  }
}

void CheckMenuLevel(const ui::MenuItem& popup, const std::string& where, std::vector<std::string>& faults) {
  std::vector<std::string> labels;
  for (const ui::MenuItem& item : popup.items) {
    if (item.separator) continue;
    labels.push_back(item.text.substr(0, item.text.find('\t')));
    if (item.popup) CheckMenuLevel(item, where + " > " + ui::PlainMenuText(item.text), faults);
  }
  CheckUnique(labels, where, faults);
}

TEST(AccessKeysTest, NoDialogOrMenuLevelSharesAnAccessKey) {
  ui::EnsureApplication();
  std::vector<std::string> faults;
  std::vector<std::string> sets = ui::DlgLayoutSets();
  sets.insert(sets.begin(), "");
  int dialogs = 0;
  for (const std::string& set : sets)
    for (int id : ui::DlgTemplateIds(set)) {
      std::optional<ui::DlgTemplate> t = ui::LoadDlgTemplate(id, set);
      ASSERT_TRUE(t.has_value()) << set << "/" << id;
      std::vector<std::string> labels;
      for (const ui::CtrlTemplate& c : t->controls) labels.push_back(c.label);
      CheckUnique(labels, (set.empty() ? "" : set + "/") + "dialog " + std::to_string(id), faults);
      ++dialogs;
    }
  const std::vector<int> menus = ui::MenuIds();
  EXPECT_GT(dialogs, 100);
  EXPECT_EQ(menus, (std::vector<int>{128, 131}));
  for (int id : menus) {
    std::optional<ui::MenuItem> m = ui::LoadMenu(id);
    ASSERT_TRUE(m.has_value()) << id;
    CheckMenuLevel(*m, "menu " + std::to_string(id), faults);
  }
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

// The checks themselves: a shared key, a label with two keys, "&&" as a
// plain ampersand, and keys compared without regard to case.
TEST(AccessKeysTest, SharedKeysAreFoundAndPlainAmpersandsAreNoKeys) {
  struct Case {
    std::vector<std::string> labels;
    size_t faults;
  } cases[] = {
      {{"&Receipt", "Pu&rchase"}, 1},
      {{"&Receipt", "P&urchase"}, 0},
      {{"&receipt", "&Rate"}, 1},
      {{"Jo&bwor&k"}, 1},
      {{"R && D", "&Research"}, 0},
      {{"&& &Done", "&Delete"}, 1},
      {{"OK", "Cancel", ""}, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults;
    CheckUnique(c.labels, "case", faults);
    EXPECT_EQ(faults.size(), c.faults) << c.labels[0];
  }
}

}  // namespace
