#pragma once
// What the service centre sets in the register: its password and the 16-byte authorization key.
// The key is written and reset, never read back.
#include "vkkt/core/device.h"

namespace vkkt {

class ServiceState : public DeviceModule {
public:
    static constexpr quint32 FactorySCPassword = 0;
    static constexpr quint32 MaxSCPassword = 99999999; // eight digits
    static constexpr int AuthKeySize = 16;

    QString key() const override { return QStringLiteral("service"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    quint32 scPassword = FactorySCPassword;
    QByteArray authKey; // empty: none written
};

// The authorization key from its hex text (blanks between digits allowed); empty when it is not
// exactly AuthKeySize bytes.
QByteArray parseAuthKey(const QString& text);

// The technological reset: tables to their factory values (the factory number stays), the
// shift's and receipts' totals cleared, amounts with kopecks, the service settings as shipped.
// The FN and its documents are not touched.
void technologicalReset(Device& d);

} // namespace vkkt
