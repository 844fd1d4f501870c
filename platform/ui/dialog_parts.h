// What the dialog layer's window, control builders and lifecycle share: text
// at the toolkit edge, the tab-stop rule and the properties the layer keeps on
// its widgets. For the layer's own sources only.
#pragma once

#include <QLabel>
#include <QString>

#include <string>

#include "platform/ui/app.h"
#include "platform/ui/dlgtemplate.h"
#include "platform/ui/text_qt.h"

class QObject;
class QComboBox;

namespace ui {

// The text as the record files keep it; false when a character has no place
// in the code page. A person's edit is refused as well a control character
// standing for one of the bytes the code page leaves undefined (invisible, it
// would set two like-looking names apart); text the program puts in, read
// from the files, stays as it is.
bool KeepableText(const QString& text, std::string* bytes, bool edited = true);

// A label's words: a single '&' marks a mnemonic and is not a letter of them;
// "&&" is one '&'.
QString StaticText(const std::string& cp1252);
QString PlainLabel(const QString& marked);

// A dialog's fixed text. Its text() is the label's words (what reading the
// control gives); it draws them with the access key underlined, as the
// label marks it with '&'.
class AccessLabel : public QLabel {
 public:
  explicit AccessLabel(QWidget* parent) : QLabel(parent) {}
  void SetLabel(const QString& marked);
  const QString& Marked() const { return marked_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QString marked_;
};

// Shows `marked` (with its '&' marks) on a fixed text made by the layer, or
// its words on any other label.
void ShowLabel(QLabel* label, const QString& marked);

// Whether Tab stops at the control: the layout's "tabstop"/"notab", else its kind's rule.
bool IsTabStop(const CtrlTemplate& c);

// The combo box whose drop-down list `watched` is, or null.
QComboBox* ComboOfList(QObject* watched);

// The row a combo's box showed when its list last opened (or last committed).
constexpr const char* kOpenRow = "korvoOpenRow";
// Set on an edit while its refused text is being put back.
constexpr const char* kRefusing = "korvoRefusing";
// The edit's last text that its checks took.
constexpr const char* kGoodText = "korvoGoodText";

}  // namespace ui
