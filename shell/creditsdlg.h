// CCreditsDlg (template 213): the credits roll up the frame one pixel row a
// tick, then one entry of the fun collection "korvo.hum" (program folder);
// without it the dialog closes by itself at the end of the credits.
#pragma once

#include <string>
#include <vector>

#include "dialogs/basedlg.h"

namespace shell {

class CCreditsDlg : public dialogs::CBaseDlg {
 public:
  explicit CCreditsDlg(ui::WindowHandle parent = nullptr);
  // One tick of timer 100 (10 ms while the credits roll, 150 ms for the
  // fun lines). Public so that the animation can be stepped.
  void Tick();
  // The credits: kind 0 a heading, 1 a line under it.
  struct CreditRow {
    int kind;
    const char* text;
  };
  static const std::vector<CreditRow>& Credits();
  const std::vector<std::string>& FunLines() const { return m_fun; }

 protected:
  bool OnInitDialog() override;
  void OnPaint(ui::DC& dc) override;
  void OnDestroy() override;

 private:
  struct Shown {
    std::string text;
    int kind;  // 0 heading, 1 line, 2 fun line
    int top;   // pixels above the frame's bottom when fully rolled in
    int height;
  };
  void NextRow();

  enum Phase { kCredits, kFun, kFinal } m_phase = kCredits;
  int m_row = -1;
  int m_remaining = 0;     // pixel rows of the line rolling in
  int m_scrolled = 0;      // pixels scrolled so far
  int m_finalLeft = 0;
  std::vector<Shown> m_shown;
  std::vector<std::string> m_fun;
};

}  // namespace shell
