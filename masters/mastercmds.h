// The Data menu's master commands (lists of accounts, items, cost centres
// and their groups), registered into the shell's command table, and the
// hook-up of the master dialogs to the model's seams.
#pragma once

#include <functional>

#include "core/host/event.h"

namespace masters {

using CommandRegistrar = std::function<void(int id, std::function<void()> handler)>;

// Registers the master commands through `reg`; their dialogs reach the
// model through InstallMasterDialogs.
void RegisterMasterCommands(const CommandRegistrar& reg);
// Fills the model's dialog seams (Edit Account, stock, replace, price lists).
void InstallMasterDialogs(core::Joins& joins);
// Opens the master list of a use (kind 0-2, group list), inside the
// exclusive-use bracket for the group lists.
void RunMasterList(int kind, bool groupList);

// "Stock in Hand": picks a stock account and opens Edit Stock on it.
void RunStockInHand();

}  // namespace masters
