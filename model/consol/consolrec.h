// The rows of the consolidation files written in the consolidated
// company's folder: "expgrp" (112 bytes per user group of a member) and
// "expacc" (9,800 bytes per live account of a member, with its twelve
// monthly posting rows). Layouts: docs/consolidation-files.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/accounts/postrow.h"

namespace model {

struct ExpGrpRow {
  static constexpr size_t kSize = 112;
  static constexpr size_t kOffName = 0, kNameWidth = 51, kOffParent = 51, kParentWidth = 53,
                          kOffPredef = 104, kOffKind = 108;

  std::string name;
  std::string parent;
  int32_t parentPredef = 0;  // 1 when the parent is a predefined group
  int32_t kind = 0;

  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
};
static_assert(ExpGrpRow::kOffName + ExpGrpRow::kNameWidth == ExpGrpRow::kOffParent);
static_assert(ExpGrpRow::kOffParent + ExpGrpRow::kParentWidth == ExpGrpRow::kOffPredef);
static_assert(ExpGrpRow::kOffKind + 4 == ExpGrpRow::kSize);

struct ExpAccRow {
  static constexpr int kMonths = 12;
  static constexpr size_t kSize = 9800;
  static constexpr size_t kOffName = 0, kNameWidth = 51, kOffCode = 51, kCodeWidth = 51, kOffDescr = 102,
                          kDescrWidth = 120, kOffGroup = 222, kGroupWidth = 54, kOffPredef = 276, kOffKind = 280,
                          kOffReserved = 284, kOffOpening = 288, kOffRows = 296;

  std::string name;
  std::string code;
  std::string descr;  // at most 119 characters
  std::string group;
  int32_t groupPredef = 0;
  int32_t kind = 0;
  double opening = 0;  // balance before the range's first day
  std::array<PostRow, kMonths> rows{};

  void Load(const uint8_t* p);
  void Store(uint8_t* p) const;
  // True when the opening and every figure of the first `months` month rows
  // is a finite amount within the record limit and every forced flag is 0
  // or 1: what a damaged file holds never reaches the books.
  bool FiguresSound(int months) const;
};
static_assert(ExpAccRow::kOffCode + ExpAccRow::kCodeWidth == ExpAccRow::kOffDescr);
static_assert(ExpAccRow::kOffDescr + ExpAccRow::kDescrWidth == ExpAccRow::kOffGroup);
static_assert(ExpAccRow::kOffGroup + ExpAccRow::kGroupWidth == ExpAccRow::kOffPredef);
static_assert(ExpAccRow::kOffRows + ExpAccRow::kMonths * kPostRowSize == ExpAccRow::kSize);

}  // namespace model
