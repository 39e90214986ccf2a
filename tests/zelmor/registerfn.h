#pragma once
// The driver tests' registered FN: INN 7700000009, tax system ОСН, on the register the driver
// is connected to.
#include "protocol/innrnm.h"
#include "userdata.h"
#include "zelmor/zelmor.h"

#include <QtTest>

// Registers the FN and gives its serial (empty when a step failed; the test has failed then).
inline void registerFn(zelmor::Zelmor& d, QString& fnSerial)
{
    fnSerial.clear();
    QCOMPARE(d.ReadSerialNumber(), 0);
    const QString inn = QStringLiteral("7700000009");
    d.setINN(inn);
    d.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), inn, d.SerialNumber()));
    d.setTaxType(1);
    d.setWorkMode(0);
    QCOMPARE(userdata::write(d), 0);
    QCOMPARE(d.FNBuildRegistrationReport(), 0);
    QCOMPARE(d.FNGetSerial(), 0);
    fnSerial = d.SerialNumber();
}
