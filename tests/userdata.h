#pragma once
// What a registration and every receipt carry of the user: the name, the address and the place
// of settlement, kept in the FN's table of the register. The FN refuses a registration without
// them, so tests that register give them first.
#include "vkkt/core/device.h"

#include <QString>

#include <utility>

namespace userdata {

inline const QString User = QStringLiteral("ООО \"Ромашка\"");
inline const QString Address = QStringLiteral("г. Москва, ул. Тверская, д. 1");
inline const QString Place = QStringLiteral("Торговый зал");
// Their fields in the FN's table.
constexpr int UserField = 7, AddressField = 9, PlaceField = 14;

// Into the FN's table of a register of this process, where the table has none of its own.
inline void fill(vkkt::Device& d)
{
    d.control([](vkkt::Device& dev) {
        const int table = dev.modelProfile().layout.fnTable;
        const std::pair<int, QString> fields[] = {{UserField, User}, {AddressField, Address}, {PlaceField, Place}};
        for (const auto& [field, value] : fields)
            if (dev.tables().stringValue(table, 1, field).trimmed().isEmpty())
                dev.tables().setValue(table, 1, field, value);
    });
}

// Through a driver, on any link, as a service program writes them: 0 or the first refusal.
template <class Driver>
int write(Driver& d, int fnTable = 18)
{
    const std::pair<int, QString> fields[] = {{UserField, User}, {AddressField, Address}, {PlaceField, Place}};
    for (const auto& [field, value] : fields) {
        d.setTableNumber(fnTable);
        d.setRowNumber(1);
        d.setFieldNumber(field);
        d.setValueOfFieldString(value);
        if (const int rc = d.WriteTable())
            return rc;
    }
    return 0;
}

} // namespace userdata
