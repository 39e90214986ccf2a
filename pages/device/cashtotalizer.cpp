/*
 * Lists register contents into the memo, one line each, through registerlist::Run with the stop
 * button. It covers the cash registers 0..255 through GetCashReg and the extended range 4096..4522
 * through GetCashRegEx. A third button runs the driver's FN counter synchronisation inside the
 * operation bracket.
 */
#include "pages/device/cashtotalizer.h"

#include "driver/untdriver.h"
#include "pages/device/registerlist.h"
#include "pages/receipt/receiptform.h"
#include "shell/busy.h"
#include "shell/format.h"
#include "shell/operation.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

// The extended registers that hold a count, not an amount.
constexpr std::array<int, 27> CountRegisters = {4228, 4229, 4230, 4243, 4256, 4269, 4282, 4283, 4285,
                                                4287, 4289, 4291, 4292, 4293, 4306, 4319, 4332, 4345,
                                                4346, 4348, 4350, 4352, 4354, 4355, 4357, 4359, 4361};

} // namespace

TfmCashTotalizer::TfmCashTotalizer(QWidget* parent) : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo")))
{
    setObjectName(QStringLiteral("fmCashTotalizer"));
    setWindowTitle(tr_("Денежные регистры"));

    auto* btnRead = button(this, "btnReadCashRegisters", tr_("Прочитать денежные регистры"), QStringLiteral("GetCashReg"));
    auto* btnReadEx = button(this, "btnReadCashRegistersEx", tr_("Прочитать расширенные регистры (К)"), QStringLiteral("GetCashRegEx"));
    auto* btnSync = button(this, "btnFNCountersSync", tr_("Синхронизировать регистры с счетчиками ФН"), QStringLiteral("FNCountersSync"));
    btnStop = button(this, "btnStop", tr_("Прервать"), QString());
    btnStop->setEnabled(false);
    connect(btnRead, &QPushButton::clicked, this, [this] { ReadCashRegisters(); });
    connect(btnReadEx, &QPushButton::clicked, this, [this] { ReadCashRegistersEx(); });
    ConnectOperation(btnSync, this, [this] { Check(Driver().FNCountersSync()); });
    // Pressed while a listing runs, so outside the operation bracket.
    connect(btnStop, &QPushButton::clicked, this, [] { TShellBusy::Instance().RequestStop(); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnRead, btnReadEx, btnSync, btnStop})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(FMemo, 1);
    body->addLayout(buttons);
    setBody(this, body);
}

void TfmCashTotalizer::ReadCashRegisters()
{
    registerlist::Run(this, btnStop, FMemo, [](MemoWriter& w) {
        TDriver& D = Driver();
        registerlist::AddCaption(w, tr_(" ДЕНЕЖНЫЕ РЕГИСТРЫ:"));
        // 256 registers, each queried in turn; registerlist::Step runs before every query.
        for (int n = 0; n <= 255; ++n) {
            registerlist::Step();
            D.setRegisterNumber(n);
            // Any nonzero code hands over to registerlist::Fail, before the line for that register
            // is written.
            if (D.GetCashReg() != 0)
                registerlist::Fail();
            // The number is right-aligned in 3 places and the name left-justified in 56, so the
            // values line up.
            w.AddDirect(Format(QStringLiteral(" %3d.%-56s : %s"), {n, D.NameCashReg(), D.AmountToStr(D.ContentsOfCashRegister())}));
        }
    });
}

void TfmCashTotalizer::ReadCashRegistersEx()
{
    registerlist::Run(this, btnStop, FMemo, [](MemoWriter& w) {
        TDriver& D = Driver();
        registerlist::AddCaption(w, tr_(" ДЕНЕЖНЫЕ РЕГИСТРЫ (К):"));
        // 427 extended registers, from 4096 through 4522 inclusive.
        for (int n = 4096; n <= 4522; ++n) {
            registerlist::Step();
            D.setRegisterNumber(n);
            if (D.GetCashRegEx() != 0)
                registerlist::Fail();
            const zelmor::Currency v = D.ContentsOfCashRegister();
            // A count register such as 4228 shows the raw units as an integer; every other
            // register goes through AmountToStr as money.
            const QString text = std::binary_search(CountRegisters.begin(), CountRegisters.end(), n)
                                     ? QString::number(v.units())
                                     : D.AmountToStr(v);
            w.AddDirect(Format(QStringLiteral(" %3d.%-56s : %s"), {n, D.NameCashRegEx(), text}));
        }
    });
}
