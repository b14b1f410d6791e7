// Windows takes any size a window is given: no base size to set.
#include "platform/windowmanager/SizeHints.h"

namespace SizeHints {

void install() {}

void allow(QWindow&, QSize) {}

} // namespace SizeHints
