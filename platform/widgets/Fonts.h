// Maps the Japanese font families the forms name to fonts that Debian ships (and that the Windows
// zip carries in fonts/).
#pragma once

namespace Fonts {

// Call once after the application object exists and before any window is created.
void installSubstitutions();

} // namespace Fonts
