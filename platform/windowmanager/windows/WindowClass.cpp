// Windows groups a program's windows by the program itself: no class to give.
#include "platform/windowmanager/WindowClass.h"

namespace WindowClass {

void install() {}

} // namespace WindowClass
