/*
 * Swaps in its own Qt message handler between begin() and end(): ordinary messages queue in order
 * for replay, while a fatal one prints the sentence and exits, never reaching end().
 */
#include "platform/widgets/DisplayCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace DisplayCheck {
namespace {

struct Message {
    QtMsgType type;
    QByteArray category;
    QString text;
};

QtMessageHandler g_previous = nullptr;
QList<Message> g_held;

// Says which display the game looked for, as the environment named it.
QString sentence() {
    QStringList named;
    // An empty variable counts as unset: with only DISPLAY=:0 set, the sentence shows
    // "DISPLAY=:0".
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"})
        if (const QByteArray value = qgetenv(variable); !value.isEmpty())
            named << QString::fromLatin1(variable) + u'=' + QString::fromLocal8Bit(value);
    const QString which = named.isEmpty()
                              ? QStringLiteral("DISPLAY も WAYLAND_DISPLAY も設定されていません")
                              : named.join(u'、');
    return QStringLiteral("画面に接続できないため、ゲラポンを起動できません（%1）。").arg(which);
}

void holdBack(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // Qt gives up only when no platform it tried could be opened.
        std::fputs(qUtf8Printable(sentence() + u'\n'), stderr);
        std::fflush(stderr);
        // Returning would let Qt abort; _Exit skips exit handlers and need not flush streams,
        // hence the flush before it.
        std::_Exit(1);
    }
    // The category is copied because the context's pointer may not outlive this call.
    g_held.append({type, QByteArray(context.category), text});
}

} // namespace

void begin() {
    g_previous = qInstallMessageHandler(holdBack);
}

void end() {
    // Restored before the replay, so nothing logged meanwhile is held again.
    qInstallMessageHandler(g_previous);
    const QList<Message> held = std::exchange(g_held, {});
    for (const Message& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        g_previous(message.type, context, message.text);
    }
}

} // namespace DisplayCheck
