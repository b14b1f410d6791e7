// Qt ends a program it cannot open a display for with an abort (a core dump where they are kept)
// and English lines only. Around the application object's making, this says it in Japanese
// instead, in one sentence on the standard error, and ends the program with status 1.
#pragma once

namespace DisplayCheck {

// Right before the QApplication is made: from here on, Qt's messages are held back, and should
// Qt give up for want of a display, the sentence is written and the program ends.
void begin();

// Right after it is made: the messages held back are passed on, and Qt's own handling is back.
void end();

} // namespace DisplayCheck
