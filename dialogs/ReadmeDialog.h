// The Readme viewer: Readme.txt from the current directory in a read-only text view.
#pragma once

#include "platform/widgets/FixedDialog.h"

#include <memory>

namespace Ui {
class ReadmeDialog;
}

class ReadmeDialog : public FixedDialog {
    Q_OBJECT

public:
    // Loads the Readme while the viewer is being created; a failure is reported in an error box
    // and the viewer opens with what it has.
    explicit ReadmeDialog(QWidget* parent = nullptr);
    ~ReadmeDialog() override;

    // The most the viewer shows. The view's cost grows with its paragraphs, with its characters,
    // and with the square of a run of characters with nowhere to wrap; at these limits the worst
    // Readme opens about as fast, and in about as much memory, as 16 MB of ordinary lines does
    // (bench/bench_readme), and no Readme of ordinary lines shorter than that meets one. Reading
    // stops at the first line past a limit, the lines before it are shown, and a box says so.
    static constexpr qsizetype kMaxLines = 500'000;
    static constexpr qsizetype kMaxLineChars = 65'536;
    static constexpr qsizetype kMaxChars = qsizetype(16) * 1024 * 1024;

private:
    // Appends every line of Readme.txt below what the view holds, each line one paragraph that
    // only the view wraps. Throws Failure when the file cannot be opened or read, or holds more
    // than the viewer shows; lines read before a failure stay.
    void loadReadme();

    std::unique_ptr<Ui::ReadmeDialog> m_ui;
};
