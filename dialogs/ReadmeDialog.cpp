#include "dialogs/ReadmeDialog.h"

#include "dialogs/ReadmeReader.h"
#include "platform/ErrorBox.h"
#include "ui_ReadmeDialog.h"

#include <QScopeGuard>
#include <QTextCursor>
#include <algorithm>

namespace {

const QString kReadmeFile = QStringLiteral("Readme.txt");
constexpr qsizetype kBatchChars = qsizetype(64) * 1024;

} // namespace

ReadmeDialog::ReadmeDialog(QWidget* parent)
    : FixedDialog(parent), m_ui(std::make_unique<Ui::ReadmeDialog>()) {
    m_ui->setupUi(this);
    ErrorBox::guarded([this] { loadReadme(); });
    // A Readme that could not be read is reported before the viewer appears.
    ErrorBox::showPending();
}

ReadmeDialog::~ReadmeDialog() = default;

void ReadmeDialog::loadReadme(qint64 maxBytes) {
    // The empty document already is the view's one empty line; each file line goes below it.
    QTextCursor cursor(m_ui->textView->document());
    cursor.movePosition(QTextCursor::End);
    // Lines are gathered and inserted a batch at a time inside one edit block: the document is
    // laid out once at the end, not after every line, which keeps a Readme of hundreds of
    // thousands of lines quick to open. A failure part-way still inserts what was read.
    cursor.beginEditBlock();
    QString batch;
    const auto insertBatch = [&cursor, &batch] {
        cursor.insertText(batch);
        batch.clear();
    };
    const auto done = qScopeGuard([&] {
        insertBatch();
        cursor.endEditBlock();
    });
    const auto addParagraph = [&](QStringView text) {
        batch += QLatin1Char('\n'); // a new paragraph
        const qsizetype start = batch.size();
        batch += text;
        // A LF inside the line breaks it on screen but does not start another line.
        std::replace(batch.begin() + start, batch.end(), QChar(u'\n'), QChar(QChar::LineSeparator));
        if (batch.size() >= kBatchChars)
            insertBatch();
    };
    const auto addLine = [&](const QString& line) {
        qsizetype from = 0;
        do {
            qsizetype length = qMin(kParagraphChars, line.size() - from);
            qsizetype skip = 0;
            if (from + length < line.size()) {
                // Cut at the piece's last LF, which breaks the line there anyway; else anywhere
                // but inside a character.
                if (const qsizetype lf = line.lastIndexOf(u'\n', from + length - 1); lf >= from) {
                    length = lf - from;
                    skip = 1;
                } else if (line[from + length - 1].isHighSurrogate()) {
                    --length;
                }
            }
            addParagraph(QStringView(line).mid(from, length));
            from += length + skip;
        } while (from < line.size());
    };
    ReadmeReader::readFile(kReadmeFile, addLine, maxBytes);
}
