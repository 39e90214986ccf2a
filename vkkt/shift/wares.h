#pragma once
// The register's ware base: wares by code (name, price, department, tax groups). Items sold by
// ware code take their data from here; what the open receipt and the shift sold, bought and
// returned of a ware are its registers. The base is kept with the state.
#include "vkkt/core/device.h"
#include "vkkt/shift/shift.h"
#include "protocol/currency.h"

#include <QMap>
#include <QString>

#include <array>

namespace vkkt {

struct Ware {
    QString name;
    zelmor::Currency price;
    int department = 0;                // 0: the register's default at sale time
    std::array<int, 4> taxes{};        // tax groups, 0 none
};

class WareBase : public DeviceModule {
public:
    static constexpr int MaxWares = 1000;
    static constexpr int MaxCode = 999999;
    static constexpr int MaxName = 128; // what an item's name may hold

    explicit WareBase(Device& device) : m_device(device) {}

    QString key() const override { return QStringLiteral("wares"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    // 0, or the register's code; nothing changes unless 0.
    int read(int code, Ware& ware);
    // What the open receipt holds of the ware, by Kind.
    std::array<zelmor::Currency, KindCount> inReceipt(int code) const;
    int update(int code, const Ware& ware);
    int remove(int code);


    int count() const { return int(m_wares.size()); }

private:
    Device& m_device;
    QMap<int, Ware> m_wares;
};

struct ReceiptLine;

// An item sold by its code (UseWareCode) takes the ware's name, price, department and tax group
// (none: the register's default tax), so that the ware's registers move with it; the rest of the
// line is the caller's. 0, or the register's code for a code the base does not hold.
int takeWare(Device& d, const Context& c, ReceiptLine& l);

void registerWareCommands(Device& d);

} // namespace vkkt
