// The FN archive unloading: FNBeginReadArchive starts a collection, FNReadArchiveItem adds one
// document (read whole, as TLV, without touching the caller's properties), FNSaveArchive writes
// the collection as .crpt or .txt.
#include "zelmor/sysmessages.h"
#include "zelmor/zelmor.h"
#include "zelmor/fnarchivefile.h"
#include "protocol/drivertable.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"

#include <QSaveFile>

namespace zelmor {

namespace {

// The FN answers "no more data" at the end of a document's elements.
constexpr int EndOfData = 8;
// Elements of one document: far more than any document holds.
constexpr int MaxElements = 100000;

} // namespace

int Zelmor::fnBeginReadArchive()
{
    const int rc = deviceCall(methodInfo(MethodId::FNBeginReadArchive));
    if (rc != 0)
        return rc;
    FieldValues out;
    QString serial;
    if (quietCall(MethodId::FNGetSerial, {}, out) == 0)
        serial = out.toString(PropId::SerialNumber).trimmed();
    m_archive = std::make_unique<ArchiveFile>();
    m_archive->fnSerial = serial;
    return rc;
}

int Zelmor::fnReadArchiveItem()
{
    if (!m_archive)
        return setResult(E_BADPARAM, QStringLiteral("%1: чтение архива не начато (FNBeginReadArchive)").arg(resultCodeDescription(E_BADPARAM)));
    const int rc = deviceCall(methodInfo(MethodId::FNReadArchiveItem));
    if (rc != 0)
        return rc;
    // The document itself: its type and length, then its elements until the FN has no more.
    auto device = [this](MethodId id, const FieldValues& in, FieldValues& out) {
        const MethodInfo& m = methodInfo(id);
        QByteArray answer;
        if (const int link = quietExchange(wire::encodeCommand(m, quint32(Password()), in), answer))
            return link;
        quint8 error = 0;
        int op = -1;
        if (!wire::decodeAnswer(m, answer, error, op, out))
            return int(E_BADANSWER);
        return int(error);
    };
    FieldValues in, head;
    in.set(PropId::DocumentNumber, DocumentNumber());
    if (const int r = device(MethodId::FNRequestFiscalDocumentTLV, in, head))
        return setResult(r);
    QByteArray body;
    for (int i = 0;; ++i) {
        FieldValues element;
        const int r = device(MethodId::FNReadFiscalDocumentTLV, in, element);
        if (r == EndOfData)
            break;
        if (r != 0)
            return setResult(r);
        const QByteArray data = element.toBytes(PropId::TLVData);
        if (data.isEmpty() || i >= MaxElements)
            break;
        body += data;
    }
    const int type = head.toInt(PropId::DocumentType);
    if (body.size() > 0xFFFF || type <= 0 || type > 0xFFFF)
        return setResult(E_BADANSWER);
    QByteArray tlv;
    tlv.append(char(type & 0xFF)).append(char(type >> 8));
    tlv.append(char(body.size() & 0xFF)).append(char(body.size() >> 8));
    tlv += body;
    const auto doc = archiveDocument(tlv);
    if (!doc)
        return setResult(E_BADANSWER);
    m_archive->documents.append(*doc);
    return setResult(0);
}

int Zelmor::fnSaveArchive()
{
    if (!m_archive)
        return setResult(E_BADPARAM, QStringLiteral("%1: чтение архива не начато (FNBeginReadArchive)").arg(resultCodeDescription(E_BADPARAM)));
    const int type = FNArchiveType();
    const QString name = FileName();
    if ((type != 0 && type != 1) || name.isEmpty())
        return setResult(E_BADPARAM);
    ArchiveFile f;
    f.fnSerial = m_archive->fnSerial;
    f.markingOnly = MarkingOnly();
    for (const ArchiveDocument& d : m_archive->documents)
        if (!f.markingOnly || hasMarking(d))
            f.documents.append(d);
    QSaveFile file(name);
    const QByteArray bytes = type == 0 ? writeCrpt(f) : archiveText(f).toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return setResult(E_BADPARAM, QStringLiteral("Не удалось записать файл %1: %2").arg(name, russianSystemMessage(file.errorString())));
    return setResult(0);
}

} // namespace zelmor
