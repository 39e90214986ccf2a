#pragma once
// A string that one thread writes and another reads.
#include <QMutex>
#include <QMutexLocker>
#include <QString>

class TThreadString {
public:
    QString Value() const
    {
        QMutexLocker lock(&FLock);
        return FValue;
    }
    void SetValue(const QString& value)
    {
        QMutexLocker lock(&FLock);
        FValue = value;
    }

private:
    mutable QMutex FLock;
    QString FValue;
};
