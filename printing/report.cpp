// The report printer's formats ("rptopt"), the current format and its page
// measurements, and the start, paging and end of a report.
#include "printing/report.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "platform/sys/fs.h"
#include "platform/sys/write_gate.h"
#include "printing/band_text.h"
#include "printing/report_page.h"
#include "printing/textprn.h"

namespace printing {

CReport& Report() {
  static CReport report;
  return report;
}

CReport::CReport() {
  ClearPrnCtx(ctx_);
  formats_[0] = DefaultRptFormat(0);
  formats_[1] = DefaultRptFormat(1);
}

CReport::~CReport() {
  if (viewFile_) std::fclose(viewFile_);
  if (!runTempFolder_.empty()) {
    ::unlink(plat::JoinPath(runTempFolder_, "report.tmp").c_str());
    ::rmdir(runTempFolder_.c_str());
  }
}

// ---- formats

void CReport::SetDefaults() {
  formats_[0] = DefaultRptFormat(0);
  formats_[1] = DefaultRptFormat(1);
  formats_[0].printer = defaultPrinter ? defaultPrinter() : "";
  if (formats_[0].printer.size() >= RptFormat::kPrinterWidth)
    formats_[0].printer.resize(RptFormat::kPrinterWidth - 1);
  formats_[0].windows = 0;
}

int CReport::CreateDefaults(const std::string& companyFolder) {
  companyFolder_ = companyFolder;
  SetDefaults();
  return Save();
}

int CReport::Save() {
  if (companyFolder_.empty()) return 0;  // no company: no file
  std::vector<uint8_t> bytes(kRptOptSize);
  formats_[0].Store(bytes.data());
  formats_[1].Store(bytes.data() + RptFormat::kSize);
  // Replaced whole: a refused write keeps the previous file, and a program
  // opening the company meanwhile never reads half of it.
  return plat::ReplaceFileContents(plat::JoinPath(companyFolder_, "rptopt"), bytes.data(), bytes.size()) ? 1 : 0;
}

int CReport::Load(const std::string& companyFolder) {
  companyFolder_ = companyFolder;
  std::string path = plat::JoinPath(companyFolder, "rptopt");
  // A company closed to writing makes none, sets none aside.
  const bool closed = plat::IsClosedToWriting(path);
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    // A missing file is made with the defaults; the formats are the
    // defaults even when it cannot be written.
    if (closed || !core::Company().MayMakeTables() || !CreateDefaults(companyFolder)) SetDefaults();
    return 1;
  }
  std::vector<uint8_t> bytes(kRptOptSize + 1);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (got != kRptOptSize) {
    if (closed) {
      SetDefaults();
      core::MsgBoxIdWarn(core::kMsgDamagedLeftAlone, path);
      return 1;
    }
    // A file of another size is kept for inspection, never half-read over
    // the previous company's formats.
    std::string aside = path + ".bad";
    plat::RenameFile(path, aside);
    core::MsgBoxIdWarn(kMsgFormatsSetAside, path, aside);
    if (!CreateDefaults(companyFolder)) SetDefaults();
    return 1;
  }
  formats_[0].Load(bytes.data());
  formats_[1].Load(bytes.data() + RptFormat::kSize);
  return 1;
}

// ---- the current format

void CReport::MeasurePage(bool afterFirst) {
  if (!cur_) return;
  if (cur_->windows) {
    // A page printer measures with its device, also before a report starts.
    if (!page_ && makePageOutput) page_ = makePageOutput();
    if (page_) page_->Measure(*this, afterFirst);
    return;
  }
  TextPageMetrics m;
  MeasureTextPage(*cur_, compressed_, m);
  cpl_ = m.columns;
  leftChars_ = m.leftChars;
  topLines_ = m.topLines;
  bottomLines_ = m.bottomLines;
  for (int i = 0; i < 4; ++i) bandLines_[i] = m.bandLines[i];
  bodyLines_ = m.bodyLines;
  if (afterFirst && bodyLines_ != -1) bodyLines_ += bandLines_[0] - bandLines_[1];
}

void CReport::SetFormat(RptFormat* format) {
  if (!format) return;
  cur_ = format;
  compressed_ = !cur_->windows && ColumnModeAlwaysCompressed(cur_->colMode);
  MeasurePage(false);
}

int CReport::SetCompressed(int on) {
  if (!cur_ || cur_->windows || !ColumnModeCompressesWide(cur_->colMode)) return 0;
  if (bool(on) == compressed_) return 0;
  compressed_ = on != 0;
  MeasurePage(ctx_.page != 0);
  return 1;
}

std::string CReport::ViewFilePath() {
  std::string folder = viewFolder;
  if (folder.empty()) {
    if (runTempFolder_.empty()) {
      const char* tmp = std::getenv("TMPDIR");
      std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/korvo-view-XXXXXX";
      std::vector<char> buf(pattern.begin(), pattern.end());
      buf.push_back('\0');
      if (::mkdtemp(buf.data())) runTempFolder_ = buf.data();
    }
    folder = runTempFolder_;
  }
  return plat::JoinPath(folder, "report.tmp");
}

// ---- start, eject, end

int CReport::Start(RptFormat* format, int setFormat, int view) {
  if (started_) End();
  if (!format) return 0;
  cur_ = format;
  curLine_ = 0;
  // Only the page fields start anew: the title and the period the caller
  // pointed the context at before the start belong to this report.
  ctx_.voucher = nullptr;
  ctx_.page = 0;
  ctx_.subPage = -1;
  pagesCounted_ = 0;
  altCount_ = 0;
  view_ = view != 0;
  linesWritten_ = 0;
  headerDone_ = false;
  bool vert = cur_->vertLines != 0, ascii = cur_->ascii != 0;
  if (view_) {
    savedWindows_ = cur_->windows;
    savedMake_ = cur_->make;
    cur_->windows = 0;
    cur_->make = kMakePlain;
    style_ = vert ? 1 : 0;
  } else {
    style_ = LineStyle({.verticalLines = vert, .asciiLines = ascii});
  }
  if (setFormat) SetFormat(cur_);
  attrs_ = 0;
  textOut_ = false;
  if (!cur_->windows) {
    page_.reset();
    if (view_) {
      viewFile_ = std::fopen(ViewFilePath().c_str(), "wb");
      textOut_ = viewFile_ != nullptr;
    } else {
      spool_ = std::make_unique<SpoolFile>();
      textOut_ = spool_->Create(programFolder, 4) == 1;
    }
    if (cpl_ < 1 || (bodyLines_ != -1 && bodyLines_ < 1)) {
      core::MsgBoxIdWarn(kMsgPageTooSmall);
      textOut_ = false;
      FinishText();  // drops the empty output
    } else if (!view_ && !textOut_) {
      core::MsgBoxIdWarn(kMsgNoSpoolFile, plat::JoinPath(programFolder, "report"));
    }
    Put(PrnInitBytes(cur_->make));
  } else {
    if (!page_ && makePageOutput) page_ = makePageOutput();
    if (!page_ || !page_->Begin(*this)) {
      if (!page_ || !page_->Reported()) core::MsgBoxIdWarn(kMsgNoGraphicPrinter, cur_->printer);
      page_.reset();
    } else if (setFormat) {
      MeasurePage(false);
    }
  }
  started_ = true;
  return 1;
}

void CReport::Eject() {
  if (!started_ || !cur_) return;
  if (!headerDone_) return;  // nothing on this page: no page of padding alone
  if (cur_->windows) {
    if (page_) page_->Eject(*this);
  } else {
    if (bodyLines_ != -1)
      while (curLine_ < bodyLines_) {
        BlankTextLine();
        ++curLine_;
      }
    PrintTextBand(RptFormat::kFooter, false, bandLines_[2]);
    if (view_) {
      std::string rec(size_t(cpl_ + 2), char(0xDC));
      rec.front() = char(0xC0);
      rec.back() = char(0xDB);
      Put(rec);
      ++linesWritten_;
    }
    ++pagesCounted_;
    if (!cur_->continuous && !view_) Put('\f');
  }
  curLine_ = 0;
  headerDone_ = false;
  ++ctx_.page;
  MeasurePage(true);
}

void CReport::End() {
  if (!started_) return;
  started_ = false;
  if (page_) {
    page_->End(*this);
    page_.reset();
    return;
  }
  if (!cur_ || cur_->windows) return;
  if (view_) {
    cur_->windows = savedWindows_;
    cur_->make = savedMake_;
  }
  FinishText();
}

}  // namespace printing
