#pragma once
// Model profiles: which register the virtual device pretends to be.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace vkkt {

struct ModelParam {
    int number;
    QString description;
    QVariant value; // bool or qlonglong
};

struct FontMetrics {
    int printWidth; // dots
    int charWidth;
    int charHeight;
};

struct ModelProfile {
    QString name;            // "fn" (default), "fm" (legacy fiscal memory), "fn254", "kiosk"
    int modelId = 0;         // model parameter 32 and UModel of the device metrics
    QString description;     // UDescription
    int majorType = 0, minorType = 0;
    int protocolMajor = 1, protocolMinor = 0;
    int codePage = 2;        // UCodePage: 2 = Russian
    bool capFN = true;
    // Its printer answers the IBM-protocol status requests.
    bool ibmPrinter = false;
    QVector<ModelParam> params;
    QVector<FontMetrics> fonts; // font 1 first
    QString softVersion, fmSoftVersion;
    int softBuild = 0, fmBuild = 0;
    QString softDate, fmSoftDate; // dd.MM.yyyy

    const ModelParam* param(int number) const;
    // A model parameter that is a flag; false when the model has no such parameter.
    bool flag(int number) const;
};

QStringList profileNames();
// The named profile; the default profile for an unknown name.
ModelProfile profileByName(const QString& name);
QString defaultProfileName();

} // namespace vkkt
