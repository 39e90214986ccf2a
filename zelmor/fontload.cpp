// LoadFont: a user font file sent to the register block by block; the register checks it whole
// and takes it only when it is sound.
#include "zelmor/sysmessages.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QFile>

namespace zelmor {

namespace {

// What one block carries, and the largest file worth sending (the register refuses more).
constexpr int BlockSize = 240;
constexpr qint64 MaxFontFile = 128 * 1024;

} // namespace

int Zelmor::loadFont()
{
    const QString path = FileName();
    auto refuse = [this](const QString& why) {
        return setResult(E_BADPARAM, QStringLiteral("%1: %2").arg(resultCodeDescription(E_BADPARAM), why));
    };
    if (path.isEmpty())
        return refuse(QStringLiteral("не задано имя файла"));
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("файл %1 не открывается: %2").arg(path, russianSystemMessage(in.errorString())));
    const QByteArray bytes = in.read(MaxFontFile + 1);
    if (in.error() != QFileDevice::NoError)
        return refuse(QStringLiteral("файл %1 не читается: %2").arg(path, russianSystemMessage(in.errorString())));
    if (bytes.size() > MaxFontFile)
        return refuse(QStringLiteral("файл %1 слишком велик для шрифта").arg(path));
    if (bytes.isEmpty())
        return refuse(QStringLiteral("файл %1 пуст").arg(path));
    int block = 0;
    for (qsizetype at = 0; at < bytes.size(); at += BlockSize, ++block) {
        setBlockNumber(block);
        setBlockData(bytes.mid(at, BlockSize));
        if (const int rc = WriteFontBlock(); rc != 0)
            return rc;
    }
    // The empty block ends the file: its answer says whether the register took the font.
    setBlockNumber(block);
    setBlockData(QByteArray());
    return WriteFontBlock();
}

} // namespace zelmor
