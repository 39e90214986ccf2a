#pragma once
// "ZureZodeved": listens on a TCP or UDP port of every local address and shows as text what a
// register or any other sender transmits, counting the lines.
#include "shell/page.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// Lines in a received text: a piece without a line break is one line; CR, LF and CR LF end one.
int CountTextLines(QStringView Text);

class TfmZureZodeved : public TPage {
    Q_OBJECT
public:
    explicit TfmZureZodeved(QWidget* parent = nullptr);
    ~TfmZureZodeved() override;

    static constexpr int DefaultPort = 4000;
    // The largest UDP payload over IPv4.
    static constexpr int MaxDatagram = 65507;

    int LineCount() const { return FLineCount; }
    // The port in use; 0 while closed.
    quint16 OpenPort() const;

private:
    void OpenPortClick();
    void ClosePortClick();
    void CloseServers();
    void Received(const QByteArray& Data);
    void ReadTcp(QTcpSocket* Socket);
    void ReadUdp();

    int FLineCount = 0;
    QTcpServer* FTcpServer;
    QUdpSocket* FUdpServer;
    QList<QPointer<QTcpSocket>> FClients;

    QRadioButton* rbTCP;
    QRadioButton* rbUDP;
    QLineEdit* edtPort;
    QPushButton* btnOpen;
    QPushButton* btnClose;
    QCheckBox* chbShowData;
    QCheckBox* chbCP866;
    QPlainTextEdit* Memo;
    QLabel* lblLineCount;
};
