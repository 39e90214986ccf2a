#pragma once
// "Сохранить...": the memo lines as a text file, UTF-8 with the platform's line ends.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QWidget;

// Every line followed by a line end, written through QSaveFile so that a failed write leaves
// an existing file as it was. Returns an empty text, or the error to show.
QString WriteLinesToFile(const QString& Path, const QStringList& Lines);
// The bytes as they are, the same way.
QString WriteBytesToFile(const QString& Path, const QByteArray& Data);

// The save dialog alone (filters and suffix as below); empty when cancelled.
QString AskSaveFileName(QWidget* Parent, const QString& DefaultName);
// An existing file to open, text files offered first; empty when cancelled.
QString AskOpenFileName(QWidget* Parent, const QString& Folder);
// Asks for the file and writes the bytes; a failure is shown in an error box. False on cancel
// or failure.
bool SaveBytesToFile(QWidget* Parent, const QByteArray& Data, const QString& DefaultName);

// Asks for the file (filters "Текстовые файлы (*.txt)" and "Все файлы (*)"; ".txt" is added
// to a name without suffix while the text filter is chosen; an existing file needs a
// confirmation) and writes it. A write failure is shown in an error box. False on cancel or
// failure.
bool SaveMemoToFile(QWidget* Parent, const QStringList& Lines, const QString& DefaultName);
bool SaveMemoToFile(QWidget* Parent, const QPlainTextEdit* Memo, const QString& DefaultName);
