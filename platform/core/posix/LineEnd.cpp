/*
 * New files end their lines with a single LF byte.
 */
#include "platform/core/LineEnd.h"

namespace LineEnd {

QByteArray ofNewFiles() {
    return QByteArrayLiteral("\n");
}

} // namespace LineEnd
