// The register's data folder as a start reads it: the input is a folder's files, each after a
// line "=== NAME" (device.json, the FN's archive and index, the tape, the printer's log, the
// fiscal memory), written to a folder of its own; the register loads it and reads its documents.
// Whatever the bytes, the load ends and the register answers every command: with what it holds,
// or, when the folder did not load, with its storage failure.
#include "vkkt/core/device.h"
#include "vkkt/core/storage.h"
#include "vkkt/fn/fn.h"
#include "protocol/wire.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir root;
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    // Each line on its own: the check never throws, never reads past the line.
    for (const QByteArray& line : input.split('\n'))
        (void)vkkt::checkRecord(line);

    QDir dir(root.path());
    dir.removeRecursively();
    QDir().mkpath(root.path());
    qsizetype at = input.startsWith("=== ") ? 0 : input.indexOf("\n=== ");
    while (at >= 0) {
        const qsizetype nameStart = at + (input.at(at) == '\n' ? 5 : 4);
        const qsizetype nameEnd = input.indexOf('\n', nameStart);
        if (nameEnd < 0)
            break;
        const QString name = QString::fromLatin1(input.mid(nameStart, nameEnd - nameStart));
        const qsizetype next = input.indexOf("\n=== ", nameEnd);
        const QByteArray body = input.mid(nameEnd + 1, next < 0 ? -1 : next - nameEnd);
        // Only plain names inside the folder.
        if (!name.isEmpty() && !name.contains(u'/') && name != u"." && name != u"..") {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(body);
        }
        at = next;
    }

    vkkt::Device d(root.path());
    const zelmor::MethodInfo& status = zelmor::methodInfo(zelmor::MethodId::GetShortECRStatus);
    const QByteArray answer = d.process(zelmor::wire::encodeCommand(status, 30, {}));
    if (answer.isEmpty())
        __builtin_trap();
    if (!d.loadError().isEmpty())
        return 0;
    const zelmor::MethodInfo& find = zelmor::methodInfo(zelmor::MethodId::FNFindDocument);
    for (qint64 n = 1; n <= 4; ++n) {
        zelmor::FieldValues in;
        in.set(zelmor::PropId::DocumentNumber, n);
        if (d.process(zelmor::wire::encodeCommand(find, 30, in)).isEmpty())
            __builtin_trap();
    }
    return 0;
}
