/*
 * Provides the driver's remote-mode page. A computer name and a chosen COM port feed ServerConnect
 * and LockPort, and the button column also releases ports, creates the driver object and deletes
 * it. Initialize fills the port list. Each show copies the driver's current port and computer name
 * back into the fields, but only while a driver object exists, so showing the page does not call
 * Driver(). Deleting is refused while the shell is busy or notify jobs are active.
 */
#include "pages/connect/printserver.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/busy.h"
#include "shell/hostnamedialog.h"
#include "shell/notifythread.h"
#include "shell/operation.h"
#include "shell/opresult.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

using namespace connectform;

// The number of ports offered in the combo box; index i stands for port i + 1.
constexpr int PortCount = 256;

} // namespace

TfmPrintServer::TfmPrintServer(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPrintServer"));
    setWindowTitle(tr_("Сервер печати"));

    edtComputerName = named(new QLineEdit(this), "edtComputerName", "ComputerName");
    edtComputerName->setMaxLength(4096);
    auto* btnBrowse = named(new QPushButton(QStringLiteral("..."), this), "btnComputerName");
    // The width is one and a half times the button's hint height, giving a narrow box for the
    // "..." caption.
    btnBrowse->setFixedWidth(btnBrowse->sizeHint().height() * 3 / 2);
    cbCOMNumber = named(new QComboBox(this), "cbCOMNumber", "ComNumber");

    auto* grid = new QGridLayout;
    auto* l1 = new QLabel(tr_("Имя компьютера:"), this);
    l1->setBuddy(edtComputerName);
    grid->addWidget(l1, 0, 0);
    grid->addWidget(edtComputerName, 0, 1);
    grid->addWidget(btnBrowse, 0, 2);
    auto* l2 = new QLabel(tr_("COM порт:"), this);
    l2->setBuddy(cbCOMNumber);
    grid->addWidget(l2, 1, 0);
    grid->addWidget(cbCOMNumber, 1, 1);
    grid->setColumnMinimumWidth(1, 220);

    auto* buttons = new QVBoxLayout;
    auto button = [&](const QString& caption, const char* name, const char* hint, std::function<void()> body) {
        auto* b = named(new QPushButton(caption, this), name, hint);
        buttons->addWidget(b);
        ConnectOperation(b, this, std::move(body));
    };
    button(tr_("Подключиться к серверу"), "btnServerConnect", "ServerConnect", [this] {
        TDriver& D = Driver();
        D.setComputerName(edtComputerName->text());
        // The note is set only on a zero result, and it shows the computer name and TCP port the
        // driver reports after the call.
        if (D.ServerConnect() == 0)
            SetOperationNote(tr_("подключено к серверу %1, порт %2").arg(D.ComputerName()).arg(D.TCPPort()));
    });
    button(tr_("Отключиться от сервера"), "btnServerDisconnect", "ServerDisconnect", [] { Driver().ServerDisconnect(); });
    button(tr_("Занять порт"), "btnLockPort", "LockPort", [this] {
        // The combo index is zero-based and port numbers start at 1, so index 0 becomes port 1.
        Driver().setComNumber(cbCOMNumber->currentIndex() + 1);
        Driver().LockPort();
    });
    button(tr_("Освободить порт"), "btnUnlockPort", "UnlockPort", [] { Driver().UnlockPort(); });
    button(tr_("Освободить порт (администратор)"), "btnAdminUnlockPort", "AdminUnlockPort", [] { Driver().AdminUnlockPort(); });
    button(tr_("Освободить порты (администратор)"), "btnAdminUnlockPorts", "AdminUnlockPorts", [] { Driver().AdminUnlockPorts(); });
    auto* btnDelete = named(new QPushButton(tr_("Удалить драйвер"), this), "btnDeleteDriver");
    auto* btnCreate = named(new QPushButton(tr_("Создать драйвер"), this), "btnCreateDriver");
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnCreate);
    buttons->addStretch(1);
    // Delete is not an operation like the other buttons. It runs inside Guarded, and that is where
    // the error DeleteDriver throws when the driver is busy is raised.
    connect(btnDelete, &QPushButton::clicked, this, [this] { Guarded(this, [this] { DeleteDriver(); }); });
    // DriverExists is read before Driver(), which is called here to create the object. The note
    // then tells whether the object already existed.
    ConnectOperation(btnCreate, this, [] {
        const bool existed = DriverExists();
        Driver();
        SetOperationNote(existed ? tr_("Объект драйвера уже создан") : tr_("Объект драйвера создан"));
    });
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        Guarded(this, [this] {
            QString name;
            // The field changes only when the dialog returns true; otherwise the typed name stays.
            if (BrowseComputer(this, name, tr_("Укажите имя компьютера")))
                edtComputerName->setText(name);
        });
    });

    auto* fields = new QVBoxLayout;
    fields->addLayout(grid);
    fields->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
}

void TfmPrintServer::Initialize()
{
    cbCOMNumber->clear();
    AddComPorts(cbCOMNumber, PortCount);
    cbCOMNumber->setCurrentIndex(0);
}

void TfmPrintServer::showEvent(QShowEvent* e)
{
    // The base handling runs first. Without a driver object the fields keep their contents, and
    // Driver() is not called.
    TPage::showEvent(e);
    if (!DriverExists())
        return;
    // Driver port 1 is index 0, so port 5 selects index 4. Port 0, or a port beyond the list's 256
    // entries, selects nothing, and the combo keeps its index.
    const int port = Driver().ComNumber() - 1;
    if (port >= 0 && port < cbCOMNumber->count())
        cbCOMNumber->setCurrentIndex(port);
    edtComputerName->setText(Driver().ComputerName());
}

void TfmPrintServer::DeleteDriver()
{
    // A worker that calls the driver (any page's) must not lose it under its feet.
    if (TShellBusy::Instance().IsBusy() || TNotifyThread::ActiveJobs() > 0)
        throw std::runtime_error(tr_("Драйвер занят выполняемой операцией: остановите ее и повторите").toStdString());
    // This line is reached only when the shell is idle and no notify jobs are active.
    FreeDriver();
}
