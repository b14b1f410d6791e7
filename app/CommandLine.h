// The command line's own options: --help and --version, answered before any window or display.
#pragma once

#include <optional>

namespace CommandLine {

// Prints the help or the version when asked for (in Japanese, as the game speaks) and returns
// the exit status; otherwise returns nothing and the game starts. Any other argument, Qt's own
// options (-platform, -reverse) among them, is left to QApplication.
std::optional<int> answer(int argc, const char* const* argv);

} // namespace CommandLine
