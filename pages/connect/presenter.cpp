/*
 * Builds the receipt-presenter page: a result memo sits on the left and a column of buttons on the
 * right. Each button runs one driver command as an operation through ConnectOperation. The status
 * button reads the register state and writes the presenter's two paper sensors into the memo.
 */
#include "pages/connect/presenter.h"
#include "pages/connect/controls.h"
#include "driver/untdriver.h"
#include "shell/operation.h"
#include "shell/resultmemo.h"
#include "shell/untutil.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace connectform;

TfmPresenter::TfmPresenter(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmPresenter"));
    setWindowTitle(tr_("Презентер"));
    FMemo = CreateResultMemo(this, QStringLiteral("Memo"));

    auto* buttons = new QVBoxLayout;
    // Each button gets its object name and hint, is added to the column in call order, and runs
    // its body as an operation when clicked.
    auto button = [&](const QString& caption, const char* name, const char* hint, std::function<void()> body) {
        auto* b = named(new QPushButton(caption, this), name, hint);
        buttons->addWidget(b);
        ConnectOperation(b, this, std::move(body));
    };
    // The output type is set before OutputReceipt, so the three output buttons differ only in this
    // value: 0, 1 or 2, matched to the captions they are given.
    auto output = [this](int how) {
        return [this, how] {
            Driver().setReceiptOutputType(how);
            Check(Driver().OutputReceipt());
        };
    };
    button(tr_("Выдать чек"), "btnOutputReceipt", "OutputReceipt", output(0));
    button(tr_("Фиксировать чек"), "btnRetainReceipt", "OutputReceipt", output(1));
    button(tr_("Выдать чек с фиксацией"), "btnOutputRetained", "OutputReceipt", output(2));
    button(tr_("Открыть заслонку"), "btnOpenScreen", "OpenScreen", [this] { Check(Driver().OpenScreen()); });
    button(tr_("Закрыть заслонку"), "btnCloseScreen", "CloseScreen", [this] { Check(Driver().CloseScreen()); });
    button(tr_("Получить состояние"), "btnGetStatus", "GetECRStatus", [this] { ReadStatus(); });
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FMemo, 1);
    layout->addLayout(buttons);
}

void TfmPresenter::ReadStatus()
{
    // The memo is cleared first so only the latest reading shows, and the sensor lines are written
    // only after Check has seen GetECRStatus's result.
    FMemo->clear();
    TDriver& d = Driver();
    Check(d.GetECRStatus());
    FMemo->appendPlainText(tr_("Бумага на входе в накопитель") + u' ' + BoolToYesNo(d.PresenterIn()));
    FMemo->appendPlainText(tr_("Бумага на выходе из накопителя") + u' ' + BoolToYesNo(d.PresenterOut()));
}
