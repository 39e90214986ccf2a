/*
 * Lists the operation registers from 0 upward in the memo until the register answers that a number
 * is past its last one. The listing runs through registerlist::Run, so "Прервать" is enabled while
 * it goes and each step may stop it. Three register pairs, chosen once by whether the device has
 * an FN, also print a combined total of their low and high registers.
 */
#include "pages/device/worktotalizer.h"

#include "driver/untdriver.h"
#include "pages/device/registerlist.h"
#include "pages/receipt/receiptform.h"
#include "protocol/resultcodes.h"
#include "shell/busy.h"
#include "shell/format.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

using namespace receiptform;

namespace {

QString tr_(const char* text) { return QCoreApplication::translate("brentatest", text); }

using Pairs = std::pair<int, int>[3];
// These are the low and high register numbers of each pair; the FN and FM tables differ only in
// the second and third pairs.
constexpr Pairs PairsFN = {{185, 186}, {196, 197}, {198, 199}};
constexpr Pairs PairsFM = {{185, 186}, {195, 196}, {197, 198}};

} // namespace

// Joins the lower 16 bits of each value, High on top. For example, Low = 5 and High = 2 give 2 ×
// 65536 + 5 = 131077.
int TfmWorkTotalizer::PairTotal(int Low, int High) { return int(quint32(High & 0xFFFF) << 16 | quint32(Low & 0xFFFF)); }

TfmWorkTotalizer::TfmWorkTotalizer(QWidget* parent) : TPage(parent), FMemo(CreateResultMemo(this, QStringLiteral("Memo")))
{
    setObjectName(QStringLiteral("fmWorkTotalizer"));
    setWindowTitle(tr_("Операционные регистры"));

    auto* btnRead = button(this, "btnReadAll", tr_("Прочитать все"), QStringLiteral("GetOperationReg"));
    btnStop = button(this, "btnStop", tr_("Прервать"), QString());
    btnStop->setEnabled(false);
    connect(btnRead, &QPushButton::clicked, this, [this] { ReadAll(); });
    // Stop only raises a request; the running listing sees it at its next Step.
    connect(btnStop, &QPushButton::clicked, this, [] { TShellBusy::Instance().RequestStop(); });

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnRead);
    buttons->addWidget(btnStop);
    buttons->addStretch(1);
    auto* body = new QHBoxLayout;
    body->addWidget(FMemo, 1);
    body->addLayout(buttons);
    setBody(this, body);
}

void TfmWorkTotalizer::ReadAll()
{
    registerlist::Run(this, btnStop, FMemo, [](MemoWriter& w) {
        TDriver& D = Driver();
        // Once, before the list: asked between registers it would replace the result an error line quotes.
        const Pairs& pairs = D.CapFN() ? PairsFN : PairsFM;
        registerlist::AddCaption(w, tr_(" ОПЕРАЦИОННЫЕ РЕГИСТРЫ:"));
        int low = 0;
        // At most 256 registers, 0..255, are read; D_BADPARAM ends the loop earlier.
        for (int n = 0; n <= 255; ++n) {
            registerlist::Step();
            D.setRegisterNumber(n);
            if (D.GetOperationReg() != 0) {
                if (D.ResultCode() == zelmor::D_BADPARAM) {
                    // Past the last register: the list is complete, which is a success.
                    D.ClearResult();
                    return;
                }
                registerlist::Fail();
            }
            const int value = D.ContentsOfOperationRegister();
            bool high = false;
            // low keeps the last value read from a pair's low register; when a high register is
            // reached, its line joins that value with its own.
            for (const auto& [l, h] : pairs) {
                if (n == l)
                    low = value;
                high = high || n == h;
            }
            if (high)
                w.AddDirect(Format(QStringLiteral(" %3d.%-50s : %d (Total: %d)"), {n, D.NameOperationReg(), value, PairTotal(low, value)}));
            else
                w.AddDirect(Format(QStringLiteral(" %3d.%-50s : %d"), {n, D.NameOperationReg(), value}));
        }
    });
}
