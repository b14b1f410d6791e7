// The gerapon.ini line editor: setting the placement in any text changes that one line only (or
// adds it, with its section where missing), reads back as set, and setting it again changes
// nothing. The first bytes of the input make the value, the rest is the file.
#include "placement/IniText.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& text) {
    std::fprintf(stderr, "%s\n%s\n", what, text.toHex(' ').constData());
    std::abort();
}

// The text's characters: its bytes, or after the mark of UTF-16 or UTF-32 (either byte order)
// its units of that width and, each apart, the last bytes too few for one.
std::vector<char32_t> charactersOf(const QByteArray& text) {
    struct Wide {
        QByteArray mark;
        int width;
        bool bigEndian;
    };
    const Wide encodings[] = {{QByteArray("\xFF\xFE\0\0", 4), 4, false},
                              {QByteArray("\0\0\xFE\xFF", 4), 4, true},
                              {QByteArray("\xFF\xFE"), 2, false},
                              {QByteArray("\xFE\xFF"), 2, true}};
    std::vector<char32_t> out;
    for (const Wide& wide : encodings) {
        if (!text.startsWith(wide.mark))
            continue;
        qsizetype i = wide.mark.size();
        for (; i + wide.width <= text.size(); i += wide.width) {
            char32_t unit = 0;
            for (int b = 0; b < wide.width; ++b)
                unit |= char32_t(quint8(text[i + b]))
                        << (8 * (wide.bigEndian ? wide.width - 1 - b : b));
            out.push_back(unit);
        }
        for (; i < text.size(); ++i)
            out.push_back(0x1000000 | quint8(text[i]));
        return out;
    }
    for (const char c : text)
        out.push_back(char32_t(quint8(c)));
    return out;
}

std::size_t lineEnds(const std::vector<char32_t>& text, std::size_t from, std::size_t to) {
    return std::size_t(std::count_if(text.begin() + std::ptrdiff_t(from),
                                     text.begin() + std::ptrdiff_t(to),
                                     [](char32_t c) { return c == U'\r' || c == U'\n'; }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // A value as the game writes them: digits, minus signs and commas, never empty.
    const qsizetype valueLength = input.isEmpty() ? 1 : 1 + quint8(input[0]) % 40;
    QByteArray value;
    for (qsizetype i = 1; i <= valueLength; ++i)
        value += "0123456789-,"[i < input.size() ? quint8(input[i]) % 12 : 0];
    const QByteArray text = input.mid(valueLength + 1);

    const QByteArray out = IniText::withValue(text, "Bounds", "Form1.Bounds", value);
    if (IniText::value(out, "Bounds", "Form1.Bounds") != value)
        fail("the value does not read back", out);
    if (IniText::withValue(out, "Bounds", "Form1.Bounds", value) != out)
        fail("setting the same value again changed the file", out);

    // Outside the part that differs, both are the same characters (bytes, or the units of a
    // UTF-16 or UTF-32 text); inside it the old text holds no line end (one line changed, or none
    // when one was added) and the new at most the line ends of an added section header, key line
    // and a last line's missing end, each CR LF at most.
    const std::vector<char32_t> old = charactersOf(text), now = charactersOf(out);
    std::size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() && old[prefix] == now[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && suffix < now.size() - prefix &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    if (lineEnds(old, prefix, old.size() - suffix) > 0 ||
        lineEnds(now, prefix, now.size() - suffix) > 6)
        fail("characters changed beyond the placement's line", out);
    return 0;
}
