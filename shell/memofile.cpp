/*
 * Saves memo text or raw bytes to files and loads text files back into memos. The Save functions
 * get a path from AskSaveFileName, then write through WriteBytesToFile, whose QSaveFile replaces
 * the target only on commit. Write failures come back as a message text, which the interactive
 * callers show in an error box. Loading goes through ReadMemoFile and then DecodeMemoText, which
 * tries UTF-8 first, falls back to CP1251 and turns every line end into "\n". Memo lines are
 * joined by utf8Lines, which puts the platform line end after each line.
 */
#include "shell/memofile.h"
#include "driver/sysmessage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QStringDecoder>

#include "protocol/codepages.h"

namespace {

// Every user-visible text here uses one translation context, so a single translation file covers
// all of these dialogs and messages.
QString translated(const char* text)
{
    return QCoreApplication::translate("brentatest", text);
}

#ifdef Q_OS_WIN
constexpr char LineEnd[] = "\r\n";
#else
constexpr char LineEnd[] = "\n";
#endif

// Each line gets a line end after it, the last one included: {"a","b"} gives "a", LineEnd, "b",
// LineEnd. An empty list gives no bytes at all.
QByteArray utf8Lines(const QStringList& Lines)
{
    QByteArray data;
    for (const QString& line : Lines) {
        data += line.toUtf8();
        data += LineEnd;
    }
    return data;
}

} // namespace

// Returns an empty string on success and the ready-to-show message otherwise. The lambda reads
// errorString when it is called, so each failure reports the error the file holds at that moment.
QString WriteBytesToFile(const QString& Path, const QByteArray& Data)
{
    QSaveFile file(Path);
    const auto failure = [&] {
        return translated("Не удалось сохранить файл \"%1\": %2").arg(QDir::toNativeSeparators(Path),
                                                              SystemMessage(file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        return failure();
    // A short write abandons the temporary file, so an existing target keeps its old contents. The
    // message is formed first, from the error the write left.
    if (file.write(Data) != Data.size()) {
        const QString error = failure();
        file.cancelWriting();
        return error;
    }
    // Only commit puts the new file in place of the target; a failed commit leaves the old file.
    if (!file.commit())
        return failure();
    return {};
}

QString WriteLinesToFile(const QString& Path, const QStringList& Lines)
{
    return WriteBytesToFile(Path, utf8Lines(Lines));
}

QString AskSaveFileName(QWidget* Parent, const QString& DefaultName)
{
    const QString textFilter = translated("Текстовые файлы (*.txt)");
    const QString allFilter = translated("Все файлы (*)");

    QFileDialog dialog(Parent, translated("Сохранить"));
    dialog.setObjectName(QStringLiteral("dlgSave"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({textFilter, allFilter});
    dialog.selectNameFilter(textFilter);
    // The dialog adds the suffix before it asks about overwriting, so the question is about the
    // file that will really be written.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // With the all-files filter chosen, no suffix is added and a name is saved as typed; going
    // back to the text filter brings ".txt" back.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        dialog.setDefaultSuffix(filter == textFilter ? QStringLiteral("txt") : QString());
    });
    if (!DefaultName.isEmpty())
        dialog.selectFile(DefaultName);
    // An empty result means cancel, and every caller in this file returns false on it.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};

    QString path = dialog.selectedFiles().constFirst();
    // A native dialog may ignore the default suffix.
    if (dialog.selectedNameFilter() == textFilter && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    return path;
}

QString AskOpenFileName(QWidget* Parent, const QString& Folder)
{
    const QString textFilter = translated("Текстовые файлы (*.txt)");
    QFileDialog dialog(Parent, translated("Открыть"), Folder);
    dialog.setObjectName(QStringLiteral("dlgOpen"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({textFilter, translated("Все файлы (*)")});
    dialog.selectNameFilter(textFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

// Cancel and failure both return false; only a failure shows a box.
bool SaveBytesToFile(QWidget* Parent, const QByteArray& Data, const QString& DefaultName)
{
    const QString path = AskSaveFileName(Parent, DefaultName);
    if (path.isEmpty())
        return false;
    const QString error = WriteBytesToFile(path, Data);
    if (!error.isEmpty()) {
        QMessageBox::critical(Parent, translated("Ошибка"), error);
        return false;
    }
    return true;
}

bool SaveMemoToFile(QWidget* Parent, const QStringList& Lines, const QString& DefaultName)
{
    return SaveBytesToFile(Parent, utf8Lines(Lines), DefaultName);
}

bool SaveMemoToFile(QWidget* Parent, const QPlainTextEdit* Memo, const QString& DefaultName)
{
    // A null memo counts as empty text, so an empty file is still written once a name is chosen.
    const QString text = Memo ? Memo->toPlainText() : QString();
    // An empty memo is no line at all, not one empty line.
    const QStringList lines = text.isEmpty() ? QStringList() : text.split(u'\n');
    return SaveMemoToFile(Parent, lines, DefaultName);
}

QString DecodeMemoText(const QByteArray& Data)
{
    // The byte order mark is stripped before decoding, so the CP1251 fallback never sees it
    // either.
    QByteArray bytes = Data;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // A stateless decoder means hasError reflects this buffer alone; any invalid UTF-8 sequence
    // sends the whole text to CP1251.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = Cp1251ToUnicode(bytes);
    // CR LF is replaced before lone CR. In the other order "a\r\nb" would become "a\n\nb" and gain
    // an empty line; as written, "a\r\nb\rc" gives "a\nb\nc".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Error is written only when opening fails, and callers test it for emptiness, so they pass it in
// empty.
QString ReadMemoFile(const QString& Path, QString* Error)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (Error)
            *Error = translated("Не удалось открыть файл \"%1\": %2").arg(QDir::toNativeSeparators(Path), SystemMessage(file.errorString()));
        return {};
    }
    return DecodeMemoText(file.readAll());
}

bool LoadMemoFromFile(QWidget* Parent, QPlainTextEdit* Memo)
{
    const QString path = QFileDialog::getOpenFileName(Parent, translated("Открыть"), QString(),
                                                      translated("Текстовые файлы (*.txt)") + QStringLiteral(";;") +
                                                          translated("Все файлы (*)"));
    if (path.isEmpty())
        return false;
    QString error;
    const QString text = ReadMemoFile(path, &error);
    if (!error.isEmpty()) {
        QMessageBox::critical(Parent, translated("Ошибка"), error);
        return false;
    }
    // The memo is changed only after a successful read, so a failure leaves its text as it was.
    Memo->setPlainText(text);
    return true;
}
