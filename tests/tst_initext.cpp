// The INI line editor: one value read or set in a player's gerapon.ini, every other byte kept.
#include "placement/IniText.h"

#include <QTest>
#include <cstdint>
#include <random>
#include <utility>

namespace {

// Bytes of a literal, NULs included.
template <std::size_t N> QByteArray b(const char (&s)[N]) {
    return QByteArray(s, N - 1);
}

// Deterministic noise: every byte value, or only the bytes INI lines are made of.
QByteArray noise(std::uint32_t seed, qsizetype size, QByteArrayView alphabet = {}) {
    std::mt19937 gen(seed);
    QByteArray out(size, Qt::Uninitialized);
    for (char& c : out)
        c = alphabet.isEmpty() ? char(gen() & 0xFF) : alphabet[qsizetype(gen() % alphabet.size())];
    return out;
}

// What was read, shown so that a failed comparison says it: "missing" or "= value".
QByteArray shown(const std::optional<QByteArray>& value) {
    return value ? "= " + *value : QByteArray("missing");
}

// No letters of "Bounds", so the noise can hold neither the section nor the key.
const QByteArray iniBytes = b("[]=;# \t\r\n\0xyzXYZ\xEF\xBB\xBF");

} // namespace

class IniTextTest : public QObject {
    Q_OBJECT

private slots:
    void value_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QByteArray>("value");
        const QByteArray s = "Bounds", k = "Form1.Bounds";
        auto row = [&](const char* name, const QByteArray& text, bool found,
                       const QByteArray& value = {}) {
            QTest::newRow(name) << text << s << k << found << value;
        };
        row("LF", b("[Bounds]\nForm1.Bounds=0,-1,-1\n"), true, "0,-1,-1");
        row("CR LF", b("[Bounds]\r\nForm1.Bounds=0,-1,-1\r\n[Next]\r\n"), true, "0,-1,-1");
        row("no final line end", b("[Bounds]\r\nForm1.Bounds=0,-1,-1"), true, "0,-1,-1");
        row("byte-order mark", b("\xEF\xBB\xBF[Bounds]\nForm1.Bounds=1\n"), true, "1");
        row("byte-order mark past the start", b("\n\xEF\xBB\xBF[Bounds]\nForm1.Bounds=1\n"), false);
        row("duplicate sections: the first counts", b("[Bounds]\nA=1\n[Bounds]\nForm1.Bounds=2\n"),
            false);
        row("duplicate sections, both with the key",
            b("[Bounds]\nForm1.Bounds=1\n[bounds]\nForm1.Bounds=2\n"), true, "1");
        row("duplicate keys", b("[Bounds]\nForm1.Bounds=1\nForm1.Bounds=2\n"), true, "1");
        row("line without =", b("[Bounds]\nForm1.Bounds\nForm1.Bounds=3\n"), true, "3");
        row("comments", b("[Bounds]\n;Form1.Bounds=1\n  # Form1.Bounds=2\nForm1.Bounds=3 ;x\n"),
            true, "3 ;x");
        row("other sections", b("[Sound]\nForm1.Bounds=1\n[Bounds]\nForm1.Bounds=2\n[Next]\n"),
            true, "2");
        row("key before any section", b("Form1.Bounds=1\n[Bounds]\n"), false);
        row("key in another case", b("[bOUNDS]\nFORM1.bounds=4\n"), true, "4");
        row("spaces and tabs", b(" [ Bounds ]\t; here\n  Form1.Bounds \t=\t 5 , 6 \t\n"), true,
            "5 , 6");
        row("empty value", b("[Bounds]\nForm1.Bounds=\n"), true, "");
        row("empty file", b(""), false);
        row("without the section", b("[Sound]\nVolume=3\n"), false);
        row("without the key", b("[Bounds]\nOther.Bounds=1\n"), false);
        row("NUL in a value", b("[Bounds]\nForm1.Bounds=1\0,2\0\nX=3\n"), true, b("1\0,2\0"));
        row("NUL in a key", b("[Bounds]\nForm1\0.Bounds=1\n"), false);
        row("header without ] matches no section", b("[Bounds\nForm1.Bounds=1\n"), false);
        row("header without ] ends the section", b("[Bounds]\n[Other\nForm1.Bounds=1\n"), false);
        row("header without ] after the key", b("[Bounds]\nForm1.Bounds=1\n[Other\n"), true, "1");
        row("lone CR is no line end", b("[Bounds]\rForm1.Bounds=1\n"), false);
        row("lone CR in a value", b("[Bounds]\nForm1.Bounds=1\r2\r\n"), true, b("1\r2"));

        // Names compare ASCII case only: UTF-8 bytes of other letters must be the same.
        QTest::newRow("Japanese section")
            << b("[位置]\nForm1.Bounds=7\n") << QByteArray("位置") << k << true << b("7");
        QTest::newRow("no case folding beyond ASCII")
            << b("[\xC3\xA9]\nForm1.Bounds=7\n") << b("\xC3\x89") << k << false << QByteArray();
    }
    void value() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(bool, found);
        QFETCH(QByteArray, value);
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
        auto row = [&](const char* name, const QByteArray& text, const QByteArray& expected,
                       const QByteArray& value = "new") {
            QTest::newRow(name) << text << s << k << value << expected;
        };

        row("empty file", b(""), b("[Bounds]\nForm1.Bounds=0,-1,-1,-1,-1,1,2,3,4\n"),
            "0,-1,-1,-1,-1,1,2,3,4");
        row("LF, key replaced", b("[Bounds]\nForm1.Bounds=old\n"),
            b("[Bounds]\nForm1.Bounds=new\n"));
        row("CR LF, key replaced", b("[Bounds]\r\nForm1.Bounds=old\r\n[Next]\r\n"),
            b("[Bounds]\r\nForm1.Bounds=new\r\n[Next]\r\n"));
        row("CR LF, key added", b("[Bounds]\r\nA=1\r\n\r\n[Next]\r\n"),
            b("[Bounds]\r\nA=1\r\nForm1.Bounds=new\r\n\r\n[Next]\r\n"));
        row("CR LF, section added", b("[Sound]\r\nVolume=3\r\n"),
            b("[Sound]\r\nVolume=3\r\n[Bounds]\r\nForm1.Bounds=new\r\n"));
        row("first line end LF, then CR LF", b("[Sound]\nVolume=3\r\n"),
            b("[Sound]\nVolume=3\r\n[Bounds]\nForm1.Bounds=new\n"));
        row("first line end CR LF, then LF", b("[Sound]\r\nVolume=3\n"),
            b("[Sound]\r\nVolume=3\n[Bounds]\r\nForm1.Bounds=new\r\n"));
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
        row("duplicate sections", b("[Bounds]\nA=1\n\n[Bounds]\nForm1.Bounds=old\n"),
            b("[Bounds]\nA=1\nForm1.Bounds=new\n\n[Bounds]\nForm1.Bounds=old\n"));
        row("duplicate keys", b("[Bounds]\nForm1.Bounds=1\nform1.bounds=2\n"),
            b("[Bounds]\nForm1.Bounds=new\nform1.bounds=2\n"));
        row("lines without =", b("[Bounds]\nnoise\nForm1.Bounds=old\nmore noise"),
            b("[Bounds]\nnoise\nForm1.Bounds=new\nmore noise"));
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
        row("key = value", b("[Bounds]\nA = 1\n\t Form1.Bounds \t= old \t\nB\t=\t2\n"),
            b("[Bounds]\nA = 1\nForm1.Bounds=new\nB\t=\t2\n"));
        row("without the section", b("[Sound]\nVolume=3\n"),
            b("[Sound]\nVolume=3\n[Bounds]\nForm1.Bounds=new\n"));
        row("without the key, blank lines before the next section",
            b("[Bounds]\nA=1\n\n \t\n[Next]\nB=2\n"),
            b("[Bounds]\nA=1\nForm1.Bounds=new\n\n \t\n[Next]\nB=2\n"));
        row("without the key, blank lines at the end", b("[Bounds]\n\n  "),
            b("[Bounds]\nForm1.Bounds=new\n\n  "));
        row("key before any section", b("Form1.Bounds=top\n[Bounds]\n"),
            b("Form1.Bounds=top\n[Bounds]\nForm1.Bounds=new\n"));
        row("NUL bytes elsewhere", b("\0[Bounds]\0\n[Bounds]\nX=\0\0\nForm1.Bounds=o\0ld\n\0"),
            b("\0[Bounds]\0\n[Bounds]\nX=\0\0\nForm1.Bounds=new\n\0"));
        row("NUL in the new value", b("[Bounds]\nForm1.Bounds=old\nB=2\n"),
            b("[Bounds]\nForm1.Bounds=1\0,2\0\nB=2\n"), b("1\0,2\0"));
        row("empty value", b("[Bounds]\nForm1.Bounds=old\n"), b("[Bounds]\nForm1.Bounds=\n"), "");
        row("header without ] is no section", b("[Bounds\nForm1.Bounds=old\n"),
            b("[Bounds\nForm1.Bounds=old\n[Bounds]\nForm1.Bounds=new\n"));
        row("header without ] ends the section", b("[Bounds]\nA=1\n[Other\nForm1.Bounds=old\n"),
            b("[Bounds]\nA=1\nForm1.Bounds=new\n[Other\nForm1.Bounds=old\n"));
        row("lone CR is no line end", b("[Sound]\rVolume=3\n"),
            b("[Sound]\rVolume=3\n[Bounds]\nForm1.Bounds=new\n"));
        row("file ending in a lone CR", b("[Bounds]\nA=1\r"),
            b("[Bounds]\nA=1\r\nForm1.Bounds=new\n"));
        QTest::newRow("Japanese section") << b("[音]\r\n") << QByteArray("位置") << k << b("1")
                                          << b("[音]\r\n[位置]\r\nForm1.Bounds=1\r\n");

        // 4 KB of noise around the lines that matter; only those may change.
        const QByteArray anyBytes = noise(20240601, 4096);
        const QByteArray iniLike = noise(7, 4096, iniBytes);
        QVERIFY(!anyBytes.toLower().contains("bounds"));
        for (const auto& [name, random] :
             {std::pair{"any bytes", anyBytes}, std::pair{"INI bytes", iniLike}}) {
            for (const QByteArray& eol : {QByteArray("\n"), QByteArray("\r\n")}) {
                const QByteArray first = "; noise" + eol;
                const QByteArray tag = QByteArray(name) + (eol == "\n" ? ", LF" : ", CR LF");
                const QByteArray before = first + random.first(2000);
                const QByteArray after = random.sliced(2000);
                QTest::newRow((tag + ", section added").constData())
                    << first + random << s << k << b("new")
                    << first + random + (random.endsWith('\n') ? QByteArray() : eol) + "[Bounds]" +
                           eol + "Form1.Bounds=new" + eol;
                QTest::newRow((tag + ", key replaced").constData())
                    << before + "\n[Bounds]" + eol + "Form1.Bounds= old " + eol + after << s << k
                    << b("new") << before + "\n[Bounds]" + eol + "Form1.Bounds=new" + eol + after;
                QTest::newRow((tag + ", key added").constData())
                    << before + "\n[Bounds]" + eol + "A=1" + eol + eol + "[Next]" + eol + after << s
                    << k << b("new")
                    << before + "\n[Bounds]" + eol + "A=1" + eol + "Form1.Bounds=new" + eol + eol +
                           "[Next]" + eol + after;
            }
        }
    }
    void withValue() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        const QByteArray written = IniText::withValue(text, section, key, value);
        QCOMPARE(written, expected);
        QCOMPARE(shown(IniText::value(written, section, key)), shown(value));
        // Setting the value it already has changes nothing.
        QCOMPARE(IniText::withValue(written, section, key, value), written);
    }

    void valuesElsewhereStay_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("LF") << b("[Sound]\nVolume=3\n[Bounds]\nForm1.Bounds=1\nA.Bounds=2\n");
        QTest::newRow("CR LF, no key") << b("[Bounds]\r\nA.Bounds=2\r\n\r\n[Sound]\r\nVolume=3");
        QTest::newRow("no section") << b("\xEF\xBB\xBF[Sound]\nVolume=3");
    }
    void valuesElsewhereStay() {
        QFETCH(QByteArray, text);
        const QByteArray written = IniText::withValue(text, "Bounds", "Form1.Bounds", "9");
        for (const auto& [section, key] :
             {std::pair{"Sound", "Volume"}, std::pair{"Bounds", "A.Bounds"},
              std::pair{"Bounds", "B.Bounds"}, std::pair{"Other", "Form1.Bounds"}})
            QCOMPARE(shown(IniText::value(written, section, key)),
                     shown(IniText::value(text, section, key)));
    }
};

QTEST_APPLESS_MAIN(IniTextTest)
#include "tst_initext.moc"
