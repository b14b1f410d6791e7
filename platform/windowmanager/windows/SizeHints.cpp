// Windows takes any size a window is given: no base size to set.
#include "platform/windowmanager/SizeHints.h"

#include <QSize>
#include <QWindow>

namespace SizeHints {

void install() {}

void allow(QWindow&, QSize) {}

} // namespace SizeHints
