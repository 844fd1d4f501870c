// The few words of the open company that amounts, dates and their texts
// depend on. The company fills this at open, at close and whenever one of
// these header words changes (Next Year, Previous Year, the options), so the
// formatters never reach into the company header themselves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include "core/host/seam.h"

namespace core {

struct CompanyContext {
  int32_t decimals = 2;      // `digits`, decimals of amounts, 0 to 4
  int32_t bookStart = 2000;  // base year: month index 0 is January of it
  int32_t booksCount = 12;   // posting files exist for month indexes 0 .. this - 1
  int32_t firstMonth = 0;    // F: first month index of the current financial year
  int32_t curDate = -1;      // the company's current date (packed)
  int32_t dateFormat = 0;    // 0 day first, 1 month first
  int32_t lockDate = 0;      // the first day not locked (0: nothing locked)
  bool amtInMillions = false;  // the user's option: international grouping and words
  std::string currHigh = "Rs.";
  std::string currLow = "Paise";
  // The right "Change Current Year": true when the user holds it. With
  // `showMessage` a refusal shows the rights message first. Unset = held.
  core::Seam<bool(bool showMessage)> mayChangeCurYear{"CompanyCtx().mayChangeCurYear"};

  // Creates the books up to month `lastMonth` once the user agreed to
  // (CCompany::CreateBooksTo); false when they could not be. Unset = done
  // (no company, no files to grow).
  core::Seam<bool(int32_t lastMonth)> createBooks{"CompanyCtx().createBooks"};
  // Takes up a larger books count another computer wrote to the company
  // (CCompany::TakeUpBooksOnDisk), so that books it created are not offered
  // to be created again. Unset = nothing to take up.
  core::Seam<void()> takeUpBooks{"CompanyCtx().takeUpBooks"};
  // Takes up the guard words another computer saved to the company header
  // (the first month, the lock date, the users), as a write section's start
  // does (CCompany::WriteSectionStarted): a read and a compare when nothing
  // changed. Unset = nothing to take up.
  core::Seam<void()> takeUpGuards{"CompanyCtx().takeUpGuards"};

  bool MayChangeCurYear(bool showMessage) const {
    return mayChangeCurYear ? mayChangeCurYear(showMessage) : true;
  }
  bool CreateBooks(int32_t lastMonth) const { return createBooks ? createBooks(lastMonth) : true; }
  void TakeUpBooks() const {
    if (takeUpBooks) takeUpBooks();
  }
  void TakeUpGuards() const {
    // Called through a copy of its filler: the take-up fills this context
    // afresh. (The seam itself is not wrapped: an empty one is no call.)
    const std::function<void()> f = static_cast<const std::function<void()>&>(takeUpGuards);
    if (f) f();
  }
};

// The open company's context (reset with the global object).
CompanyContext& CompanyCtx();

}  // namespace core
