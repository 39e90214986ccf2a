// UpdateFirmware: a firmware file of ours (protocol/firmwarefile.h) checked whole here, then sent
// to the register on a thread of the driver's own, DFU blocks or XMODEM packets, while the
// caller polls UpdateFirmwareStatus. The register takes the image only once it is whole and
// sound, then restarts into it; the job waits for it to answer again and reads its version.
#include "zelmor/sysmessages.h"
#include "protocol/firmwarefile.h"
#include "protocol/resultcodes.h"
#include "protocol/wire.h"
#include "zelmor/zelmor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMutexLocker>
#include <QThread>

namespace zelmor {

using P = PropId;

namespace {

QString codeText(int rc) { return QStringLiteral("(%1) %2").arg(rc).arg(resultCodeDescription(rc)); }
const QString Unchanged = QStringLiteral("Прошивка ККТ не изменена");

} // namespace

void Zelmor::setFirmwareStatus(int status, const QString& message)
{
    QMutexLocker lock(&m_firmwareStatusMutex);
    m_firmwareStatus = status;
    m_firmwareMessage = message;
}

bool Zelmor::firmwareHoldsLink() const
{
    return m_firmwareRunning && std::this_thread::get_id() != m_firmwareThread.get_id();
}

void Zelmor::stopFirmwareJob()
{
    m_firmwareCancel = true;
    if (m_firmwareThread.joinable())
        m_firmwareThread.join();
}

int Zelmor::updateFirmware()
{
    if (m_firmwareRunning)
        return setResult(E_FWUPDATE, QStringLiteral("%1: обновление уже выполняется").arg(resultCodeDescription(E_FWUPDATE)));
    // The last job has ended (it clears the flag after its last use of the lock).
    if (m_firmwareThread.joinable())
        m_firmwareThread.join();
    auto refuse = [this](int code, const QString& why) {
        setFirmwareStatus(FirmwareFailed, QStringLiteral("Ошибка: %1. %2").arg(why, Unchanged));
        return setResult(code, QStringLiteral("%1: %2").arg(resultCodeDescription(code), why));
    };
    const int method = UpdateFirmwareMethod();
    if (method != 0 && method != 1)
        return refuse(E_BADPARAM, QStringLiteral("неизвестный метод обновления %1 (0 - DFU, 1 - XMODEM)").arg(method));
    const QString path = FileName();
    if (path.trimmed().isEmpty())
        return refuse(E_FWFILE, QStringLiteral("не задан файл прошивки"));
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return refuse(E_FWFILE, QStringLiteral("файл %1 не открывается: %2").arg(path, russianSystemMessage(in.errorString())));
    const QByteArray bytes = in.read(firmware::HeaderSize + firmware::MaxBody + 1);
    if (in.error() != QFileDevice::NoError)
        return refuse(E_FWFILE, QStringLiteral("файл %1 не читается: %2").arg(path, russianSystemMessage(in.errorString())));
    QString why;
    if (!firmware::parseFile(bytes, &why))
        return refuse(E_FWFILE, QStringLiteral("файл %1: %2").arg(path, why));
    setFirmwareStatus(FirmwareRunning, QStringLiteral("Начало передачи прошивки"));
    m_firmwareCancel = false;
    m_firmwareRunning = true;
    // The lock is held: the job's first command waits until the thread is known here.
    m_firmwareThread = std::thread([this, bytes, method] { firmwareJob(bytes, method); });
    return setResult(0);
}

int Zelmor::cancelFirmwareUpdate()
{
    if (m_firmwareRunning)
        m_firmwareCancel = true;
    return setResult(0);
}

void Zelmor::firmwareJob(const QByteArray& file, int method)
{
    const auto header = firmware::parseHeader(file);
    auto finish = [this](int status, const QString& message) {
        setFirmwareStatus(status, message);
        m_firmwareRunning = false; // after the last use of the lock
    };
    // One command, without touching the caller's properties; the device's code or the link's.
    auto device = [this](MethodId id, const FieldValues& in, FieldValues* out = nullptr) {
        QMutexLocker lock(&m_mutex);
        FieldValues ignored;
        return quietCall(id, in, out ? *out : ignored);
    };
    FieldValues begin;
    begin.set(P::UpdateFirmwareMethod, method);
    begin.set(P::BlockData, file.left(firmware::HeaderSize));
    if (const int rc = device(MethodId::BeginFirmwareDownload, begin); rc < 0)
        return finish(FirmwareFailed, QStringLiteral("Ошибка: нет связи с ККТ: %1. %2").arg(codeText(rc), Unchanged));
    else if (rc > 0)
        return finish(FirmwareFailed, QStringLiteral("Ошибка: ККТ не принимает прошивку: %1. %2").arg(codeText(rc), Unchanged));

    const QByteArray body = file.mid(firmware::HeaderSize);
    const int blockSize = method == 1 ? firmware::XmodemData : firmware::DfuBlock;
    const int blocks = int((body.size() + blockSize - 1) / blockSize);
    for (int i = 0; i < blocks; ++i) {
        if (m_firmwareCancel)
            return finish(FirmwareCancelled, QStringLiteral("Обновление прервано. %1").arg(Unchanged));
        setFirmwareStatus(FirmwareRunning, QStringLiteral("Передача блока %1 из %2").arg(i + 1).arg(blocks));
        const QByteArray data = body.mid(qsizetype(i) * blockSize, blockSize);
        FieldValues in;
        in.set(P::BlockNumber, i);
        in.set(P::BlockData, method == 1 ? firmware::xmodemPacket(i + 1, data) : data);
        const int rc = device(MethodId::WriteFirmwareBlock, in);
        if (rc < 0)
            return finish(FirmwareFailed, QStringLiteral("Ошибка: связь с ККТ потеряна на блоке %1 из %2: %3. %4").arg(i + 1).arg(blocks).arg(codeText(rc), Unchanged));
        if (rc > 0)
            return finish(FirmwareFailed, QStringLiteral("Ошибка: ККТ не приняла блок %1 из %2: %3. %4").arg(i + 1).arg(blocks).arg(codeText(rc), Unchanged));
    }
    if (m_firmwareCancel)
        return finish(FirmwareCancelled, QStringLiteral("Обновление прервано. %1").arg(Unchanged));
    setFirmwareStatus(FirmwareRunning, QStringLiteral("Проверка прошивки в ККТ"));
    const int end = device(MethodId::EndFirmwareDownload, {});
    if (end > 0)
        return finish(FirmwareFailed, QStringLiteral("Ошибка: ККТ отвергла прошивку: %1. %2").arg(codeText(end), Unchanged));
    // Taken (or, with the link lost on the last command, perhaps taken): the register restarts,
    // and what it runs when it answers again tells.
    setFirmwareStatus(FirmwareRunning, QStringLiteral("Перезагрузка ККТ"));
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        FieldValues out;
        const int rc = device(MethodId::GetECRStatus, {}, &out);
        if (rc == 0) {
            const QString version = out.toString(P::ECRSoftVersion);
            const int build = out.toInt(P::ECRBuild);
            if (version == header->version && quint32(build) == header->build)
                return finish(FirmwareDone, QStringLiteral("Прошивка обновлена: версия %1, сборка %2").arg(version).arg(build));
            return finish(FirmwareFailed, QStringLiteral("Ошибка: ККТ работает с прежней прошивкой: версия %1, сборка %2").arg(version).arg(build));
        }
        if (rc > 0)
            return finish(FirmwareFailed, QStringLiteral("Ошибка: состояние ККТ после перезагрузки не прочитано: %1").arg(codeText(rc)));
        if (waited.elapsed() >= FirmwareRestartWaitMs)
            return finish(FirmwareFailed, QStringLiteral("Ошибка: ККТ не отвечает после перезагрузки: %1").arg(codeText(rc)));
        if (m_firmwareCancel)
            return finish(FirmwareCancelled, QStringLiteral("Ожидание ККТ после перезагрузки прервано"));
        QThread::msleep(100);
    }
}

} // namespace zelmor
