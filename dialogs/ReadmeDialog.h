// The Readme viewer: Readme.txt from the current directory in a read-only text view.
#pragma once

#include "dialogs/ReadmeReader.h"

#include "platform/FixedDialog.h"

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

    // A line is one paragraph of the view, but a paragraph costs more to lay out than its length
    // (a line with nowhere to wrap, or thousands of LFs each breaking it), and one line can be
    // the whole file: a longer line is shown as paragraphs of at most this many characters, cut
    // at its own LFs where it has them, so that it looks the same.
    static constexpr qsizetype kParagraphChars = 1024;
    ~ReadmeDialog() override;

    // Appends every line of Readme.txt below what the view holds. Throws Failure when the file
    // cannot be opened or read, or is larger than `maxBytes`; lines read before a failure stay.
    void loadReadme(qint64 maxBytes = ReadmeReader::kMaxBytes);

private:
    std::unique_ptr<Ui::ReadmeDialog> m_ui;
};
