// The registry of work left unsettled inside a write section (settle.h).
#include "core/store/settle.h"

#include <algorithm>
#include <vector>

#include "core/store/context.h"

namespace core {
namespace {

std::vector<Unsettled*>& Registered() {
  static std::vector<Unsettled*> all;
  return all;
}

constexpr const char* kUnsettledDetail = "the disk refused the forwarding of balances";

}  // namespace

Unsettled::Unsettled(std::function<bool()> settle) : settle_(std::move(settle)) { Registered().push_back(this); }

Unsettled::~Unsettled() {
  std::vector<Unsettled*>& all = Registered();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

bool SettleBooks() {
  bool whole = true;
  for (Unsettled* u : Registered())
    if (u->settle_ && !u->settle_()) whole = false;
  if (whole) return true;
  // Not whole on disk: the next open rebuilds, whatever happens before it.
  if (!StoreCtx().RebuildPending()) StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport, kUnsettledDetail);
  if (StoreCtx().keepRebuildRequest) StoreCtx().keepRebuildRequest();
  return false;
}

}  // namespace core
