/*
 * Shows the register's tables as a three-level tree of tables, rows and fields, and writes edited
 * field values straight to the register. Tables are listed once when the dialog is built. Rows and
 * fields are created lazily the first time their parent is expanded, which is then marked with
 * RoleFilled. Field structures are cached per table in m_fields. Every change the code makes to
 * the tree is done under a QSignalBlocker, so itemChanged reaches valueChanged only for user
 * edits. All per-item data sits in column ColName under the custom roles.
 */
#include "zelmor/tablesdialog.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelmor {

namespace {
// Table numbers are one byte: the list ends there whatever the register says.
constexpr int MaxTableNumber = 255;
// Roles stored in column ColName. RoleSaved holds the value last known to be in the register,
// RoleFilled marks an item whose children are loaded, and RoleCount holds a table's row count.
enum Role { RoleKind = Qt::UserRole, RoleTable, RoleRow, RoleField, RoleSaved, RoleFilled, RoleCount };
enum Kind { KindTable, KindRow, KindField };
} // namespace

TablesDialog::TablesDialog(Zelmor& driver, QWidget* parent) : QDialog(parent), m_driver(driver)
{
    setObjectName(QStringLiteral("fmTables"));
    setWindowTitle(QStringLiteral("Таблицы"));

    tvTables = new QTreeWidget(this);
    tvTables->setObjectName(QStringLiteral("tvTables"));
    tvTables->setColumnCount(ColumnCount);
    tvTables->setHeaderLabels({QStringLiteral("Таблица, ряд, поле"), QStringLiteral("Значение"), QStringLiteral("Тип"),
                               QStringLiteral("Мин."), QStringLiteral("Макс.")});
    tvTables->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the value is edited: a double click or F2 on a field opens its value.
    tvTables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvTables->setUniformRowHeights(true);
    QHeaderView* header = tvTables->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(ColName, QHeaderView::Interactive);
    header->resizeSection(ColName, 380);
    header->resizeSection(ColValue, 220);
    for (int c : {int(ColType), int(ColMin), int(ColMax)})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tvTables, 1);
    layout->addWidget(lblStatus);
    layout->addWidget(buttons);

    connect(tvTables, &QTreeWidget::itemExpanded, this, &TablesDialog::fill);
    // itemChanged fires for user edits only, since programmatic changes are made with signals
    // blocked.
    connect(tvTables, &QTreeWidget::itemChanged, this, &TablesDialog::valueChanged);
    const auto edit = [this](QTreeWidgetItem* item) {
        if (item && item->data(ColName, RoleKind).toInt() == KindField)
            tvTables->editItem(item, ColValue);
    };
    connect(tvTables, &QTreeWidget::itemDoubleClicked, this, [edit](QTreeWidgetItem* item, int) { edit(item); });
    // Both signals lead to the same check, so F2 aside, the value opens for editing only on field
    // items.
    connect(tvTables, &QTreeWidget::itemActivated, this, [edit](QTreeWidgetItem* item, int) { edit(item); });

    loadTables();
    if (tvTables->topLevelItemCount() > 0)
        tvTables->setCurrentItem(tvTables->topLevelItem(0));
    resize(960, 600);
}

QString TablesDialog::resultText() const
{
    // Formats the result of the last driver call as "(code) description".
    return QStringLiteral("(%1) %2").arg(m_driver.ResultCode()).arg(m_driver.ResultCodeDescription());
}

void TablesDialog::setStatus(const QString& text) { lblStatus->setText(text); }

void TablesDialog::loadTables()
{
    // Signals are blocked so that creating items raises no itemChanged.
    const QSignalBlocker block(tvTables);
    // The first D_NOTABLE ends the list. Any other failure is kept in m_listError and shown, and
    // the tables listed up to that point remain.
    for (int n = 1; n <= MaxTableNumber; ++n) {
        m_driver.setTableNumber(n);
        const int rc = m_driver.GetTableStruct();
        if (rc == D_NOTABLE)
            break;
        if (rc != 0) {
            m_listError = rc;
            setStatus(resultText());
            break;
        }
        auto* item = new QTreeWidgetItem(tvTables);
        item->setText(ColName, QStringLiteral("%1. %2").arg(n).arg(m_driver.TableName()));
        item->setText(ColType, QStringLiteral("рядов: %1, полей: %2").arg(m_driver.RowNumber()).arg(m_driver.FieldNumber()));
        item->setData(ColName, RoleKind, KindTable);
        item->setData(ColName, RoleTable, n);
        // The row count is stored here so fillRows needs no further query.
        item->setData(ColName, RoleCount, m_driver.RowNumber());
        // The expand arrow is shown before any children exist, so itemExpanded can fire and
        // trigger the fill.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
}

const QVector<TablesDialog::Field>* TablesDialog::fields(int table)
{
    // A table's field list is read from the register only once and served from m_fields after
    // that.
    if (const auto it = m_fields.constFind(table); it != m_fields.constEnd())
        return &it.value();
    m_driver.setTableNumber(table);
    if (m_driver.GetTableStruct() != 0) {
        setStatus(resultText());
        // On failure nothing is cached, so the next call asks the register again; the status shows
        // the driver's result.
        return nullptr;
    }
    const int count = m_driver.FieldNumber();
    QVector<Field> list;
    for (int f = 1; f <= count; ++f) {
        m_driver.setTableNumber(table);
        m_driver.setFieldNumber(f);
        m_driver.setRowNumber(1);
        if (m_driver.GetFieldStruct() != 0) {
            setStatus(resultText());
            return nullptr;
        }
        // A nonzero FieldType marks a string field.
        list.append({m_driver.FieldName(), m_driver.FieldType() != 0, m_driver.FieldSize(), m_driver.MINValueOfField(),
                     m_driver.MAXValueOfField()});
    }
    return &*m_fields.insert(table, list);
}

void TablesDialog::fill(QTreeWidgetItem* item)
{
    // RoleFilled is set only after a successful fill, so a fill that failed is retried on the next
    // expansion.
    if (!item || item->data(ColName, RoleFilled).toBool())
        return;
    const int kind = item->data(ColName, RoleKind).toInt();
    if (kind == KindTable)
        fillRows(item);
    else if (kind == KindRow)
        fillFields(item);
}

void TablesDialog::fillRows(QTreeWidgetItem* table)
{
    const QSignalBlocker block(tvTables);
    const int number = table->data(ColName, RoleTable).toInt();
    const int rows = table->data(ColName, RoleCount).toInt();
    // At most MaxRows row items are created, and the status says how many of the table's rows are
    // shown.
    const int shown = qMin(rows, MaxRows);
    for (int r = 1; r <= shown; ++r) {
        auto* row = new QTreeWidgetItem(table);
        row->setText(ColName, QStringLiteral("Ряд %1").arg(r));
        row->setData(ColName, RoleKind, KindRow);
        row->setData(ColName, RoleTable, number);
        row->setData(ColName, RoleRow, r);
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }
    table->setData(ColName, RoleFilled, true);
    // The status is cleared when every row fits.
    setStatus(shown < rows ? QStringLiteral("Показаны ряды 1-%1 из %2").arg(shown).arg(rows) : QString());
}

void TablesDialog::fillFields(QTreeWidgetItem* row)
{
    const int table = row->data(ColName, RoleTable).toInt();
    const int r = row->data(ColName, RoleRow).toInt();
    // Without the field list, the row stays unfilled and the status shows the driver's error.
    const QVector<Field>* list = fields(table);
    if (!list)
        return;
    const QSignalBlocker block(tvTables);
    for (int f = 1; f <= list->size(); ++f) {
        m_driver.setTableNumber(table);
        m_driver.setRowNumber(r);
        m_driver.setFieldNumber(f);
        if (m_driver.ReadTable() != 0) {
            // What was read stays; the row is read again the next time it opens.
            setStatus(resultText());
            // The field items created so far are deleted and RoleFilled stays unset, so the next
            // expansion reads the whole row again.
            qDeleteAll(row->takeChildren());
            return;
        }
        const Field& fd = (*list)[f - 1];
        const QString value = fd.isString ? m_driver.ValueOfFieldString() : QString::number(m_driver.ValueOfFieldInteger());
        auto* item = new QTreeWidgetItem(row);
        item->setText(ColName, QStringLiteral("%1. %2").arg(f).arg(fd.name));
        item->setToolTip(ColName, fd.name); // long names are cut in the tree
        item->setText(ColValue, value);
        item->setData(ColName, RoleKind, KindField);
        item->setData(ColName, RoleTable, table);
        item->setData(ColName, RoleRow, r);
        item->setData(ColName, RoleField, f);
        // The saved text is used later to tell a real edit from an unchanged one and to restore
        // the value after a refusal.
        item->setData(ColName, RoleSaved, value);
        item->setText(ColType, fd.isString ? QStringLiteral("Строка (%1)").arg(fd.size) : QStringLiteral("Число (%1 байт)").arg(fd.size));
        item->setText(ColMin, fd.isString ? QString() : QString::number(fd.min));
        item->setText(ColMax, fd.isString ? QString() : QString::number(fd.max));
        // Only field items become editable.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    row->setData(ColName, RoleFilled, true);
}

QTreeWidgetItem* TablesDialog::tableItem(int table)
{
    // This is a linear search on RoleTable over the top-level items.
    for (int i = 0; i < tvTables->topLevelItemCount(); ++i)
        if (tvTables->topLevelItem(i)->data(ColName, RoleTable).toInt() == table)
            return tvTables->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* TablesDialog::rowItem(int table, int row)
{
    QTreeWidgetItem* t = tableItem(table);
    if (!t)
        return nullptr;
    // fill creates the rows if needed. Row r sits at child r - 1, and a row beyond the shown cap
    // gives nullptr.
    fill(t);
    return row >= 1 && row <= t->childCount() ? t->child(row - 1) : nullptr;
}

QTreeWidgetItem* TablesDialog::fieldItem(int table, int row, int field)
{
    QTreeWidgetItem* r = rowItem(table, row);
    if (!r)
        return nullptr;
    // If reading the fields failed, the row has no children and nullptr is returned.
    fill(r);
    return field >= 1 && field <= r->childCount() ? r->child(field - 1) : nullptr;
}

bool TablesDialog::showTable(int number)
{
    QTreeWidgetItem* t = tableItem(number);
    if (!t)
        return false;
    // Signals are not blocked here, so expanding the item raises itemExpanded and fills its rows.
    t->setExpanded(true);
    tvTables->setCurrentItem(t);
    tvTables->scrollToItem(t);
    return true;
}

void TablesDialog::valueChanged(QTreeWidgetItem* item, int column)
{
    // Edits to other columns and to non-field items are ignored.
    if (!item || column != ColValue || item->data(ColName, RoleKind).toInt() != KindField)
        return;
    const int table = item->data(ColName, RoleTable).toInt();
    const int row = item->data(ColName, RoleRow).toInt();
    const int field = item->data(ColName, RoleField).toInt();
    const QVector<Field>* list = fields(table);
    if (!list || field < 1 || field > list->size())
        return;
    const Field& fd = (*list)[field - 1];
    const QString saved = item->data(ColName, RoleSaved).toString();
    const QString text = item->text(ColValue);
    // An editor that closes with the text unchanged causes no write.
    if (text == saved)
        return;
    auto refuse = [&](const QString& why) {
        // The old text is put back with signals blocked, so the restore does not re-enter
        // valueChanged.
        const QSignalBlocker block(tvTables);
        item->setText(ColValue, saved);
        setStatus(QStringLiteral("Таблица %1, ряд %2, поле %3: %4").arg(table).arg(row).arg(field).arg(why));
    };

    m_driver.setTableNumber(table);
    m_driver.setRowNumber(row);
    m_driver.setFieldNumber(field);
    if (fd.isString) {
        m_driver.setValueOfFieldString(text);
    } else {
        bool ok = false;
        // Surrounding spaces are ignored, so " 12 " is written as 12, while "1.5" is refused.
        const qint64 v = text.trimmed().toLongLong(&ok);
        if (!ok) {
            refuse(QStringLiteral("\"%1\" не является целым числом").arg(text));
            return;
        }
        // The range is checked here before anything reaches the register.
        if (v < fd.min || v > fd.max) {
            refuse(QStringLiteral("значение вне диапазона %1..%2").arg(fd.min).arg(fd.max));
            return;
        }
        m_driver.setValueOfFieldInteger(v);
    }
    // On a failed write the old text returns and the status shows the driver's code and
    // description.
    if (m_driver.WriteTable() != 0) {
        refuse(resultText());
        return;
    }
    // What the register keeps, as it answered.
    const QString stored = fd.isString ? m_driver.ValueOfFieldString() : QString::number(m_driver.ValueOfFieldInteger());
    // Signals are blocked so that showing the stored value does not trigger another write.
    const QSignalBlocker block(tvTables);
    item->setText(ColValue, stored);
    // Later edits are compared against the register's answer, not against what was typed.
    item->setData(ColName, RoleSaved, stored);
    setStatus(QStringLiteral("Таблица %1, ряд %2, поле %3: записано").arg(table).arg(row).arg(field));
}

} // namespace zelmor
