// CBatchCombo: the combo box through which voucher entry picks a batch of an
// item: "<No Batch>" (-1), the batch the line creates (-2) when allowed, then
// the item's open batches in slot order.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/dialog.h"

namespace vouentry {

class CBatchCombo {
 public:
  void Attach(ui::Dialog& dialog, int controlId);
  // Refills for `item`. The selection is the new batch when `allowNew`,
  // else `selBatch`, else "<No Batch>". The line's own batch is offered
  // even when it is closed (its balance went to 0), so that opening a line
  // never drops its batch.
  void Fill(int item, int allowNew, const std::string& newName, int32_t selBatch);
  // The batch chosen: an id, -1 none (or no selection), -2 the new batch.
  int32_t GetSelBatch() const;
  int Count() const;

 private:
  ui::Dialog* dialog_ = nullptr;
  int id_ = -1;
};

}  // namespace vouentry
