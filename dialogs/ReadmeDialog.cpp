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

// The box for a Readme with more than the viewer shows.
Failure beyondLimit(const QString& reason, qsizetype limit) {
    return Failure(FileError::message(kReadmeFile, QStringLiteral("最後まで表示できません"),
                                      reason.arg(QLocale(QLocale::Japanese).toString(limit))));
}

bool wrapsHere(QChar c) {
    return c == u'\n' || c == u' ' || c == u'\t';
}

// Where a line of the file goes past a limit of the viewer, with `charsLeft` characters left of
// its whole: the first character past one, and the box that says which; -1 when there is none.
struct Excess {
    qsizetype at = -1;
    Failure failure{QString()};
};
Excess firstExcess(const QString& line, qsizetype charsLeft) {
    qsizetype at = -1;
    QString reason;
    qsizetype limit = 0;
    const auto note = [&](qsizetype where, const QString& why, qsizetype most) {
        if (at < 0 || where < at) {
            at = where;
            reason = why;
            limit = most;
        }
    };
    // Characters in a row with nowhere to wrap between them.
    qsizetype run = 0;
    for (qsizetype i = 0; i < line.size() && (at < 0 || i < at); ++i) {
        run = wrapsHere(line[i]) ? 0 : run + 1;
        if (run > ReadmeDialog::kMaxRunChars)
            note(i, QStringLiteral("空白も改行もない部分が長すぎます（%1 文字まで）"),
                 ReadmeDialog::kMaxRunChars);
    }
    if (line.size() > ReadmeDialog::kMaxLineChars)
        note(ReadmeDialog::kMaxLineChars,
             QStringLiteral("長すぎる行があります（1 行 %1 文字まで）"),
             ReadmeDialog::kMaxLineChars);
    if (line.size() > charsLeft)
        note(charsLeft, QStringLiteral("文字が多すぎます（%1 文字まで）"), ReadmeDialog::kMaxChars);
    if (at < 0)
        return {};
    return {at, beyondLimit(reason, limit)};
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
    const auto append = [&](QStringView line) {
        chars += line.size();
        batch += QLatin1Char('\n'); // a new paragraph
        const qsizetype start = batch.size();
        batch += line;
        // A LF inside the line breaks it on screen but does not start another line.
        std::replace(batch.begin() + start, batch.end(), QChar(u'\n'), QChar(QChar::LineSeparator));
        if (batch.size() >= kBatchChars)
            insertBatch();
    };
    const auto addLine = [&](const QString& line) {
        if (++lines > kMaxLines)
            throw beyondLimit(QStringLiteral("行が多すぎます（%1 行まで）"), kMaxLines);
        const Excess excess = firstExcess(line, kMaxChars - chars);
        if (excess.at < 0) {
            append(line);
            return;
        }
        // What stands before the line feed ahead of the excess is shown: in a file whose lines
        // end in LF alone, the lines before.
        if (const qsizetype shown = excess.at > 0 ? line.lastIndexOf(u'\n', excess.at - 1) : -1;
            shown > 0)
            append(QStringView(line).left(shown));
        throw excess.failure;
    };
    // A character takes one or two bytes: a line of more bytes than twice the longest line is
    // longer, and is not read to its end.
    try {
        ReadmeReader::readFile(kReadmeFile, addLine, 2 * kMaxLineChars);
    } catch (const ReadmeReader::LineTooLong& tooLong) {
        addLine(tooLong.gathered); // goes past a limit, and says which
    }
}
