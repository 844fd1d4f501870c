// The latest voucher date of a company from its day records.
#include "model/vouchers/store/lastvoudate.h"

#include "model/vouchers/store/voulist.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace model {

int32_t LatestDayWithVoucher(const std::vector<DayRec>& days) {
  for (size_t d = days.size(); d-- > 0;)
    if (days[d].first != -1) return DayNumberDate(int32_t(d));
  return -1;
}

int32_t LastVoucherDateIn(const std::string& folder) {
  plat::File f = plat::OpenFile(plat::JoinPath(folder, "prboes"), plat::Access::Read, plat::Share::DenyNone,
                                plat::Disposition::OpenExisting);
  const int64_t size = f.IsOpen() ? f.Size() : -1;
  if (size <= 0) return -1;
  // Whole records only: a record being appended by another program is not one yet.
  std::vector<uint8_t> bytes(size_t(size) / kDayRecSize * kDayRecSize);
  if (f.ReadAt(bytes.data(), bytes.size(), 0) != bytes.size()) return -1;
  std::vector<DayRec> days(bytes.size() / kDayRecSize);
  for (size_t d = 0; d < days.size(); ++d) days[d].Load(bytes.data() + kDayRecSize * d);
  return LatestDayWithVoucher(days);
}

int32_t CVouList::LastVoucherDate() {
  std::vector<DayRec> days;
  return ReadDays(days) ? LatestDayWithVoucher(days) : -1;
}

}  // namespace model
