// The INI line editor: one value read or set in a player's gerapon.ini, every other byte kept.
#include "placement/IniText.h"

#include <QStringEncoder>
#include <QTest>
#include <cstdint>
#include <random>
#include <utility>

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N> QByteArray b(const char (&s)[N]) {
    // The size is passed explicitly because a QByteArray built from a bare char pointer would stop
    // at the first NUL. N - 1 drops only the terminator the compiler adds, so b("1\0,2\0") holds
    // five bytes.
    return QByteArray(s, N - 1);
}

// A text as an editor saves it "as Unicode": the UTF-16 LE mark, then two bytes a character.
template <std::size_t N> QByteArray utf16(const char16_t (&s)[N], bool mark = true) {
    // Pass mark = false for a piece that goes into the middle of a file, where a second mark would
    // be one more character of the text.
    QByteArray out = mark ? QByteArray("\xFF\xFE") : QByteArray();
    // The bound i + 1 < N leaves out the literal's terminating zero. Code units are split low byte
    // first with no conversion, so lone surrogates go through as they are: U+0A0D becomes the
    // bytes 0D 0A.
    for (std::size_t i = 0; i + 1 < N; ++i)
        out.append(char(s[i] & 0xFF)).append(char(s[i] >> 8));
    return out;
}

// A text saved with its mark in another of the encodings Windows editors offer, as Qt writes it.
QByteArray saved(const QString& text, QStringConverter::Encoding encoding) {
    // WriteBom makes the encoder put the mark before the first character; without the flag the
    // text would come out unmarked.
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// The names become row names in both data functions. The UTF-32 LE mark, FF FE 00 00, begins with
// the whole UTF-16 LE mark, so these rows also fail if the shorter mark is taken first.
const std::pair<const char*, QStringConverter::Encoding> otherWideEncodings[] = {
    {"UTF-16 BE", QStringConverter::Utf16BE},
    {"UTF-32 LE", QStringConverter::Utf32LE},
    {"UTF-32 BE", QStringConverter::Utf32BE},
};

// Deterministic noise: every byte value, or only the bytes INI lines are made of.
QByteArray noise(std::uint32_t seed, qsizetype size, QByteArrayView alphabet = {}) {
    // The standard fixes the sequence of mt19937, so a seed gives the same bytes on every
    // platform. The bytes are taken from it directly because the results of the standard
    // distributions may differ between libraries.
    std::mt19937 gen(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = alphabet.isEmpty() ? char(gen() & 0xFF) : alphabet[qsizetype(gen() % alphabet.size())];
    return out;
}

// What was read, shown so that a failed comparison says it: "missing" or "= value".
QByteArray shown(const std::optional<QByteArray>& value) {
    // The prefix keeps an empty value, shown as "= ", apart from a key that was not found, and a
    // value that reads "missing" apart from both.
    return value ? "= " + *value : QByteArray("missing");
}

// No letters of "Bounds", so the noise can hold neither the section nor the key.
const QByteArray iniBytes = b("[]=;# \t\r\n\0xyzXYZ\xEF\xBB\xBF");

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first to
// fill its table. The test then runs once per row, so a renamed test must take its _data function
// along. utf16NoiseStays has no table and runs once.
class IniTextTest : public QObject {
    Q_OBJECT

private slots:
    // The column names and types here must match the QFETCH lines in value(), which look them up
    // by name at run time.
    void value_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("value");
        const QByteArray s = "Bounds", k = "Form1.Bounds";
        // Rows that search for another section call newRow themselves. The value of a row with
        // found = false is left empty, as value() does not look at it.
        auto row = [&](const char* name, const QByteArray& text, bool found,
                       const QByteArray& value = {}) {
            QTest::newRow(name) << text << s << k << found << value;
        };
        row("LF", b("[Bounds]\nForm1.Bounds=0,-1,-1\n"), true, "0,-1,-1");
        row("CR LF", b("[Bounds]\r\nForm1.Bounds=0,-1,-1\r\n[Next]\r\n"), true, "0,-1,-1");
        row("no final line end", b("[Bounds]\r\nForm1.Bounds=0,-1,-1"), true, "0,-1,-1");
        row("byte-order mark", b("\xEF\xBB\xBF[Bounds]\nForm1.Bounds=1\n"), true, "1");
        // The mark is skipped at the very start of the file and nowhere else. Here its three bytes
        // belong to the second line, which then does not begin with [ and is no header.
        row("byte-order mark past the start", b("\n\xEF\xBB\xBF[Bounds]\nForm1.Bounds=1\n"), false);
        // The search does not go on to a later section of the same name, even when the first one
        // lacks the key. withValue() must choose the same section, or a written value could not be
        // read back.
        row("duplicate sections: the first counts", b("[Bounds]\nA=1\n[Bounds]\nForm1.Bounds=2\n"),
            false);
        row("duplicate sections, both with the key",
            b("[Bounds]\nForm1.Bounds=1\n[bounds]\nForm1.Bounds=2\n"), true, "1");
        row("duplicate keys", b("[Bounds]\nForm1.Bounds=1\nForm1.Bounds=2\n"), true, "1");
        row("line without =", b("[Bounds]\nForm1.Bounds\nForm1.Bounds=3\n"), true, "3");
        // A ; or # makes a comment only as the first character of a line after blanks. Further on
        // it is part of the value, so "3 ;x" comes back whole.
        row("comments", b("[Bounds]\n;Form1.Bounds=1\n  # Form1.Bounds=2\nForm1.Bounds=3 ;x\n"),
            true, "3 ;x");
        row("other sections", b("[Sound]\nForm1.Bounds=1\n[Bounds]\nForm1.Bounds=2\n[Next]\n"),
            true, "2");
        row("key before any section", b("Form1.Bounds=1\n[Bounds]\n"), false);
        row("key in another case", b("[bOUNDS]\nFORM1.bounds=4\n"), true, "4");
        // Blanks are dropped around the section name, the key and the value, and text after the ]
        // is ignored. Blanks within the value stay, as in "5 , 6".
        row("spaces and tabs", b(" [ Bounds ]\t; here\n  Form1.Bounds \t=\t 5 , 6 \t\n"), true,
            "5 , 6");
        row("empty value", b("[Bounds]\nForm1.Bounds=\n"), true, "");
        row("empty file", b(""), false);
        row("without the section", b("[Sound]\nVolume=3\n"), false);
        row("without the key", b("[Bounds]\nOther.Bounds=1\n"), false);
        // The expected value goes through b() as well, since a plain literal would be cut at its
        // first NUL and compare as "1".
        row("NUL in a value", b("[Bounds]\nForm1.Bounds=1\0,2\0\nX=3\n"), true, b("1\0,2\0"));
        row("NUL in a key", b("[Bounds]\nForm1\0.Bounds=1\n"), false);
        row("header without ] matches no section", b("[Bounds\nForm1.Bounds=1\n"), false);
        // A line that starts with [ closes the section before it even without its ], so the key
        // below it belongs to no section that can be found.
        row("header without ] ends the section", b("[Bounds]\n[Other\nForm1.Bounds=1\n"), false);
        row("header without ] after the key", b("[Bounds]\nForm1.Bounds=1\n[Other\n"), true, "1");
        row("lone CR ends a line", b("[Bounds]\rForm1.Bounds=1\n"), true, "1");
        // The 2 after the CR is a line of its own, without =, and is ignored.
        row("lone CR ends the value", b("[Bounds]\nForm1.Bounds=1\r2\r\n"), true, "1");
        row("CR only", b("[Sound]\rForm1.Bounds=s\r[Bounds]\rA=1\rForm1.Bounds=0,-1,-1\r[Next]\r"),
            true, "0,-1,-1");
        // The first CR ends the line and the CR LF after it ends an empty one, so no CR is left at
        // the end of the value.
        row("CR CR LF is an empty line between", b("[Bounds]\r\r\nForm1.Bounds=2\r\r\n"), true,
            "2");
        row("LF CR is two line ends", b("[Bounds]\n\rForm1.Bounds=2\n\r"), true, "2");

        // One pair of matching quotes around the value is not part of it.
        row("double quotes", b("[Bounds]\nForm1.Bounds=\"0,-1,-1,-1,-1,0,0,700,575\"\n"), true,
            "0,-1,-1,-1,-1,0,0,700,575");
        row("single quotes", b("[Bounds]\r\nForm1.Bounds='0,-1,-1,-1,-1,0,0,700,575'\r\n"), true,
            "0,-1,-1,-1,-1,0,0,700,575");
        // Blanks go first and the quotes after them; in the other order the quotes here would not
        // be the outermost characters. What stood inside the quotes is not trimmed again, as the
        // next row shows.
        row("quotes inside spaces", b("[Bounds]\nForm1.Bounds = \t\"1,2\" \n"), true, "1,2");
        row("spaces inside quotes stay", b("[Bounds]\nForm1.Bounds=\" 1,2 \"\n"), true, " 1,2 ");
        row("only one pair", b("[Bounds]\nForm1.Bounds=\"\"1\"\"\n"), true, "\"1\"");
        row("empty quotes", b("[Bounds]\nForm1.Bounds=''\n"), true, "");
        row("quotes that differ stay", b("[Bounds]\nForm1.Bounds=\"1,2'\n"), true, "\"1,2'");
        // The single character is both first and last and so matches itself. A pair needs at least
        // two characters, or the removal would take more than there is.
        row("a lone quote stays", b("[Bounds]\nForm1.Bounds=\"\n"), true, "\"");
        // The first character is a quote but the last is ;, so there is no pair around the whole
        // value.
        row("quotes not around the value stay", b("[Bounds]\nForm1.Bounds=\"1\",\"2\" ;\n"), true,
            "\"1\",\"2\" ;");

        // UTF-16 LE files are read in their own characters.
        row("UTF-16 LE", utf16(u"[Bounds]\r\nForm1.Bounds=0,-1,-1\r\n"), true, "0,-1,-1");
        row("UTF-16 LE, CR only and quoted", utf16(u"[Bounds]\rForm1.Bounds='1,2'\r"), true, "1,2");
        row("UTF-16 LE, Japanese around",
            utf16(u"; 位置\r\n[位置]\r\nForm1.Bounds=9\r\n[Bounds]\r\nForm1.Bounds=3"), true, "3");
        // U+0A0A and U+0D0D hold line-end bytes but are no line ends.
        row("UTF-16 LE, characters with line-end bytes",
            utf16(u"[Bounds]\n\u0A0D\u0D0AForm1.Bounds=1\u0A0A2\n"), false);
        // Values of wide files come back as UTF-8, where U+0A0A is E0 A8 8A. The expected literal
        // is split because \x takes every hex digit that follows and would swallow the 2.
        row("UTF-16 LE, a value with line-end bytes", utf16(u"[Bounds]\nForm1.Bounds=1\u0A0A2\n"),
            true,
            "1\xE0\xA8\x8A"
            "2");
        // So are UTF-16 BE and UTF-32 files with their marks.
        for (const auto& [name, encoding] : otherWideEncodings)
            row(name, saved(u"; 位置 𝄞\r\n[Bounds]\r\nForm1.Bounds=\"0,-1\"\r\n"_qs, encoding),
                true, "0,-1");
        // Without a mark the bytes are read as 8-bit text, in which a NUL follows each letter, so
        // neither name matches.
        row("UTF-16 without its mark", utf16(u"[Bounds]\nForm1.Bounds=1\n", false), false);
        // The mark decides, not the look of the text: the bytes of "[B" are read as the one
        // character U+425B, and no header is found.
        row("the mark before 8-bit text", b("\xFF\xFE[Bounds]\nForm1.Bounds=1\n"), false);

        // Names compare ASCII case only: UTF-8 bytes of other letters must be the same.
        QTest::newRow("Japanese section")
            << b("[位置]\nForm1.Bounds=7\n") << QByteArray("位置") << k << true << b("7");
        // The two names are é and É in UTF-8, which differ in their second byte, A9 against 89.
        // Full Unicode case folding would make them equal.
        QTest::newRow("no case folding beyond ASCII")
            << b("[\xC3\xA9]\nForm1.Bounds=7\n") << b("\xC3\x89") << k << false << QByteArray();
    }
    void value() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(bool, found);
        QFETCH(QByteArray, value);
        // Both sides go through shown(), so a failure prints the bytes found, or "missing", in
        // place of a bare mismatch of optionals.
        QCOMPARE(shown(IniText::value(text, section, key)),
                 shown(found ? std::optional(value) : std::nullopt));
    }

    void withValue_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray s = "Bounds", k = "Form1.Bounds";
        // withValue() also reads the value of each row back, so it must be one that survives
        // reading. A value with blanks or a pair of quotes around it would be written but come
        // back without them.
        auto row = [&](const char* name, const QByteArray& text, const QByteArray& expected,
                       const QByteArray& value = "new") {
            QTest::newRow(name) << text << s << k << value << expected;
        };

        // A file without any line end gives nothing to copy, so the added lines end in LF.
        row("empty file", b(""), b("[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,1,2,3,4\n"),
            "0,-1,-1,-1,-1,1,2,3,4");
        row("LF, key replaced", b("[Bounds]\nForm1.Bounds=old\n"),
            b("[Bounds]\nForm1.Bounds=new\n"));
        row("CR LF, key replaced", b("[Bounds]\r\nForm1.Bounds=old\r\n[Next]\r\n"),
            b("[Bounds]\r\nForm1.Bounds=new\r\n[Next]\r\n"));
        // A new key goes after the last line of its section that is not blank, so the empty line
        // that sets off [Next] stays where it was.
        row("CR LF, key added", b("[Bounds]\r\nA=1\r\n\r\n[Next]\r\n"),
            b("[Bounds]\r\nA=1\r\nForm1.Bounds=new\r\n\r\n[Next]\r\n"));
        row("CR LF, section added", b("[Sound]\r\nVolume=3\r\n"),
            b("[Sound]\r\nVolume=3\r\n[Bounds]\r\nForm1.Bounds=new\r\n"));
        // Added lines take the first line end of the file, not the nearest or the most frequent
        // one.
        row("first line end LF, then CR LF", b("[Sound]\nVolume=3\r\n"),
            b("[Sound]\nVolume=3\r\n[Bounds]\nForm1.Bounds=new\n"));
        row("first line end CR LF, then LF", b("[Sound]\r\nVolume=3\n"),
            b("[Sound]\r\nVolume=3\n[Bounds]\r\nForm1.Bounds=new\r\n"));
        // A replaced last line stays without a line end. When lines are added instead, as in the
        // next rows, the open line is closed first and the new ones get line ends too.
        row("no final line end, key replaced", b("[Bounds]\nForm1.Bounds=old"),
            b("[Bounds]\nForm1.Bounds=new"));
        row("no final line end, key added", b("[Bounds]\r\nA=1"),
            b("[Bounds]\r\nA=1\r\nForm1.Bounds=new\r\n"));
        row("no final line end, section added", b("[Sound]\r\nVolume=3"),
            b("[Sound]\r\nVolume=3\r\n[Bounds]\r\nForm1.Bounds=new\r\n"));
        row("header alone, no line end", b("[Bounds]"), b("[Bounds]\nForm1.Bounds=new\n"));
        row("byte-order mark alone", b("\xEF\xBB\xBF"),
            b("\xEF\xBB\xBF[Bounds]\nForm1.Bounds=new\n"));
        row("byte-order mark, key replaced", b("\xEF\xBB\xBF[Bounds]\r\nForm1.Bounds=old\r\n"),
            b("\xEF\xBB\xBF[Bounds]\r\nForm1.Bounds=new\r\n"));
        row("byte-order mark, section added", b("\xEF\xBB\xBF; hand-made"),
            b("\xEF\xBB\xBF; hand-made\n[Bounds]\nForm1.Bounds=new\n"));
        // The key in the second section is left alone and a new one goes into the first, the
        // section that value() reads.
        row("duplicate sections", b("[Bounds]\nA=1\n\n[Bounds]\nForm1.Bounds=old\n"),
            b("[Bounds]\nA=1\nForm1.Bounds=new\n\n[Bounds]\nForm1.Bounds=old\n"));
        row("duplicate keys", b("[Bounds]\nForm1.Bounds=1\nform1.bounds=2\n"),
            b("[Bounds]\nForm1.Bounds=new\nform1.bounds=2\n"));
        row("lines without =", b("[Bounds]\nnoise\nForm1.Bounds=old\nmore noise"),
            b("[Bounds]\nnoise\nForm1.Bounds=new\nmore noise"));
        // Everything after the = is replaced, the " ;x" included, since it counts as part of the
        // old value.
        row("comments",
            b("; top\n[Bounds]\n; Form1.Bounds=c\n# Form1.Bounds=h\nForm1.Bounds=o ;x\n"),
            b("; top\n[Bounds]\n; Form1.Bounds=c\n# Form1.Bounds=h\nForm1.Bounds=new\n"));
        row("comment last in the section", b("[Bounds]\nA=1\n; note\n\n[Next]\n"),
            b("[Bounds]\nA=1\n; note\nForm1.Bounds=new\n\n[Next]\n"));
        row("other sections",
            b("[Sound]\nForm1.Bounds=s\n\n[Bounds]\nForm1.Bounds=old\n\n[Next]\nForm1.Bounds=n\n"),
            b("[Sound]\nForm1.Bounds=s\n\n[Bounds]\nForm1.Bounds=new\n\n[Next]\nForm1.Bounds=n\n"));
        row("key in another case keeps the file's spelling", b("[BOUNDS]\nform1.BOUNDS=old\n"),
            b("[BOUNDS]\nform1.BOUNDS=new\n"));
        // The rewritten line loses its indentation and the blanks around =, while its neighbours
        // keep theirs.
        row("key = value", b("[Bounds]\nA = 1\n\t Form1.Bounds \t= old \t\nB\t=\t2\n"),
            b("[Bounds]\nA = 1\nForm1.Bounds=new\nB\t=\t2\n"));
        row("without the section", b("[Sound]\nVolume=3\n"),
            b("[Sound]\nVolume=3\n[Bounds]\nForm1.Bounds=new\n"));
        row("without the key, blank lines before the next section",
            b("[Bounds]\nA=1\n\n \t\n[Next]\nB=2\n"),
            b("[Bounds]\nA=1\nForm1.Bounds=new\n\n \t\n[Next]\nB=2\n"));
        // With only blank lines below it, the header is the last line that is not blank, so the
        // key goes right under it and the open line of two spaces stays last.
        row("without the key, blank lines at the end", b("[Bounds]\n\n  "),
            b("[Bounds]\nForm1.Bounds=new\n\n  "));
        row("key before any section", b("Form1.Bounds=top\n[Bounds]\n"),
            b("Form1.Bounds=top\n[Bounds]\nForm1.Bounds=new\n"));
        // The first line starts with a NUL, not [, and is no header. The old value is replaced up
        // to its line end rather than up to its NUL.
        row("NUL bytes elsewhere", b("\0[Bounds]\0\n[Bounds]\nX=\0\0\nForm1.Bounds=o\0ld\n\0"),
            b("\0[Bounds]\0\n[Bounds]\nX=\0\0\nForm1.Bounds=new\n\0"));
        row("NUL in the new value", b("[Bounds]\nForm1.Bounds=old\nB=2\n"),
            b("[Bounds]\nForm1.Bounds=1\0,2\0\nB=2\n"), b("1\0,2\0"));
        row("empty value", b("[Bounds]\nForm1.Bounds=old\n"), b("[Bounds]\nForm1.Bounds=\n"), "");
        row("header without ] is no section", b("[Bounds\nForm1.Bounds=old\n"),
            b("[Bounds\nForm1.Bounds=old\n[Bounds]\nForm1.Bounds=new\n"));
        row("header without ] ends the section", b("[Bounds]\nA=1\n[Other\nForm1.Bounds=old\n"),
            b("[Bounds]\nA=1\nForm1.Bounds=new\n[Other\nForm1.Bounds=old\n"));
        row("CR only, key replaced", b("[Bounds]\rForm1.Bounds=old\r[Next]\rB=2\r"),
            b("[Bounds]\rForm1.Bounds=new\r[Next]\rB=2\r"));
        row("CR only, key added", b("[Bounds]\rA=1\r\r[Next]\r"),
            b("[Bounds]\rA=1\rForm1.Bounds=new\r\r[Next]\r"));
        row("CR only, section added", b("[Sound]\rVolume=3\r"),
            b("[Sound]\rVolume=3\r[Bounds]\rForm1.Bounds=new\r"));
        row("CR only, no final line end", b("[Sound]\rVolume=3"),
            b("[Sound]\rVolume=3\r[Bounds]\rForm1.Bounds=new\r"));
        row("first line end CR, then LF", b("[Sound]\rVolume=3\n"),
            b("[Sound]\rVolume=3\n[Bounds]\rForm1.Bounds=new\r"));
        // The file's first line end, CR LF here, counts for added lines alone; the replaced line
        // keeps its CR.
        row("a rewritten line keeps its own line end",
            b("[Bounds]\r\nA=1\nForm1.Bounds=old\rB=2\r\n"),
            b("[Bounds]\r\nA=1\nForm1.Bounds=new\rB=2\r\n"));
        // The final CR already closes A=1, so nothing is put between. The new line ends in LF, the
        // first line end of the file.
        row("file ending in a lone CR", b("[Bounds]\nA=1\r"),
            b("[Bounds]\nA=1\rForm1.Bounds=new\n"));
        row("quoted value replaced unquoted", b("[Bounds]\r\nForm1.Bounds=\"old\"\r\n"),
            b("[Bounds]\r\nForm1.Bounds=new\r\n"));
        // UTF-16 LE files are written in UTF-16 LE, the mark and every other character kept.
        row("UTF-16 LE, quoted key replaced",
            utf16(u"[Bounds]\r\nForm1.Bounds=\"old\"\r\n[Next]\r\n"),
            utf16(u"[Bounds]\r\nForm1.Bounds=new\r\n[Next]\r\n"));
        row("UTF-16 LE, CR only, key added", utf16(u"[Bounds]\rA=1\r"),
            utf16(u"[Bounds]\rA=1\rForm1.Bounds=new\r"));
        row("UTF-16 LE, section added", utf16(u"; 位置\r\n"),
            utf16(u"; 位置\r\n[Bounds]\r\nForm1.Bounds=new\r\n"));
        row("UTF-16 LE mark alone", b("\xFF\xFE"), utf16(u"[Bounds]\nForm1.Bounds=new\n"));
        row("UTF-16 LE, every other character kept",
            utf16(u"\xD800;\U0001F600\0\u0A0D\n[Bounds]\nForm1.Bounds=\u0A0Aold\nZ=\xFEFF\xDC00"),
            utf16(u"\xD800;\U0001F600\0\u0A0D\n[Bounds]\nForm1.Bounds=new\nZ=\xFEFF\xDC00"));
        // The A is half a character. The new lines go before it, since after it each of their
        // characters would be shifted by one byte.
        row("UTF-16 LE, an odd last byte stays last", utf16(u"[Sound]\r\n") + "A",
            utf16(u"[Sound]\r\n[Bounds]\r\nForm1.Bounds=new\r\n") + "A");
        // So are UTF-16 BE and UTF-32 files, each in its own encoding: never lines of 8-bit
        // characters added to a file of wide ones.
        for (const auto& [name, encoding] : otherWideEncodings) {
            const QByteArray tag(name);
            QTest::newRow((tag + ", key replaced").constData())
                << saved(u"; 位置 𝄞\r\n[Bounds]\r\nForm1.Bounds='old'\r\n[次]\r\n"_qs, encoding)
                << s << k << b("new")
                << saved(u"; 位置 𝄞\r\n[Bounds]\r\nForm1.Bounds=new\r\n[次]\r\n"_qs, encoding);
            QTest::newRow((tag + ", section added").constData())
                << saved(u"; 位置\n"_qs, encoding) << s << k << b("new")
                << saved(u"; 位置\n[Bounds]\nForm1.Bounds=new\n"_qs, encoding);
            // These are the most bytes that still make no character: one of two in UTF-16, three
            // of four in UTF-32.
            const QByteArray few = encoding == QStringConverter::Utf16BE ? "A" : "ABC";
            QTest::newRow((tag + ", bytes too few for a character stay last").constData())
                << saved(u"[Bounds]\n"_qs, encoding) + few << s << k << b("new")
                << saved(u"[Bounds]\nForm1.Bounds=new\n"_qs, encoding) + few;
        }
        // The section name is given in UTF-8 and must be written in the file's encoding. In the
        // 8-bit file of the next row its bytes go in unchanged.
        QTest::newRow("UTF-16 LE, Japanese section")
            << utf16(u"[音]\r\n") << QByteArray("位置") << k << b("1")
            << utf16(u"[音]\r\n[位置]\r\nForm1.Bounds=1\r\n");
        QTest::newRow("Japanese section") << b("[音]\r\n") << QByteArray("位置") << k << b("1")
                                          << b("[音]\r\n[位置]\r\nForm1.Bounds=1\r\n");

        // 4 KB of noise around the lines that matter; only those may change.
        const QByteArray anyBytes = noise(20240601, 4096);
        const QByteArray iniLike = noise(7, 4096, iniBytes);
        // The expected texts hold only if the noise contains no section or key of its own. This
        // guards the seed: another one that happens to produce the word, in any case, stops here
        // instead of failing in puzzling ways later.
        QVERIFY(!anyBytes.toLower().contains("bounds"));
        for (const auto& [name, random] :
             {std::pair{"any bytes", anyBytes}, std::pair{"INI bytes", iniLike}}) {
            for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
                // The fixed first line settles the line end for added lines, whatever line ends
                // the noise holds. It also keeps the noise away from the start of the file, where
                // its bytes could pass for a mark.
                const QByteArray first = "; noise" + eol;
                const QByteArray tag = QByteArray(name) + (eol == "\n" ? ", LF" : ", CR LF");
                const QByteArray before = first + random.first(2000);
                const QByteArray after = random.sliced(2000);
                // Noise that does not end in LF leaves its last line open, so one line end is
                // expected before the new header.
                QTest::newRow((tag + ", section added").constData())
                    << first + random << s << k << b("new")
                    << first + random + (random.endsWith('\n') ? QByteArray() : eol) + "[Bounds]" +
                           eol + "Form1.Bounds=new" + eol;
                // The LF before [Bounds] closes whatever line the noise left open; without it the
                // header would not start a line.
                QTest::newRow((tag + ", key replaced").constData())
                    << before + "\n[Bounds]" + eol + "Form1.Bounds= old " + eol + after << s << k
                    << b("new") << before + "\n[Bounds]" + eol + "Form1.Bounds=new" + eol + after;
                // The empty line and [Next] close the section before the noise goes on. Otherwise
                // the noise would belong to [Bounds] and the new key would go after its last line
                // that is not blank.
                QTest::newRow((tag + ", key added").constData())
                    << before + "\n[Bounds]" + eol + "A=1" + eol + eol + "[Next]" + eol + after << s
                    << k << b("new")
                    << before + "\n[Bounds]" + eol + "A=1" + eol + "Form1.Bounds=new" + eol + eol +
                           "[Next]" + eol + after;
            }
        }
    }
    // 2000 random UTF-16 characters before and after the placement's line stay as they were.
    void utf16NoiseStays() {
        const QByteArray mark = "\xFF\xFE";
        // An even number of bytes keeps the line between the halves, and the noise after it,
        // aligned to whole characters. The noise includes arbitrary code units, so unpaired
        // surrogates can occur and must be copied as they are.
        const QByteArray before = noise(16, 4000), after = noise(17, 4000);
        const QByteArray text =
            mark + before + utf16(u"\n[Bounds]\r\nForm1.Bounds= old \r\n", false) + after;
        const QByteArray written = IniText::withValue(text, "Bounds", "Form1.Bounds", "new");
        QCOMPARE(written,
                 mark + before + utf16(u"\n[Bounds]\r\nForm1.Bounds=new\r\n", false) + after);
        // Reading back shows that the line is still found among the noise, not just that the bytes
        // are as expected.
        QCOMPARE(shown(IniText::value(written, "Bounds", "Form1.Bounds")), shown("new"));
    }

    void withValue() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        const QByteArray written = IniText::withValue(text, section, key, value);
        QCOMPARE(written, expected);
        // The reader and the writer must agree on which section and key count. A value written to
        // the wrong duplicate would show up here.
        QCOMPARE(shown(IniText::value(written, section, key)), shown(value));
        // Setting the value it already has changes nothing.
        QCOMPARE(IniText::withValue(written, section, key, value), written);
    }

    // The texts cover the three ways of writing: the key is replaced, added to its section, or
    // added together with a new section.
    void valuesElsewhereStay_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("LF") << b("[Sound]\nVolume=3\n[Bounds]\nForm1.Bounds=1\nA.Bounds=2\n");
        QTest::newRow("CR LF, no key") << b("[Bounds]\r\nA.Bounds=2\r\n\r\n[Sound]\r\nVolume=3");
        QTest::newRow("no section") << b("\xEF\xBB\xBF[Sound]\nVolume=3");
    }
    void valuesElsewhereStay() {
        QFETCH(QByteArray, text);
        const QByteArray written = IniText::withValue(text, "Bounds", "Form1.Bounds", "9");
        // The values before and after are compared with each other, so no expected column is
        // needed. B.Bounds and the section Other are in none of the texts and must still be
        // missing after the edit.
        for (const auto& [section, key] :
             {std::pair{"Sound", "Volume"}, std::pair{"Bounds", "A.Bounds"},
              std::pair{"Bounds", "B.Bounds"}, std::pair{"Other", "Form1.Bounds"}})
            QCOMPARE(shown(IniText::value(written, section, key)),
                     shown(IniText::value(text, section, key)));
    }
};

// The tests work on byte arrays alone and need no application object or event loop. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_APPLESS_MAIN(IniTextTest)
#include "tst_initext.moc"
