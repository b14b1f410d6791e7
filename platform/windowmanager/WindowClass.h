// What the X window manager, docks and task switchers call the program's windows.
#pragma once

namespace WindowClass {

// The class every top-level window gives the X window manager (WM_CLASS): instance "gerapon",
// class "Gerapon". WM_CLASS is Latin-1, so Qt's own choice, the application's name ゲラポン,
// would reach docks garbled; the name players read stays ゲラポン. Call once, before the first
// window is created; does nothing on other platforms.
void install();

} // namespace WindowClass
