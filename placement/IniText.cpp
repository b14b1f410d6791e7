#include "placement/IniText.h"

#include <QList>
#include <QString>
#include <string>
#include <string_view>

namespace IniText {

namespace {

// Files saved by Windows Notepad may start with one.
constexpr QByteArrayView utf8Mark("\xEF\xBB\xBF");

// The editing below works alike on the bytes of an 8-bit text and the 16- or 32-bit units of a
// wide one: every character it looks for is ASCII.
template <class C> using View = std::basic_string_view<C>;
template <class C> using Text = std::basic_string<C>;

template <class C> bool isBlank(C c) {
    return c == C(' ') || c == C('\t');
}

template <class C> View<C> trimmed(View<C> s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// A value in one pair of matching quotes stands without them.
template <class C> View<C> unquoted(View<C> s) {
    if (s.size() >= 2 && s.front() == s.back() && (s.front() == C('"') || s.front() == C('\'')))
        return s.substr(1, s.size() - 2);
    return s;
}

template <class C> C asciiLower(C c) {
    return c >= C('A') && c <= C('Z') ? C(c - C('A') + C('a')) : c;
}

// ASCII only: other letters of names (Japanese section names and the like) must match exactly.
template <class C> bool sameName(View<C> a, View<C> b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

template <class C> std::size_t contentStart(View<C> text) {
    if constexpr (sizeof(C) == 1)
        if (QByteArrayView(text.data(), qsizetype(text.size())).startsWith(utf8Mark))
            return std::size_t(utf8Mark.size());
    return 0;
}

template <class C> bool isLineEnd(C c) {
    return c == C('\r') || c == C('\n');
}

// A line's characters are [begin, end); its line end, if any, is [end, next).
struct Line {
    std::size_t begin = 0, end = 0, next = 0;
};

// The line starting at `begin`, which must lie inside the text. CR LF, LF and a CR alone each
// end a line: hand-edited files have all three.
template <class C> Line lineAt(View<C> text, std::size_t begin) {
    std::size_t end = begin;
    while (end < text.size() && !isLineEnd(text[end]))
        ++end;
    if (end == text.size())
        return {begin, end, end};
    const bool crLf = text[end] == C('\r') && end + 1 < text.size() && text[end + 1] == C('\n');
    return {begin, end, end + (crLf ? 2 : 1)};
}

// The line end new lines get: the file's own, judged by its first line.
template <class C> Text<C> lineEndOf(View<C> text) {
    const Line first = lineAt(text, contentStart(text));
    if (first.next == first.end)
        return Text<C>(1, C('\n'));
    return Text<C>(text.substr(first.end, first.next - first.end));
}

enum class Kind { Other, Section, BrokenSection, Key };

template <class C> struct Parsed {
    Kind kind = Kind::Other;
    View<C> name;  // the section's or the key's
    View<C> value; // the key's
};

template <class C> Parsed<C> parse(View<C> line) {
    const View<C> t = trimmed(line);
    if (!t.empty() && t.front() == C('[')) {
        const std::size_t close = t.find(C(']'));
        // A header cut short could have meant any section, so it matches none; the keys under it
        // are kept but never read or changed.
        if (close == View<C>::npos)
            return {Kind::BrokenSection, {}, {}};
        return {Kind::Section, trimmed(t.substr(1, close - 1)), {}};
    }
    if (!t.empty() && (t.front() == C(';') || t.front() == C('#')))
        return {};
    const std::size_t eq = line.find(C('='));
    if (eq == View<C>::npos)
        return {};
    // A NUL is an ordinary character: the value runs to the line end, NULs and all.
    return {Kind::Key, trimmed(line.substr(0, eq)), trimmed(line.substr(eq + 1))};
}

template <class C> struct Found {
    bool section = false;
    Line lastFilled; // the section's last line that is not blank; its header at least
    std::optional<Line> keyLine;
    View<C> keyAsWritten;
    View<C> value;
};

template <class C> Found<C> find(View<C> text, View<C> section, View<C> key) {
    Found<C> found;
    bool inside = false;
    for (std::size_t pos = contentStart(text); pos < text.size();) {
        const Line line = lineAt(text, pos);
        pos = line.next;
        const View<C> lineText = text.substr(line.begin, line.end - line.begin);
        const Parsed<C> parsed = parse(lineText);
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
        if (!trimmed(lineText).empty())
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

template <class C> Text<C> withValueIn(View<C> text, View<C> section, View<C> key, View<C> value) {
    const Found<C> found = find(text, section, key);
    const Text<C> lineEnd = lineEndOf(text);
    Text<C> out;
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    const auto keyLine = [&](View<C> spelling) {
        out.append(spelling).append(1, C('=')).append(value);
    };
    if (found.keyLine) {
        // The key keeps the file's own spelling and its line end, so only the value and the
        // spacing change.
        out.append(text.substr(0, found.keyLine->begin));
        keyLine(found.keyAsWritten);
        out.append(text.substr(found.keyLine->end));
    } else if (found.section) {
        // After the section's last filled line, so blank lines before the next section stay.
        const Line& last = found.lastFilled;
        out.append(text.substr(0, last.next));
        if (last.next == last.end)
            out.append(lineEnd); // the file's last line had no line end
        keyLine(key);
        out.append(lineEnd);
        out.append(text.substr(last.next));
    } else {
        out.append(text);
        if (text.size() > contentStart(text) && !isLineEnd(text.back()))
            out.append(lineEnd);
        out.append(1, C('[')).append(section).append(1, C(']')).append(lineEnd);
        keyLine(key);
        out.append(lineEnd);
    }
    return out;
}

View<char> bytes(QByteArrayView text) {
    return {text.data(), std::size_t(text.size())};
}

// --- Texts in 16- or 32-bit characters ---------------------------------------------------------

// What a Windows editor writes when saving "as Unicode", and its relatives: the mark at the
// start says that the rest of the text is in characters of that width and byte order.
struct WideEncoding {
    QByteArrayView mark;
    int unitBytes;
    bool bigEndian;
};
// UTF-32 LE's mark starts with UTF-16 LE's: it is looked for first.
constexpr WideEncoding kWideEncodings[] = {
    {QByteArrayView("\xFF\xFE\0\0", 4), 4, false}, // UTF-32 LE
    {QByteArrayView("\0\0\xFE\xFF", 4), 4, true},  // UTF-32 BE
    {QByteArrayView("\xFF\xFE", 2), 2, false},     // UTF-16 LE
    {QByteArrayView("\xFE\xFF", 2), 2, true},      // UTF-16 BE
};

const WideEncoding* wideEncodingOf(QByteArrayView text) {
    for (const WideEncoding& encoding : kWideEncodings)
        if (text.startsWith(encoding.mark))
            return &encoding;
    return nullptr;
}

// The units after the mark; last bytes too few for a unit are no unit and left out.
template <class C> Text<C> unitsOf(QByteArrayView text, const WideEncoding& encoding) {
    const int width = encoding.unitBytes;
    Text<C> units;
    units.reserve(std::size_t(text.size() / width));
    for (qsizetype i = encoding.mark.size(); i + width <= text.size(); i += width) {
        char32_t unit = 0;
        for (int b = 0; b < width; ++b) {
            const int shift = 8 * (encoding.bigEndian ? width - 1 - b : b);
            unit |= char32_t(quint8(text[i + b])) << shift;
        }
        units.push_back(C(unit));
    }
    return units;
}

template <class C> QByteArray bytesOf(View<C> units, const WideEncoding& encoding) {
    const int width = encoding.unitBytes;
    QByteArray bytes = encoding.mark.toByteArray();
    bytes.reserve(bytes.size() + qsizetype(units.size()) * width + width);
    for (const C unit : units)
        for (int b = 0; b < width; ++b) {
            const int shift = 8 * (encoding.bigEndian ? width - 1 - b : b);
            bytes.append(char((char32_t(unit) >> shift) & 0xFF));
        }
    return bytes;
}

template <class C> Text<C> unitsFromUtf8(QByteArrayView utf8) {
    const QString s = QString::fromUtf8(utf8);
    if constexpr (sizeof(C) == 2) {
        return {reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size())};
    } else {
        const QList<uint> ucs4 = s.toUcs4();
        return Text<C>(ucs4.begin(), ucs4.end());
    }
}

template <class C> QByteArray utf8Of(View<C> units) {
    if constexpr (sizeof(C) == 2)
        return QString(reinterpret_cast<const QChar*>(units.data()), qsizetype(units.size()))
            .toUtf8();
    else
        return QString::fromUcs4(units.data(), qsizetype(units.size())).toUtf8();
}

template <class C>
std::optional<QByteArray> wideValue(QByteArrayView text, const WideEncoding& encoding,
                                    QByteArrayView section, QByteArrayView key) {
    const Text<C> units = unitsOf<C>(text, encoding);
    const Text<C> s = unitsFromUtf8<C>(section), k = unitsFromUtf8<C>(key);
    const Found<C> found = find<C>(units, s, k);
    if (!found.keyLine)
        return std::nullopt;
    return utf8Of(unquoted(found.value));
}

// Written back in the text's own encoding, with its mark; last bytes too few for a unit stay
// last.
template <class C>
QByteArray wideWithValue(QByteArrayView text, const WideEncoding& encoding, QByteArrayView section,
                         QByteArrayView key, QByteArrayView value) {
    const Text<C> units = unitsOf<C>(text, encoding);
    const Text<C> out = withValueIn<C>(units, unitsFromUtf8<C>(section), unitsFromUtf8<C>(key),
                                       unitsFromUtf8<C>(value));
    const qsizetype rest = (text.size() - encoding.mark.size()) % encoding.unitBytes;
    return bytesOf<C>(out, encoding) + text.last(rest).toByteArray();
}

} // namespace

std::optional<QByteArray> value(QByteArrayView text, QByteArrayView section, QByteArrayView key) {
    if (const WideEncoding* wide = wideEncodingOf(text))
        return wide->unitBytes == 2 ? wideValue<char16_t>(text, *wide, section, key)
                                    : wideValue<char32_t>(text, *wide, section, key);
    const Found<char> found = find(bytes(text), bytes(section), bytes(key));
    if (!found.keyLine)
        return std::nullopt;
    const View<char> v = unquoted(found.value);
    return QByteArray(v.data(), qsizetype(v.size()));
}

QByteArray withValue(QByteArrayView text, QByteArrayView section, QByteArrayView key,
                     QByteArrayView value) {
    if (const WideEncoding* wide = wideEncodingOf(text))
        return wide->unitBytes == 2 ? wideWithValue<char16_t>(text, *wide, section, key, value)
                                    : wideWithValue<char32_t>(text, *wide, section, key, value);
    const Text<char> out = withValueIn(bytes(text), bytes(section), bytes(key), bytes(value));
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace IniText
