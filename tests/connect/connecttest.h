#pragma once
#include "screenshot.h"
// What the page tests of this folder share: the embedded register, its reset to a known state,
// the memo's lines, the expected line forms.
#include "driver/untdriver.h"
#include "shell/operation.h"
#include "testenv.h"
#include "vkkt/core/device.h"
#include "vkkt/service/peripherals.h"
#include "vkkt/core/registry.h"
#include "zelmor/driversettings.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QtTest>

namespace connecttest {

inline std::shared_ptr<vkkt::Device> device() { return vkkt::deviceFor(zelmor::embeddedDataPath()); }

// Holds the register's folder for the whole test, so what the hooks set is kept.
inline std::unique_ptr<vkkt::DeviceLease> holdDevice()
{
    testenv::isolate();
    return vkkt::leaseDevice(zelmor::embeddedDataPath());
}

// The register as shipped, the driver new, no error box seen.
inline void freshState(QStringList& errors)
{
    errors.clear();
    FreeDriver();
    auto d = device();
    d->clearInjections();
    d->setBusy(0, 0);
    if (d->profile().name != u"fn")
        d->setProfile(QStringLiteral("fn"));
    d->setMode(4);
    vkkt::setReceiptPaper(*d, true);
    // Connected, so the driver has learned the model before a test injects or counts commands.
    Driver().Connect();
}

// A cell of the register's table (row 1), read and written behind the driver's back.
inline QVariant tableValue(int table, int field)
{
    QVariant v;
    device()->control([&](vkkt::Device& d) { v = d.tables().value(table, 1, field); });
    return v;
}

inline void setTableValue(int table, int field, const QVariant& value)
{
    int rc = -1;
    device()->control([&](vkkt::Device& d) { rc = d.tables().setValue(table, 1, field, value); });
    QCOMPARE(rc, 0);
}

inline QStringList lines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// " Name<blanks to width>: value", as the page's name-value lines read.
inline QString nameValue(const QString& name, const QString& value, int width)
{
    return u' ' + name.leftJustified(width) + QStringLiteral(": ") + value;
}

inline QString separator(int width) { return u' ' + QString(width, u'-'); }

template <class T>
T* child(QObject* page, const char* name)
{
    T* w = page->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

inline void click(QObject* page, const char* name) { child<QPushButton>(page, name)->click(); }

} // namespace connecttest
