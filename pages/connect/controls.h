#pragma once
// What the connection pages build their forms from: controls named as the driver's tests and the
// settings know them (the hint names the driver property or method), the port and speed lists.
#include <QComboBox>
#include <QCoreApplication>
#include <QString>

namespace connectform {

inline QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

template <class T>
T* named(T* w, const char* name, const char* hint = nullptr)
{
    w->setObjectName(QString::fromLatin1(name));
    if (hint)
        w->setToolTip(QString::fromLatin1(hint));
    return w;
}

// "COM1" ... : item i stands for port i + 1.
inline void AddComPorts(QComboBox* box, int count = 256)
{
    for (int i = 1; i <= count; ++i)
        box->addItem(QStringLiteral("COM%1").arg(i));
}

// The speeds by the driver's BaudRate code: the item index is the code.
inline void AddBaudRates(QComboBox* box)
{
    for (const char* rate : {"2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"})
        box->addItem(QString::fromLatin1(rate));
}

} // namespace connectform
