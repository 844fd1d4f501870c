// Text at the toolkit edge: the program keeps code-page bytes, the toolkit
// takes and gives Unicode. For the layer's own sources only.
#pragma once

#include <QString>

#include <string>

#include "platform/ui/app.h"

namespace ui {

inline QString Q(const std::string& cp1252) { return QString::fromStdString(ToUtf8(cp1252)); }
inline std::string S(const QString& text) { return FromUtf8(text.toStdString()); }

}  // namespace ui
