// CSlideShowDlg (template 347): the training slide shows of the folder
// "kvsshow" on a chosen drive: the table of contents, then a show's slides
// with their pictures, flashing shapes and sounds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dialogs/basedlg.h"
#include "platform/ui/dc.h"
#include "shell/slideshow_file.h"

namespace shell {

class CSlideShowDlg : public dialogs::CBaseDlg {
 public:
  // `drive`: the folder that holds "kvsshow" (a mount point).
  explicit CSlideShowDlg(const std::string& drive, ui::WindowHandle parent = nullptr);
  // Stops the slide's sound.
  ~CSlideShowDlg() override;
  // Plays a sound file once in the background, replacing any playing; ""
  // stops it. The platform's sound player unless a test watches it.
  std::function<void(const std::string& wavPath)> playSound;

  int SlideCount() const { return int(m_slides.size()); }
  int CurrentSlide() const { return m_cur; }
  // Draws the current slide's picture and shapes into `area` (650 x 475).
  void DrawSlide(ui::DC& dc, const ui::Rect& area);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override { OnOK(); }

 private:
  void Layout();
  void ShowToc();
  void StopSound();
  void View();
  void ShowSlide();
  std::string ShowFolder() const;
  // A file of the open show's folder.
  std::string ShowFile(const std::string& file) const;

  std::string m_drive, m_title, m_folder;
  std::vector<SlideRec> m_slides;
  int m_cur = 0;
  bool m_blinkOn = true;
  bool m_reload = true;
  ui::Bitmap m_picture;
  std::vector<std::string> m_tocLines;
};

}  // namespace shell
