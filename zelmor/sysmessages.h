#pragma once
// The error texts of the operating system and of Qt's I/O classes come in English; the driver
// and both programs speak Russian. These say them in Russian; a text not known here stays as it is.
// A program shows them in its own language through its catalogue (driver/sysmessage.h).
#include <QString>

namespace zelmor {

// strerror(errnum), in Russian.
QString systemErrorText(int errnum);
// A whole message of the system or of Qt ("Connection refused"), in Russian.
QString russianSystemMessage(const QString& message);

} // namespace zelmor
