/*
 * Opens either a TCP listening server or a UDP socket on one port of any local address, and
 * appends whatever arrives to a memo as text while counting its lines. Accepted TCP clients are
 * parented to the page, kept in FClients and read through ReadTcp, while UDP datagrams are drained
 * in ReadUdp. Both paths end in Received, which decodes the bytes, shows them if asked and adds to
 * FLineCount. OpenPortClick closes everything before opening only the chosen protocol, so at most
 * one server is open at a time. CloseServers also runs from the destructor.
 */
#include "pages/connect/zurezodeved.h"
#include "driver/sysmessage.h"
#include "pages/connect/controls.h"
#include "protocol/codepages.h"
#include "shell/errorbox.h"
#include "shell/memofile.h"
#include "shell/resultmemo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextCursor>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

using namespace connectform;

// A decimal port of 1..65535, or an error that says what was wrong.
quint16 PortOf(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are trimmed, so " 80 " gives 80, while "8o" fails toInt and lands in the
    // error branch.
    const int port = text.trimmed().toInt(&ok);
    // toInt accepts values such as 0 or 70000 that are no port, so the range is checked apart from
    // ok.
    if (!ok || port < 1 || port > 65535)
        throw std::runtime_error(QStringLiteral("Недопустимый номер порта: \"%1\" (допустимо 1 - 65535)").arg(text).toStdString());
    return quint16(port);
}

} // namespace

// Scans to the next CR or LF, counts one line, then skips at most one CR followed by at most one
// LF, so CR LF ends a single line. For "a\r\nb\n" it counts "a", skips both breaks, counts "b" and
// skips the LF, giving 2. "\n\n" gives 2, and an empty text gives 0.
int CountTextLines(QStringView Text)
{
    int lines = 0;
    qsizetype i = 0;
    while (i < Text.size()) {
        while (i < Text.size() && Text[i] != u'\r' && Text[i] != u'\n')
            ++i;
        ++lines;
        // CR is tested before LF, so "\n\r" counts as two breaks while "\r\n" counts as one.
        if (i < Text.size() && Text[i] == u'\r')
            ++i;
        if (i < Text.size() && Text[i] == u'\n')
            ++i;
    }
    return lines;
}

TfmZureZodeved::TfmZureZodeved(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmZureZodeved"));
    setWindowTitle(QStringLiteral("ZureZodeved"));

    // Both sockets are children of the page and exist for its whole life, so CloseServers can
    // always call close on them.
    FTcpServer = new QTcpServer(this);
    FUdpServer = new QUdpSocket(this);

    rbTCP = named(new QRadioButton(QStringLiteral("TCP"), this), "rbTCP");
    rbTCP->setChecked(true);
    rbUDP = named(new QRadioButton(QStringLiteral("UDP"), this), "rbUDP");
    edtPort = named(new QLineEdit(QString::number(DefaultPort), this), "edtPort");
    edtPort->setMaxLength(100);
    btnOpen = named(new QPushButton(tr_("Открыть порт"), this), "btnOpenPort");
    btnClose = named(new QPushButton(tr_("Закрыть порт"), this), "btnClosePort");
    btnClose->setEnabled(false);
    auto* btnClear = named(new QPushButton(tr_("Очистить"), this), "btnClear");
    auto* btnSave = named(new QPushButton(tr_("Сохранить"), this), "btnSave");
    chbShowData = named(new QCheckBox(tr_("Отображать данные"), this), "chbShowData");
    chbShowData->setChecked(true);
    chbCP866 = named(new QCheckBox(tr_("Кодировка CP866"), this), "chbCP866");
    chbCP866->setChecked(true);
    Memo = CreateResultMemo(this, QStringLiteral("Memo"));
    lblLineCount = named(new QLabel(QStringLiteral("0"), this), "lblLineCount");

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(tr_("Протокол:"), this), 0, 0);
    auto* protocols = new QHBoxLayout;
    protocols->addWidget(rbTCP);
    protocols->addWidget(rbUDP);
    protocols->addStretch(1);
    top->addLayout(protocols, 0, 1);
    auto* portLabel = new QLabel(tr_("Порт:"), this);
    portLabel->setBuddy(edtPort);
    top->addWidget(portLabel, 1, 0);
    top->addWidget(edtPort, 1, 1);
    top->addWidget(btnOpen, 0, 2);
    top->addWidget(btnClose, 1, 2);
    top->addWidget(chbShowData, 0, 3);
    top->addWidget(chbCP866, 1, 3);
    top->addWidget(btnClear, 0, 4);
    top->addWidget(btnSave, 1, 4);
    top->setColumnStretch(5, 1);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(tr_("Количество пакетов: "), this));
    count->addWidget(lblLineCount);
    count->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Memo, 1);
    layout->addLayout(count);

    // Clicks run inside Guarded with the page, as the TCP and UDP reads below also do.
    connect(btnOpen, &QPushButton::clicked, this, [this] { Guarded(this, [this] { OpenPortClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Guarded(this, [this] { ClosePortClick(); }); });
    connect(btnClear, &QPushButton::clicked, Memo, &QPlainTextEdit::clear);
    connect(btnSave, &QPushButton::clicked, this, [this] { Guarded(this, [this] { SaveMemoToFile(this, Memo, QStringLiteral("ZureZodeved")); }); });

    connect(FTcpServer, &QTcpServer::newConnection, this, [this] {
        // One newConnection signal can stand for several queued clients, so every pending one is
        // taken here.
        while (QTcpSocket* client = FTcpServer->nextPendingConnection()) {
            // Reparented so a client still open is destroyed with the page.
            client->setParent(this);
            FClients << client;
            connect(client, &QTcpSocket::readyRead, this, [this, client] { ReadTcp(client); });
            connect(client, &QTcpSocket::disconnected, this, [this, client] {
                ReadTcp(client); // what came with the close
                // deleteLater, not delete, because this runs inside the client's own signal.
                FClients.removeAll(client);
                client->deleteLater();
            });
        }
    });
    connect(FUdpServer, &QUdpSocket::readyRead, this, &TfmZureZodeved::ReadUdp);
}

TfmZureZodeved::~TfmZureZodeved() { CloseServers(); }

quint16 TfmZureZodeved::OpenPort() const
{
    // TCP is asked first, then UDP only in its bound state; since OpenPortClick opens just one,
    // the order does not matter.
    if (FTcpServer->isListening())
        return FTcpServer->serverPort();
    return FUdpServer->state() == QAbstractSocket::BoundState ? FUdpServer->localPort() : 0;
}

void TfmZureZodeved::OpenPortClick()
{
    // The count is reset before the port is parsed, so even a rejected port clears it.
    FLineCount = 0;
    lblLineCount->setText(QStringLiteral("0"));
    const quint16 port = PortOf(edtPort->text());
    // Closing first lets the same port be reopened, and releases the other protocol when the user
    // switches.
    CloseServers();
    // Any address, IPv4 and IPv6 alike.
    if (rbTCP->isChecked()) {
        if (!FTcpServer->listen(QHostAddress::Any, port))
            throw std::runtime_error(SystemMessage(FTcpServer->errorString()).toStdString());
    } else if (!FUdpServer->bind(QHostAddress::Any, port)) {
        // The message is read before close, and the close leaves the socket unbound, so OpenPort
        // then reports 0.
        const QString error = SystemMessage(FUdpServer->errorString());
        FUdpServer->close();
        throw std::runtime_error(error.toStdString());
    }
    // The buttons only flip after a successful open; a thrown error leaves "Открыть порт" enabled.
    btnOpen->setEnabled(false);
    btnClose->setEnabled(true);
    btnClose->setFocus();
}

void TfmZureZodeved::ClosePortClick()
{
    CloseServers();
    btnClose->setEnabled(false);
    btnOpen->setEnabled(true);
    btnOpen->setFocus();
}

void TfmZureZodeved::CloseServers()
{
    for (const QPointer<QTcpSocket>& client : std::as_const(FClients))
        if (client) {
            // Detached from the page first so that abort cannot start the disconnected handler,
            // which reads and removes from FClients while this loop iterates it.
            client->disconnect(this);
            client->abort();
            client->deleteLater();
        }
    FClients.clear();
    FTcpServer->close();
    FUdpServer->close();
}

void TfmZureZodeved::ReadTcp(QTcpSocket* Socket)
{
    // The final read from the disconnected handler often finds nothing, which is skipped here.
    const QByteArray data = Socket->readAll();
    if (!data.isEmpty())
        Guarded(this, [&] { Received(data); });
}

void TfmZureZodeved::ReadUdp()
{
    // Each datagram whole, whatever its size.
    while (FUdpServer->hasPendingDatagrams()) {
        // The cap of MaxDatagram bytes covers any IPv4 payload; zero-length datagrams are dropped
        // below.
        const QNetworkDatagram datagram = FUdpServer->receiveDatagram(MaxDatagram);
        if (!datagram.data().isEmpty())
            Guarded(this, [&] { Received(datagram.data()); });
    }
}

void TfmZureZodeved::Received(const QByteArray& Data)
{
    // One character per byte, in the system's code page; or OEM text shown in it.
    const QString text = Cp1251ToUnicode(chbCP866->isChecked() ? Str866To1251(Data) : Data);
    // The line count below is kept even when display is off.
    if (chbShowData->isChecked()) {
        // A separate cursor on the document appends at the end without moving the user's cursor or
        // selection in the memo.
        QTextCursor cursor(Memo->document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
    }
    // Each chunk is counted on its own, so a chunk that ends without a break still adds one line.
    FLineCount += CountTextLines(text);
    lblLineCount->setText(QString::number(FLineCount));
}
