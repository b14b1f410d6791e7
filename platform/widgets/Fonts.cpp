#include "platform/widgets/Fonts.h"

#include <QFont>
#include <QStringList>

namespace Fonts {

void installSubstitutions() {
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {QStringLiteral("IPAPGothic")});
    // The two heavy display families; the forms ask for them at Black weight.
    const QStringList heavy{QStringLiteral("M PLUS 1")};
    QFont::insertSubstitutions(QStringLiteral("ＤＦＰ特太ゴシック体"), heavy);
    QFont::insertSubstitutions(QStringLiteral("ＤＦ特太ゴシック体"), heavy);
}

} // namespace Fonts
