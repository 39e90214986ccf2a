#pragma once
// The driver's own table editor: the register's tables, each as a grid of its cells (row,
// field, name, value, type, limits); an edited value is written to the register at once.
#include <QDialog>
#include <QVector>

class QLabel;
class QListWidget;
class QTableWidget;
class QTableWidgetItem;

namespace zelmor {

class Zelmor;

class TablesDialog : public QDialog {
    Q_OBJECT
public:
    enum Column { ColRow, ColField, ColName, ColValue, ColType, ColMin, ColMax, ColumnCount };
    // More cells than this are not read in one go.
    static constexpr int MaxCells = 4096;

    explicit TablesDialog(Zelmor& driver, QWidget* parent = nullptr);

    // The code that ended the table list when it was not the normal end (93), else 0.
    int listError() const { return m_listError; }
    // Shows the table of this number (an item of the list); false when it is not there.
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
    void loadGrid(int table);
    void cellChanged(QTableWidgetItem* item);
    void setStatus(const QString& text);
    QString resultText() const;

    Zelmor& m_driver;
    QListWidget* lstTables;
    QTableWidget* grdCells;
    QLabel* lblStatus;
    int m_table = 0;
    QVector<Field> m_fields;
    int m_listError = 0;
};

} // namespace zelmor
