// One value of an INI file's text, read or set without touching any other byte, so that a
// player's gerapon.ini keeps its comments, spacing, line ends and anything else it holds.
//
// Lines end at LF or CR LF; a CR not followed by LF is an ordinary byte. A UTF-8 byte-order
// mark at the start of the text belongs to no line. `[name]` starts a section (spaces and tabs
// around the name are ignored, anything after the `]` too). A `[` line without its `]` ends the
// section above and starts one that no name matches. Lines starting with `;` or `#` are
// comments; other lines with an `=` hold a key. Keys before the first section belong to none.
// Section and key names match without regard to ASCII case; the first matching section counts
// and, within it, the first matching key. Spaces and tabs around the key, the `=` and the value
// are not part of them. A NUL is an ordinary byte: a value runs to its line end, NULs and all.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace IniText {

// The value of `key` in `section`, or none when the text lacks the section or the key.
std::optional<QByteArray> value(QByteArrayView text, QByteArrayView section, QByteArrayView key);

// `text` with `key` in `section` set to `value`: an existing key line becomes `key=value` in place,
// with the key spelt as the file has it; a missing key is added to its section, a missing section
// is added at the end. `value` must hold no line end and no spaces or tabs at either end, or it
// will not read back as it was written.
QByteArray withValue(QByteArrayView text, QByteArrayView section, QByteArrayView key,
                     QByteArrayView value);

} // namespace IniText
