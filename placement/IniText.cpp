#include "placement/IniText.h"

namespace IniText {

namespace {

// Files saved by Windows Notepad may start with one.
constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView s) {
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.sliced(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s = s.chopped(1);
    return s;
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// ASCII only: bytes of UTF-8 names (Japanese section names and the like) must match exactly.
bool sameName(QByteArrayView a, QByteArrayView b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

qsizetype contentStart(QByteArrayView text) {
    return text.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
}

// A line's bytes are [begin, end); its line end, if any, is [end, next).
struct Line {
    qsizetype begin = 0, end = 0, next = 0;
};

// The line starting at `begin`, which must lie inside the text.
Line lineAt(QByteArrayView text, qsizetype begin) {
    const qsizetype lf = text.indexOf('\n', begin);
    if (lf < 0)
        return {begin, text.size(), text.size()};
    const qsizetype end = lf > begin && text[lf - 1] == '\r' ? lf - 1 : lf;
    return {begin, end, lf + 1};
}

// The line end new lines get: the file's own, judged by its first line.
QByteArrayView lineEndOf(QByteArrayView text) {
    const qsizetype lf = text.indexOf('\n');
    return lf > 0 && text[lf - 1] == '\r' ? QByteArrayView("\r\n") : QByteArrayView("\n");
}

enum class Kind { Other, Section, BrokenSection, Key };

struct Parsed {
    Kind kind = Kind::Other;
    QByteArrayView name;  // the section's or the key's
    QByteArrayView value; // the key's
};

Parsed parse(QByteArrayView line) {
    const QByteArrayView t = trimmed(line);
    if (t.startsWith('[')) {
        const qsizetype close = t.indexOf(']');
        // A header cut short could have meant any section, so it matches none; the keys under it
        // are kept but never read or changed.
        if (close < 0)
            return {Kind::BrokenSection, {}, {}};
        return {Kind::Section, trimmed(t.sliced(1, close - 1)), {}};
    }
    if (t.startsWith(';') || t.startsWith('#'))
        return {};
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return {};
    // A NUL is an ordinary byte: the value runs to the line end, NULs and all.
    return {Kind::Key, trimmed(line.first(eq)), trimmed(line.sliced(eq + 1))};
}

struct Found {
    bool section = false;
    Line lastFilled; // the section's last line that is not blank; its header at least
    std::optional<Line> keyLine;
    QByteArrayView keyAsWritten;
    QByteArrayView value;
};

Found find(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    Found found;
    bool inside = false;
    for (qsizetype pos = contentStart(text); pos < text.size();) {
        const Line line = lineAt(text, pos);
        pos = line.next;
        const Parsed parsed = parse(text.sliced(line.begin, line.end - line.begin));
        if (parsed.kind == Kind::Section || parsed.kind == Kind::BrokenSection) {
            if (inside)
                break; // only the first matching section counts
            inside = parsed.kind == Kind::Section && sameName(parsed.name, section);
            if (inside) {
                found.section = true;
                found.lastFilled = line;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trimmed(text.sliced(line.begin, line.end - line.begin)).isEmpty())
            found.lastFilled = line;
        if (parsed.kind == Kind::Key && sameName(parsed.name, key)) {
            found.keyLine = line;
            found.keyAsWritten = parsed.name;
            found.value = parsed.value;
            break;
        }
    }
    return found;
}

} // namespace

std::optional<QByteArray> value(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    const Found found = find(text, section, key);
    if (!found.keyLine)
        return std::nullopt;
    return found.value.toByteArray();
}

QByteArray withValue(QByteArrayView text, QByteArrayView section, QByteArrayView key,
                     QByteArrayView value) {
    const Found found = find(text, section, key);
    const QByteArrayView lineEnd = lineEndOf(text);
    QByteArray out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (found.keyLine) {
        // The key keeps the file's own spelling of it, so only the value and the spacing change.
        out.append(text.first(found.keyLine->begin));
        out.append(found.keyAsWritten).append('=').append(value);
        out.append(text.sliced(found.keyLine->end));
    } else if (found.section) {
        // After the section's last filled line, so blank lines before the next section stay.
        const Line& last = found.lastFilled;
        out.append(text.first(last.next));
        if (last.next == last.end)
            out.append(lineEnd); // the file's last line had no line end
        out.append(key).append('=').append(value).append(lineEnd);
        out.append(text.sliced(last.next));
    } else {
        out.append(text);
        if (text.size() > contentStart(text) && !text.endsWith('\n'))
            out.append(lineEnd);
        out.append('[').append(section).append(']').append(lineEnd);
        out.append(key).append('=').append(value).append(lineEnd);
    }
    return out;
}

} // namespace IniText
