// The registry of dialog samples and the sample data several folders share.
#include "tools/dlgrender/samples.h"

#include <map>
#include <utility>

namespace dlgrender {
namespace {

// The map is a static inside the function, so it exists from the first call on, even when a Sample
// object in another file registers before this file's own statics are built.
std::map<std::pair<std::string, int>, SampleMaker>& Registry() {
  static std::map<std::pair<std::string, int>, SampleMaker> samples;
  return samples;
}

}  // namespace

// Assigning through the key means a second sample for the same set and id replaces the first.
Sample::Sample(const char* set, int id, SampleMaker make) { Registry()[{set, id}] = std::move(make); }

// The result points into the map and stays good while other samples are added, since std::map does
// not move its entries.
const SampleMaker* FindSample(const std::string& set, int id) {
  auto it = Registry().find({set, id});
  return it == Registry().end() ? nullptr : &it->second;
}

// Sample names of a small trading company, for the pick lists.
core::ListboxServer& SampleAccounts() {
  static core::ListboxServer list;
  // Filled only while empty: later callers get the same list, with whatever was changed in it.
  if (list.Count() == 0) {
    const char* names[] = {"A-1 Traders", "Abc Agencies", "Bank of Baroda", "Capital Account", "Cash",
                           "Electricity Charges", "Mysore Stores", "Office Rent", "Purchase Account",
                           "Sales Account", "Shree Ganesh Enterprises", "Telephone Charges", "Vat Payable"};
    list.Alloc(int(std::size(names)));
    for (int i = 0; i < int(std::size(names)); ++i) list.Add(names[i], i);
    list.Sort();
    list.ShowAll();
    list.UncheckAll();
    list.SetCheckEntry(1, true);
    list.SetCheckEntry(6, true);
  }
  return list;
}

const ui::MenuItem& SampleMenu() {
  // In a raw string "\t" stays a backslash and a letter, so ParseMenu gets those two characters.
  static ui::MenuItem menu = ui::ParseMenu(R"(popup "&Company"
  item 32843 "&Open ...\tCtrl+O"
  item 32844 "&Close"
end
popup "&Masters"
  item 32801 "&Accounts ...\tCtrl+A"
  item 32802 "&Groups ..."
end
popup "&Vouchers"
end
popup "&Reports"
end
popup "&Utilities"
  item 32830 "&Calculator ...\tF2"
end
popup "&Help"
end
)");
  return menu;
}

}  // namespace dlgrender
