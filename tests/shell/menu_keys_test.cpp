// The menus as korvo shows them (its main menu with the browse script's
// Browsers and a company open, and the browser window's context menus):
// every item has an access key, no two items of one menu share one, and no
// text has a doubled blank.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/menu.h"
#include "tests/shell/program_fixture.h"

namespace menu_keys_test {

using testing_support::ProgramFixture;

// The access key of a menu text (before its tab), lower case; 0 for none.
char AccessKey(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size() && text[i] != '\t'; ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return char(std::tolower(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// Twenty-six registers share no more than twenty-five letters among their
// names: the one left over goes without a key.
const std::set<std::string> kNoLetterLeft = {"Asset Purchase Register"};

void CheckKeys(const ui::MenuItem& menu, const std::string& path, std::vector<std::string>& faults) {
  std::map<char, std::string> taken;
  for (const ui::MenuItem& item : menu.items) {
    if (item.separator) continue;
    const std::string plain = ui::PlainMenuText(item.text);
    const std::string where = path + " > " + plain;
    if (item.text.substr(0, item.text.find('\t')).find("  ") != std::string::npos)
      faults.push_back(where + ": a doubled blank");
    const char key = AccessKey(item.text);
    if (!key) {
      if (!kNoLetterLeft.count(plain)) faults.push_back(where + ": no access key");
    } else if (!taken.emplace(key, plain).second) {
      faults.push_back(where + ": key '" + std::string(1, key) + "' also " + taken[key]);
    }
    if (item.popup) CheckKeys(item, where, faults);
  }
}

class MenuKeysTest : public ProgramFixture {};

TEST_F(MenuKeysTest, EveryMenuItemHasItsOwnAccessKey) {
  ASSERT_EQ(OpenNewCompany("Menu Keys Traders"), 1);
  std::vector<std::string> faults;
  const ui::MenuItem& main = App().Frame().Bars().MenuTree();
  ASSERT_NE(main.FindCommand(34000), nullptr) << "the Browsers menu is filled";
  CheckKeys(main, "Main", faults);
  const auto context = ui::LoadMenu(131);
  ASSERT_TRUE(context.has_value());
  for (const ui::MenuItem& popup : context->items) CheckKeys(popup, "Browser " + popup.text, faults);
  for (const std::string& f : faults) ADD_FAILURE() << f;
}

}  // namespace menu_keys_test
