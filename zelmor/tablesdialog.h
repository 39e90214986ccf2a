#pragma once
// The driver's own table editor: a tree of the register's tables, the rows of each and the
// fields of each row with their values, types and limits. Rows are read when their table is
// opened, values when their row is; an edited value is written to the register at once.
#include <QDialog>
#include <QMap>
#include <QVector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelmor {

class Zelmor;

class TablesDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { ColName, ColValue, ColType, ColMin, ColMax, ColumnCount };
    // Rows listed under one table at most.
    static constexpr int MaxRows = 1024;

    explicit TablesDialog(Zelmor& driver, QWidget* parent = nullptr);

    // The code that ended the table list when it was not the normal end (93), else 0.
    int listError() const { return m_listError; }
    // The item of a table, of one of its rows or of a field of a row, read from the register
    // on the way as opening it would; nullptr when there is no such.
    QTreeWidgetItem* tableItem(int table);
    QTreeWidgetItem* rowItem(int table, int row);
    QTreeWidgetItem* fieldItem(int table, int row, int field);
    // Opens the table of this number and makes it current; false when it is not there.
    bool showTable(int number);

private:
    struct Field {
        QString name;
        bool isString = false;
        int size = 0;
        qint64 min = 0;
        qint64 max = 0;
    };

    void loadTables();
    // The children of a table (its rows) or of a row (its fields), the first time it opens.
    void fill(QTreeWidgetItem* item);
    void fillRows(QTreeWidgetItem* table);
    void fillFields(QTreeWidgetItem* row);
    const QVector<Field>* fields(int table);
    void valueChanged(QTreeWidgetItem* item, int column);
    void setStatus(const QString& text);
    QString resultText() const;

    Zelmor& m_driver;
    QTreeWidget* tvTables;
    QLabel* lblStatus;
    QMap<int, QVector<Field>> m_fields; // by table, read once
    int m_listError = 0;
};

} // namespace zelmor
