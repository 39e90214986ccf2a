// Device table commands: structure and values.
#include "vkkt/core/commands.h"
#include "vkkt/core/device.h"
#include "vkkt/ofd/network.h"
#include "protocol/resultcodes.h"

#include <iterator>

namespace vkkt {

using namespace zelmor;
using P = PropId;

namespace {

void putFieldStruct(FieldValues& out, const FieldDef& f)
{
    out.set(P::FieldName, f.name);
    out.set(P::FieldType, f.isString);
    out.set(P::FieldSize, f.size);
    out.set(P::MINValueOfField, qlonglong(f.isString ? 0 : f.min));
    out.set(P::MAXValueOfField, qlonglong(f.isString ? 0 : f.max));
}

// What the table initialisation keeps: the registration written by the FN (a register cannot
// forget whom it is registered to; its table is the model's) and the exchange settings (the
// link it is reached by).
constexpr int ExchangeTable = 11;

} // namespace

void registerTableCommands(Device& d)
{
    // Factory values for every table; with a shift open the register refuses, as the shift's
    // receipts were made under the settings it has.
    d.addCommand(MethodId::InitTable, Access::Admin, [&d](Context&) {
        if (d.state().sessionOpen)
            return int(D_SHIFTOPEN);
        const TableLayout& l = d.modelProfile().layout;
        // Where the extended modes and reasons live outside the FN table, they are still what
        // the FN registered.
        const TableCell registered[] = {l.workModeEx, l.reasonMask};
        QVariant kept[std::size(registered)];
        for (std::size_t i = 0; i < std::size(registered); ++i)
            kept[i] = d.tables().value(registered[i].table, 1, registered[i].field);
        d.tables().resetValues({l.fnTable, ExchangeTable});
        for (std::size_t i = 0; i < std::size(registered); ++i)
            if (kept[i].isValid())
                d.tables().setValue(registered[i].table, 1, registered[i].field, kept[i]);
        d.markDirty();
        return 0;
    });

    d.addCommand(MethodId::GetTableStruct, Access::Operator, [&d](Context& c) {
        const TableDef* t = d.tables().table(c.in.toInt(P::TableNumber));
        if (!t)
            return int(D_NOTABLE);
        c.out.set(P::TableName, t->name);
        c.out.set(P::RowNumber, t->rows);
        c.out.set(P::FieldNumber, int(t->fields.size()));
        return 0;
    });

    d.addCommand(MethodId::GetFieldStruct, Access::Operator, [&d](Context& c) {
        const FieldDef* f = d.tables().field(c.in.toInt(P::TableNumber), c.in.toInt(P::FieldNumber));
        if (!f)
            return int(D_NOTABLE);
        putFieldStruct(c.out, *f);
        return 0;
    });

    d.addCommand(MethodId::ReadTable, Access::Operator, [&d](Context& c) {
        const int table = c.in.toInt(P::TableNumber), row = c.in.toInt(P::RowNumber), field = c.in.toInt(P::FieldNumber);
        const TableDef* t = d.tables().table(table);
        const FieldDef* f = d.tables().field(table, field);
        if (!t || !f || row < 1 || row > t->rows)
            return int(D_NOTABLE);
        // The network tables show the link as it is now (an address obtained meanwhile).
        if (table == d.modelProfile().layout.netTable || table == 22)
            if (auto* net = d.module<NetworkModel>())
                net->refresh(d);
        const QVariant v = d.tables().value(table, row, field);
        putFieldStruct(c.out, *f);
        if (f->isString) {
            c.out.set(P::ValueOfFieldString, v.toString());
            c.out.set(P::ValueOfFieldInteger, qlonglong(0));
        } else {
            c.out.set(P::ValueOfFieldInteger, qlonglong(v.toLongLong()));
            c.out.set(P::ValueOfFieldString, QString::number(v.toLongLong()));
        }
        return 0;
    });

    // The password is checked here: which one is needed depends on the table.
    d.addCommand(MethodId::WriteTable, Access::None, [&d](Context& c) {
        const int table = c.in.toInt(P::TableNumber), row = c.in.toInt(P::RowNumber), field = c.in.toInt(P::FieldNumber);
        const TableDef* t = d.tables().table(table);
        const FieldDef* f = d.tables().field(table, field);
        if (!t || !f || row < 1 || row > t->rows)
            return int(D_NOTABLE);
        const int access = f->writeAccess >= 0 ? f->writeAccess : t->writeAccess;
        if (access == 2) {
            if (c.password != Device::ServicePassword) // the service table's, fixed by the firmware
                return int(D_WRONGPASSWORD);
        } else {
            const int rc = d.checkPassword(c.password, access == 1 ? Access::Admin : Access::Operator, c.operatorNumber);
            if (rc != 0)
                return rc;
        }
        QVariant v;
        if (f->isString) {
            v = c.in.toString(P::ValueOfFieldString);
        } else {
            // Numeric fields take the integer, or decimal text when the caller wrote the string.
            const QString text = c.in.toString(P::ValueOfFieldString).trimmed();
            if (!text.isEmpty()) {
                bool ok = false;
                const qlonglong n = text.toLongLong(&ok);
                if (!ok)
                    return int(D_BADPARAM);
                v = n;
            } else {
                v = qlonglong(c.in.toInt64(P::ValueOfFieldInteger));
            }
        }
        const int rc = d.tables().setValue(table, row, field, v);
        if (rc != 0)
            return rc;
        d.markDirty();
        const QVariant stored = d.tables().value(table, row, field);
        putFieldStruct(c.out, *f);
        if (f->isString) {
            c.out.set(P::ValueOfFieldString, stored.toString());
        } else {
            c.out.set(P::ValueOfFieldInteger, qlonglong(stored.toLongLong()));
            c.out.set(P::ValueOfFieldString, QString::number(stored.toLongLong()));
        }
        return 0;
    });
}

} // namespace vkkt
