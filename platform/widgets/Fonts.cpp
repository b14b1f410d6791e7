#include "platform/widgets/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace Fonts {

void installSubstitutions() {
    // Fonts that come with the game, in fonts/ beside it: the Windows zip carries the two the
    // forms are mapped to, which Windows has not, for the game alone. A system that has them
    // (Debian, through fontconfig) needs no such folder.
    const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    for (const QString& file :
         shipped.entryList({QStringLiteral("*.otf"), QStringLiteral("*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(shipped.filePath(file));
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic")});
    // The two heavy display families; the forms ask for them at Black weight.
    const QStringList heavy{QStringLiteral("M PLUS 1")};
    QFont::insertSubstitutions(QStringLiteral("ＤＦＰ特太ゴシック体"), heavy);
    QFont::insertSubstitutions(QStringLiteral("ＤＦ特太ゴシック体"), heavy);
}

} // namespace Fonts
