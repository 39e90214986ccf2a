#include "zelmor/tablesdialog.h"
#include "protocol/resultcodes.h"
#include "zelmor/zelmor.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zelmor {

namespace {
// Table numbers are one byte: the list ends there whatever the register says.
constexpr int MaxTableNumber = 255;
constexpr int RoleTable = Qt::UserRole;
constexpr int RoleSaved = Qt::UserRole + 1; // the value the register holds
} // namespace

TablesDialog::TablesDialog(Zelmor& driver, QWidget* parent) : QDialog(parent), m_driver(driver)
{
    setObjectName(QStringLiteral("fmTables"));
    setWindowTitle(QStringLiteral("Таблицы"));

    lstTables = new QListWidget(this);
    lstTables->setObjectName(QStringLiteral("lstTables"));

    grdCells = new QTableWidget(0, ColumnCount, this);
    grdCells->setObjectName(QStringLiteral("grdCells"));
    grdCells->setHorizontalHeaderLabels({QStringLiteral("Ряд"), QStringLiteral("Поле"), QStringLiteral("Наименование"),
                                         QStringLiteral("Значение"), QStringLiteral("Тип"), QStringLiteral("Мин."),
                                         QStringLiteral("Макс.")});
    grdCells->verticalHeader()->setVisible(false);
    grdCells->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCells->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                              | QAbstractItemView::AnyKeyPressed);
    grdCells->setWordWrap(false);
    grdCells->verticalHeader()->setDefaultSectionSize(grdCells->fontMetrics().height() + 6);
    QHeaderView* header = grdCells->horizontalHeader();
    header->setSectionResizeMode(ColName, QHeaderView::Stretch);
    for (int c : {int(ColRow), int(ColField), int(ColType), int(ColMin), int(ColMax)})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    header->resizeSection(ColValue, 150);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(lstTables);
    splitter->addWidget(grdCells);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 720});

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addWidget(lblStatus);
    layout->addWidget(buttons);

    connect(lstTables, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            loadGrid(item->data(RoleTable).toInt());
    });
    connect(grdCells, &QTableWidget::itemChanged, this, &TablesDialog::cellChanged);

    loadTables();
    if (lstTables->count() > 0)
        lstTables->setCurrentRow(0);
    resize(960, 560);
}

QString TablesDialog::resultText() const
{
    return QStringLiteral("(%1) %2").arg(m_driver.ResultCode()).arg(m_driver.ResultCodeDescription());
}

void TablesDialog::setStatus(const QString& text) { lblStatus->setText(text); }

void TablesDialog::loadTables()
{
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
        auto* item = new QListWidgetItem(QStringLiteral("%1. %2").arg(n).arg(m_driver.TableName()), lstTables);
        item->setData(RoleTable, n);
    }
}

bool TablesDialog::showTable(int number)
{
    for (int i = 0; i < lstTables->count(); ++i) {
        if (lstTables->item(i)->data(RoleTable).toInt() == number) {
            if (lstTables->currentRow() == i)
                loadGrid(number);
            else
                lstTables->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void TablesDialog::loadGrid(int table)
{
    const QSignalBlocker block(grdCells);
    grdCells->setRowCount(0);
    m_fields.clear();
    m_table = table;
    setStatus(QString());

    m_driver.setTableNumber(table);
    if (m_driver.GetTableStruct() != 0) {
        setStatus(resultText());
        return;
    }
    const int rows = m_driver.RowNumber();
    const int fields = m_driver.FieldNumber();
    for (int f = 1; f <= fields; ++f) {
        m_driver.setTableNumber(table);
        m_driver.setFieldNumber(f);
        m_driver.setRowNumber(1);
        if (m_driver.GetFieldStruct() != 0) {
            setStatus(resultText());
            return;
        }
        Field fd;
        fd.name = m_driver.FieldName();
        fd.isString = m_driver.FieldType();
        fd.size = m_driver.FieldSize();
        fd.min = m_driver.MINValueOfField();
        fd.max = m_driver.MAXValueOfField();
        m_fields.append(fd);
    }

    const int shownRows = fields > 0 ? qMin(rows, qMax(1, MaxCells / fields)) : 0;
    auto readOnly = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        return item;
    };
    for (int r = 1; r <= shownRows; ++r) {
        for (int f = 1; f <= fields; ++f) {
            m_driver.setTableNumber(table);
            m_driver.setRowNumber(r);
            m_driver.setFieldNumber(f);
            if (m_driver.ReadTable() != 0) {
                setStatus(resultText());
                return;
            }
            const Field& fd = m_fields[f - 1];
            const QString value = fd.isString ? m_driver.ValueOfFieldString() : QString::number(m_driver.ValueOfFieldInteger());
            const int line = grdCells->rowCount();
            grdCells->insertRow(line);
            grdCells->setItem(line, ColRow, readOnly(QString::number(r)));
            grdCells->setItem(line, ColField, readOnly(QString::number(f)));
            auto* name = readOnly(fd.name);
            name->setToolTip(fd.name); // long names are cut in the grid
            grdCells->setItem(line, ColName, name);
            auto* v = new QTableWidgetItem(value);
            v->setData(RoleSaved, value);
            grdCells->setItem(line, ColValue, v);
            grdCells->setItem(line, ColType, readOnly(fd.isString ? QStringLiteral("Строка (%1)").arg(fd.size)
                                                                  : QStringLiteral("Число (%1 байт)").arg(fd.size)));
            grdCells->setItem(line, ColMin, readOnly(fd.isString ? QString() : QString::number(fd.min)));
            grdCells->setItem(line, ColMax, readOnly(fd.isString ? QString() : QString::number(fd.max)));
        }
    }
    if (shownRows < rows)
        setStatus(QStringLiteral("Показаны ряды 1-%1 из %2").arg(shownRows).arg(rows));
}

void TablesDialog::cellChanged(QTableWidgetItem* item)
{
    if (!item || item->column() != ColValue)
        return;
    const int line = item->row();
    const int row = grdCells->item(line, ColRow)->text().toInt();
    const int field = grdCells->item(line, ColField)->text().toInt();
    if (field < 1 || field > m_fields.size())
        return;
    const Field& fd = m_fields[field - 1];
    const QString saved = item->data(RoleSaved).toString();
    auto refuse = [&](const QString& why) {
        const QSignalBlocker block(grdCells);
        item->setText(saved);
        setStatus(QStringLiteral("Ряд %1, поле %2: %3").arg(row).arg(field).arg(why));
    };

    m_driver.setTableNumber(m_table);
    m_driver.setRowNumber(row);
    m_driver.setFieldNumber(field);
    if (fd.isString) {
        m_driver.setValueOfFieldString(item->text());
    } else {
        bool ok = false;
        const qint64 v = item->text().trimmed().toLongLong(&ok);
        if (!ok) {
            refuse(QStringLiteral("\"%1\" не является целым числом").arg(item->text()));
            return;
        }
        if (v < fd.min || v > fd.max) {
            refuse(QStringLiteral("значение вне диапазона %1..%2").arg(fd.min).arg(fd.max));
            return;
        }
        m_driver.setValueOfFieldInteger(v);
    }
    if (m_driver.WriteTable() != 0) {
        refuse(resultText());
        return;
    }
    // What the register keeps, as it answered.
    const QString stored = fd.isString ? m_driver.ValueOfFieldString() : QString::number(m_driver.ValueOfFieldInteger());
    const QSignalBlocker block(grdCells);
    item->setText(stored);
    item->setData(RoleSaved, stored);
    setStatus(QStringLiteral("Ряд %1, поле %2: записано").arg(row).arg(field));
}

} // namespace zelmor
