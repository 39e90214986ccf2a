/*
 * Builds the driver's settings dialog from its current connection settings and the saved database
 * settings. The connection type decides which group box is enabled. applyToDriver, called by the
 * dialog's user, writes the edited connection fields back into the driver; the receipt folder and
 * the keep flag are only read out through receiptDbPath and keepDocuments. The connection check
 * applies the fields, asks the register for its metrics, shows the answer, then disconnects and
 * restores the earlier settings, so the driver is left configured as it was before the check.
 */
#include "zelmor/propertiesdialog.h"
#include "zelmor/driversettings.h"
#include "zelmor/portmap.h"
#include "zelmor/zelmor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelmor {

// Every child widget is parented to the dialog, and the form layouts hand their widgets to the
// group boxes, so Qt deletes them all with the dialog.
PropertiesDialog::PropertiesDialog(Zelmor& driver, QWidget* parent) : QDialog(parent), m_driver(driver)
{
    setObjectName(QStringLiteral("fmProperties"));
    setWindowTitle(QStringLiteral("Свойства драйвера"));

    cbConnectionType = new QComboBox(this);
    cbConnectionType->setObjectName(QStringLiteral("cbConnectionType"));
    cbConnectionType->addItem(QStringLiteral("Последовательный порт"), 0);
    cbConnectionType->addItem(QStringLiteral("TCP/IP"), 6);

    cbComNumber = new QComboBox(this);
    cbComNumber->setObjectName(QStringLiteral("cbComNumber"));
    cbComNumber->setEditable(true);
    // Each item's data is its COM number, which loadFromDriver and applyToDriver match on; a port
    // with no path (the virtual one) shows its description in the brackets instead.
    for (const PortEntry& p : listPorts())
        cbComNumber->addItem(QStringLiteral("COM%1 (%2)").arg(p.comNumber).arg(p.path.isEmpty() ? p.description : p.path), p.comNumber);

    cbBaudRate = new QComboBox(this);
    cbBaudRate->setObjectName(QStringLiteral("cbBaudRate"));
    for (int i = 0; i < BaudRateCount; ++i)
        cbBaudRate->addItem(QString::number(BaudRates[i]), i);

    seTimeout = new QSpinBox(this);
    seTimeout->setObjectName(QStringLiteral("seTimeout"));
    // Timeout in milliseconds, from 50 ms up to ten minutes.
    seTimeout->setRange(50, 600000);
    seTimeout->setSuffix(QStringLiteral(" мс"));

    edtHost = new QLineEdit(this);
    edtHost->setObjectName(QStringLiteral("edtHost"));
    seTCPPort = new QSpinBox(this);
    seTCPPort->setObjectName(QStringLiteral("seTCPPort"));
    seTCPPort->setRange(1, 65535);

    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    // Keeps the field to digits in the range 0 to 99999999; applyToDriver still checks the
    // conversion, since an emptied field fails it.
    edtPassword->setValidator(new QIntValidator(0, 99999999, edtPassword));

    auto* serialBox = new QGroupBox(QStringLiteral("Последовательный порт"), this);
    auto* serialForm = new QFormLayout(serialBox);
    serialForm->addRow(QStringLiteral("Порт:"), cbComNumber);
    serialForm->addRow(QStringLiteral("Скорость:"), cbBaudRate);

    auto* tcpBox = new QGroupBox(QStringLiteral("TCP/IP"), this);
    auto* tcpForm = new QFormLayout(tcpBox);
    tcpForm->addRow(QStringLiteral("Адрес:"), edtHost);
    tcpForm->addRow(QStringLiteral("Порт:"), seTCPPort);

    auto* common = new QFormLayout;
    common->addRow(QStringLiteral("Тип подключения:"), cbConnectionType);
    common->addRow(QStringLiteral("Таймаут:"), seTimeout);
    common->addRow(QStringLiteral("Пароль:"), edtPassword);

    // Where the driver keeps the fiscal documents it sees.
    edtReceiptDbPath = new QLineEdit(this);
    edtReceiptDbPath->setObjectName(QStringLiteral("edtReceiptDbPath"));
    // The placeholder shows the default folder under userDataPath(); a field left empty makes
    // receiptDbPath() return empty, which stands for that default.
    edtReceiptDbPath->setPlaceholderText(QDir::toNativeSeparators(QDir(userDataPath()).filePath(QStringLiteral("receipts"))));
    auto* btnReceiptDbPath = new QPushButton(QStringLiteral("..."), this);
    btnReceiptDbPath->setObjectName(QStringLiteral("btnReceiptDbPath"));
    btnReceiptDbPath->setMaximumWidth(32);
    auto* extraBox = new QGroupBox(QStringLiteral("Доп. параметры"), this);
    auto* extraForm = new QFormLayout(extraBox);
    auto* dbRow = new QHBoxLayout;
    dbRow->addWidget(edtReceiptDbPath, 1);
    dbRow->addWidget(btnReceiptDbPath);
    extraForm->addRow(QStringLiteral("БД чеков:"), dbRow);
    chkKeepDocuments = new QCheckBox(QStringLiteral("Сохранять документы в БД чеков"), this);
    chkKeepDocuments->setObjectName(QStringLiteral("chkKeepDocuments"));
    chkKeepDocuments->setToolTip(QStringLiteral("Каждый документ, закрытый или прочитанный через драйвер, записывается в БД чеков"));
    extraForm->addRow(QString(), chkKeepDocuments);

    auto* btnCheck = new QPushButton(QStringLiteral("Проверка связи"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheckConnection"));
    lblResult = new QLabel(this);
    lblResult->setObjectName(QStringLiteral("lblResult"));
    lblResult->setWordWrap(true);
    lblResult->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* btnTape = new QPushButton(QStringLiteral("Чековая лента..."), this);
    btnTape->setObjectName(QStringLiteral("btnTape"));
    btnTape->setToolTip(QStringLiteral("Что напечатала ККТ"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(common);
    layout->addWidget(serialBox);
    layout->addWidget(tcpBox);
    layout->addWidget(extraBox);
    auto* row = new QHBoxLayout;
    row->addWidget(btnCheck, 1);
    row->addWidget(btnTape);
    layout->addLayout(row);
    layout->addWidget(lblResult);
    layout->addWidget(buttons);

    connect(cbConnectionType, &QComboBox::currentIndexChanged, this, &PropertiesDialog::updateEnabled);
    connect(btnCheck, &QPushButton::clicked, this, &PropertiesDialog::checkConnection);
    // The chooser starts from the field's folder; a cancelled choice returns an empty string and
    // leaves the field as it was.
    connect(btnReceiptDbPath, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Папка БД чеков"), edtReceiptDbPath->text());
        if (!dir.isEmpty())
            edtReceiptDbPath->setText(QDir::toNativeSeparators(dir));
    });
    connect(btnTape, &QPushButton::clicked, this, [this] { m_driver.showTapeWindow(this); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Loading runs after the signals are connected, yet updateEnabled is still called directly:
    // when the saved type is the serial port the combo stays at index 0, currentIndexChanged does
    // not fire, and the groups would otherwise keep their initial enabled state.
    loadFromDriver();
    updateEnabled();
    resize(420, sizeHint().height());
}

void PropertiesDialog::loadFromDriver()
{
    const ConnectionSettings s = m_driver.connectionSettings();
    // Only connection type 6 maps to the TCP/IP item; any other stored value shows as the serial
    // port.
    cbConnectionType->setCurrentIndex(s.connectionType == 6 ? 1 : 0);
    // A saved COM number that is not in the list is shown as typed text, so applyToDriver parses
    // it back instead of losing it.
    const int idx = cbComNumber->findData(s.comNumber);
    if (idx >= 0)
        cbComNumber->setCurrentIndex(idx);
    else
        cbComNumber->setEditText(QStringLiteral("COM%1").arg(s.comNumber));
    // Clamped so an out-of-range stored index selects the nearest end of the list rather than no
    // item.
    cbBaudRate->setCurrentIndex(qBound(0, s.baudRate, BaudRateCount - 1));
    seTimeout->setValue(s.timeout);
    // Whichever of the two host fields the settings use fills the one edit.
    edtHost->setText(s.useIPAddress ? s.ipAddress : s.computerName);
    seTCPPort->setValue(s.tcpPort);
    edtPassword->setText(QString::number(s.password));
    const DatabaseSettings db = loadDatabaseSettings();
    edtReceiptDbPath->setText(db.receiptDbPath);
    chkKeepDocuments->setChecked(db.keepDocuments);
}

// Trimmed, and with the native separators the field shows turned back into forward slashes.
QString PropertiesDialog::receiptDbPath() const { return QDir::fromNativeSeparators(edtReceiptDbPath->text().trimmed()); }

bool PropertiesDialog::keepDocuments() const { return chkKeepDocuments->isChecked(); }

void PropertiesDialog::updateEnabled()
{
    const bool tcp = cbConnectionType->currentData().toInt() == 6;
    // The form widgets sit inside their group boxes, so enabling the parent switches the whole
    // serial or TCP group at once.
    cbComNumber->parentWidget()->setEnabled(!tcp);
    edtHost->parentWidget()->setEnabled(tcp);
}

void PropertiesDialog::applyToDriver()
{
    ConnectionSettings s = m_driver.connectionSettings();
    s.connectionType = cbConnectionType->currentData().toInt();
    int com = cbComNumber->currentData().toInt();
    // The entry counts as typed by hand when the edit text differs from the selected item's text
    // or the item carries no number. Example: "com12 extra" loses its prefix to "12 extra", and
    // its first word gives 12; text with no number leaves com at the item's data, and a com of 0
    // keeps the stored COM number.
    if (cbComNumber->currentText() != cbComNumber->itemText(cbComNumber->currentIndex()) || com == 0) {
        // Typed by hand: "COM7" or "7".
        QString t = cbComNumber->currentText().trimmed();
        if (t.startsWith(QStringLiteral("COM"), Qt::CaseInsensitive))
            t = t.mid(3);
        bool ok = false;
        const int n = t.section(u' ', 0, 0).toInt(&ok);
        if (ok && n > 0)
            com = n;
    }
    if (com > 0)
        s.comNumber = com;
    s.baudRate = cbBaudRate->currentIndex();
    s.timeout = seTimeout->value();
    s.ipAddress = edtHost->text().trimmed();
    // The host edit always goes into ipAddress with useIPAddress set, whichever field
    // loadFromDriver filled it from.
    s.useIPAddress = true;
    s.tcpPort = seTCPPort->value();
    bool ok = false;
    // An empty field fails the conversion and keeps the driver's current password.
    const int password = edtPassword->text().toInt(&ok);
    if (ok)
        s.password = password;
    m_driver.applyConnectionSettings(s);
}

void PropertiesDialog::checkConnection()
{
    // The earlier settings are kept so the check leaves the driver configured as it was, whether
    // the dialog then ends with OK or Cancel.
    const ConnectionSettings before = m_driver.connectionSettings();
    applyToDriver();
    // A zero result shows the result text followed by the register's description; any other result
    // shows its code and description.
    const int rc = m_driver.GetDeviceMetrics();
    if (rc == 0)
        lblResult->setText(QStringLiteral("(0) %1: %2").arg(m_driver.ResultCodeDescription(), m_driver.UDescription()));
    else
        lblResult->setText(QStringLiteral("(%1) %2").arg(rc).arg(m_driver.ResultCodeDescription()));
    // Disconnects before restoring, so the connection opened for the check is not left open on the
    // settings just tried.
    m_driver.Disconnect();
    m_driver.applyConnectionSettings(before);
}

} // namespace zelmor
