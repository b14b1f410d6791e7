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
    // with the square of a run of characters with nowhere to wrap (no line feed, space or tab),
    // and, since the view lays a paragraph out whole, with the longest paragraph (a file whose
    // lines end in LF alone is one paragraph); at these limits the worst Readme opens about as
    // fast, and in about as much memory, as 16 MB of ordinary lines does (bench/bench_readme),
    // and no Readme of ordinary lines shorter than that meets one. Reading stops at the first
    // line past a limit: the lines before it are shown, and of that line what stands before the
    // line feed ahead of where it went past, and a box says so.
    static constexpr qsizetype kMaxLines = 500'000;
    static constexpr qsizetype kMaxRunChars = 65'536;
    static constexpr qsizetype kMaxLineChars = 524'288;
    static constexpr qsizetype kMaxChars = qsizetype(16) * 1024 * 1024;

private:
    // Appends every line of Readme.txt below what the view holds, each line one paragraph that
    // only the view wraps. Throws Failure when the file cannot be opened or read, or holds more
    // than the viewer shows; lines read before a failure stay.
    void loadReadme();

    std::unique_ptr<Ui::ReadmeDialog> m_ui;
};
