// The Yes/No confirmation box, worded in Japanese whatever the system language.
#pragma once

#include <QString>

class QWidget;

namespace ConfirmBox {

// Asks with the question icon, caption "確認" and the buttons "はい(&Y)" and "いいえ(&N)".
// Yes is the default; Escape and closing the box answer No, and so does the program's end, which
// closes an open box and lets none open. Returns true for Yes.
bool ask(QWidget* parent, const QString& text);

} // namespace ConfirmBox
