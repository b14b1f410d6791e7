#include "platform/widgets/Application.h"

#include "platform/widgets/Fonts.h"
#include "platform/windowmanager/SizeHints.h"
#include "platform/windowmanager/WindowClass.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <memory>

namespace Application {

void setUp() {
    QApplication::setApplicationName(QStringLiteral("ゲラポン"));
    // Docks and task bars group the window with the launcher that has this desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.gerapon.Gerapon"));
    WindowClass::install();
    SizeHints::install();
    QApplication::setWindowIcon(icon());
    Fonts::installSubstitutions();
    // Raised, bevelled button faces: the playfield's panels and buttons are drawn for them.
    if (QStyle* raised = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(raised);
    // Every text of the game is Japanese, so Qt's own texts (a text view's context menu, a file
    // error's reason) are too, whatever the system's language.
    auto qtTexts = std::make_unique<QTranslator>();
    if (qtTexts->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qtTexts->setParent(qApp); // the application keeps it
        QApplication::installTranslator(qtTexts.release());
    }
}

QIcon icon() {
    QIcon icon;
    for (int side : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(side), QSize(side, side));
    return icon;
}

} // namespace Application
