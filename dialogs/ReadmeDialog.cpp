#include "dialogs/ReadmeDialog.h"

#include "dialogs/ReadmeReader.h"
#include "platform/core/Failure.h"
#include "platform/core/FileError.h"
#include "platform/widgets/ErrorBox.h"
#include "ui_ReadmeDialog.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTextCursor>
#include <algorithm>

namespace {

const QString kReadmeFile = QStringLiteral("Readme.txt");
constexpr qsizetype kBatchChars = qsizetype(64) * 1024;
const QString kLineTooLong = QStringLiteral("長すぎる行があります（1 行 %1 文字まで）");

// The box for a Readme with more than the viewer shows.
Failure beyondLimit(const QString& reason, qsizetype limit) {
    return Failure(FileError::message(kReadmeFile, QStringLiteral("最後まで表示できません"),
                                      reason.arg(QLocale(QLocale::Japanese).toString(limit))));
}

} // namespace

ReadmeDialog::ReadmeDialog(QWidget* parent)
    : FixedDialog(parent), m_ui(std::make_unique<Ui::ReadmeDialog>()) {
    m_ui->setupUi(this);
    ErrorBox::guarded([this] { loadReadme(); });
    // A Readme that could not be read is reported before the viewer appears.
    ErrorBox::showPending();
}

ReadmeDialog::~ReadmeDialog() = default;

void ReadmeDialog::loadReadme() {
    // The empty document already is the view's one empty line; each file line goes below it.
    QTextCursor cursor(m_ui->textView->document());
    cursor.movePosition(QTextCursor::End);
    // Lines are gathered and inserted a batch at a time inside one edit block: the view lays out
    // only what it shows, not every line as it comes, which keeps a Readme of hundreds of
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
    qsizetype lines = 0;
    qsizetype chars = 0;
    const auto addLine = [&](const QString& line) {
        if (++lines > kMaxLines)
            throw beyondLimit(QStringLiteral("行が多すぎます（%1 行まで）"), kMaxLines);
        if (line.size() > kMaxLineChars)
            throw beyondLimit(kLineTooLong, kMaxLineChars);
        chars += line.size();
        if (chars > kMaxChars)
            throw beyondLimit(QStringLiteral("文字が多すぎます（%1 文字まで）"), kMaxChars);
        batch += QLatin1Char('\n'); // a new paragraph
        const qsizetype start = batch.size();
        batch += line;
        // A LF inside the line breaks it on screen but does not start another line.
        std::replace(batch.begin() + start, batch.end(), QChar(u'\n'), QChar(QChar::LineSeparator));
        if (batch.size() >= kBatchChars)
            insertBatch();
    };
    // A character takes one or two bytes: a line of more bytes than twice the longest line is
    // longer, and is not read to its end.
    try {
        ReadmeReader::readFile(kReadmeFile, addLine, 2 * kMaxLineChars);
    } catch (const ReadmeReader::LineTooLong&) {
        throw beyondLimit(kLineTooLong, kMaxLineChars);
    }
}
