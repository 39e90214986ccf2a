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

// The text of a memo file: UTF-8 (a byte order mark dropped), or CP1251 when the bytes are not
// UTF-8, as older files are. Line ends become "\n"; NUL bytes are kept.
QString DecodeMemoText(const QByteArray& Data);
// Reads a memo file; an empty text and the error in Error when it cannot.
QString ReadMemoFile(const QString& Path, QString* Error);
// Asks for a text file (the same filters) and puts its text into the memo. A read failure is
// shown in an error box. False on cancel or failure.
bool LoadMemoFromFile(QWidget* Parent, QPlainTextEdit* Memo);
