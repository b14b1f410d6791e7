// Maps the classic Japanese font families named in the forms to fonts this system ships.
#pragma once

namespace Fonts {

// Call once after the application object exists and before any window is created.
void installSubstitutions();

} // namespace Fonts
