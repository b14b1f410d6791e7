// The gerapon.ini line editor: setting the placement in any text changes that one line only (or
// adds it, with its section where missing), reads back as set, and setting it again changes
// nothing. The first bytes of the input make the value, the rest is the file.
#include "placement/IniText.h"

#include <QByteArray>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& text) {
    std::fprintf(stderr, "%s\n%s\n", what, text.toHex(' ').constData());
    std::abort();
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

    // Outside the part that differs, both are the same bytes; inside it the old text holds no
    // line end (one line changed, or none when one was added) and the new at most the line ends
    // of an added section header, key line and a last line's missing end.
    qsizetype prefix = 0;
    while (prefix < text.size() && prefix < out.size() && text[prefix] == out[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < text.size() - prefix && suffix < out.size() - prefix &&
           text[text.size() - 1 - suffix] == out[out.size() - 1 - suffix])
        ++suffix;
    const QByteArray before = text.mid(prefix, text.size() - prefix - suffix);
    const QByteArray after = out.mid(prefix, out.size() - prefix - suffix);
    if (before.count('\n') > 0 || after.count('\n') > 3)
        fail("bytes changed beyond the placement's line", out);
    return 0;
}
