#pragma once
// Device tables: structures (name, type, size, limits) and values, persisted with the device.
#include "vkkt/core/profiles.h"

#include <QJsonObject>
#include <QString>
#include <QVariant>
#include <QVector>

#include <initializer_list>
#include <map>
#include <tuple>

namespace vkkt {

struct FieldDef {
    QString name;
    bool isString = false;
    int size = 1;         // bytes: 1, 2, 4 or 8 for numbers; the maximum length of a string
    qint64 min = 0;       // numbers only
    qint64 max = 255;
    QVariant defaultValue; // qlonglong or QString; may depend on the row through defaultForRow
    int writeAccess = -1;  // as TableDef::writeAccess; -1: the table's
};

struct TableDef {
    int number = 0;
    QString name;
    int rows = 1;
    QVector<FieldDef> fields;
    // Access needed to write: 0 any operator, 1 system administrator, 2 service password.
    int writeAccess = 1;
    // Per-row defaults where rows differ (e.g. operator names and passwords).
    QVariant (*defaultForRow)(int row, int field) = nullptr; // field is 1-based; invalid = use FieldDef
};

// The table set of a model: numbers in ascending order.
QVector<TableDef> tableDefinitions(const ModelProfile& profile);

class TableStore {
public:
    // links: cells that hold one value (the second of a pair keeps it).
    void reset(const QVector<TableDef>& defs, const QVector<QPair<TableCell, TableCell>>& links = {});
    const TableDef* table(int number) const;
    const FieldDef* field(int table, int fieldNumber) const;

    // Value of an existing cell: qlonglong for numbers, QString for strings.
    QVariant value(int table, int row, int field) const;
    qint64 intValue(int table, int row, int field) const { return value(table, row, field).toLongLong(); }
    QString stringValue(int table, int row, int field) const { return value(table, row, field).toString(); }
    // Error code 0 or the device's: 93 no such table/field/row, 51 out of range or too long.
    int check(int table, int row, int field, const QVariant& v) const;
    int setValue(int table, int row, int field, const QVariant& v);

    // Every value back to its default, except the tables listed.
    void resetValues(std::initializer_list<int> keepTables);

    QJsonObject toJson() const;
    // Restores saved values over the defaults; unknown or invalid entries are skipped.
    void fromJson(const QJsonObject& o);

private:
    QVector<TableDef> m_defs;
    // Only values that differ from the defaults are stored.
    std::map<std::tuple<int, int, int>, QVariant> m_values;
    std::map<std::pair<int, int>, std::pair<int, int>> m_links; // (table, field) -> where it is kept
    QVariant defaultValue(const TableDef& t, int row, int field) const;
    // The cell that keeps the value of (table, field).
    std::pair<int, int> kept(int table, int field) const;
};

} // namespace vkkt
