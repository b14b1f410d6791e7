// One value of an INI file's text, read or set without touching any other byte, so that a
// player's gerapon.ini keeps its comments, spacing, line ends and anything else it holds.
//
// Lines end at CR LF, LF or a CR alone. A UTF-8 byte-order mark at the start of the text belongs
// to no line. A text that starts with the UTF-16 LE mark FF FE is UTF-16 LE throughout (as an
// editor saves it "as Unicode"), and so for the marks of UTF-16 BE (FE FF), UTF-32 LE
// (FF FE 00 00) and UTF-32 BE (00 00 FE FF): it is read and set in characters of its own width
// and byte order, and keeps its mark, its encoding and every character outside the key's line;
// last bytes too few for a character stay last.
//
// `[name]` starts a section (spaces and tabs around the name are ignored, anything after the `]`
// too). A `[` line without its `]` ends the section above and starts one that no name matches.
// Lines starting with `;` or `#` are comments; other lines with an `=` hold a key. Keys before
// the first section belong to none. Section and key names match without regard to ASCII case;
// the first matching section counts and, within it, the first matching key. Spaces and tabs
// around the key, the `=` and the value are not part of them, nor is one pair of matching `"` or
// `'` around the value. A NUL is an ordinary character: a value runs to its line end, NULs and all.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace IniText {

// The value of `key` in `section`, in UTF-8, or none when the text lacks the section or the key.
// Names are given in UTF-8.
std::optional<QByteArray> value(QByteArrayView text, QByteArrayView section, QByteArrayView key);

// `text` with `key` in `section` set to `value` (all three in UTF-8, written in the text's own
// encoding): an existing key line becomes `key=value` in place, with the key spelt as the file
// has it and its own line end; a missing key is added to its section, a missing section is added
// at the end, with the line end of the text's first line (LF in a text that has none). `value`
// must hold no line end, no spaces or tabs at either end and no matching quotes around it, or it
// will not read back as it was written.
QByteArray withValue(QByteArrayView text, QByteArrayView section, QByteArrayView key,
                     QByteArrayView value);

} // namespace IniText
