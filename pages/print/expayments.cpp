/*
 * A base dialog keeps one amount edit per payment type, from first to last, and the parsed amounts
 * beside them. Two subclasses fix the ranges 3-13 and 5-16 and their form names, under which the
 * edit texts are loaded and saved. The amounts are parsed at construction, after the saved texts
 * load, and again at OK. Guarded pointers hold the registered instances.
 */
#include "pages/print/expayments.h"
#include "shell/fieldcaption.h"
#include "shell/controlparams.h"
#include "shell/operation.h"
#include "shell/untutil.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<TfmExPayments> g_exPayments;
QPointer<TfmExPayments2> g_exPayments2;
} // namespace

TExPaymentsDialog::TExPaymentsDialog(const QString& formName, int first, int last, QWidget* parent)
    : QDialog(parent), FFirst(first), FLast(last), FSumms(last - first + 1)
{
    setObjectName(formName);
    setWindowTitle(QCoreApplication::translate("brentatest", "Доп. типы оплаты"));
    auto* form = new QFormLayout;
    for (int n = first; n <= last; ++n) {
        auto* e = new QLineEdit(QStringLiteral("0"), this);
        e->setObjectName(QStringLiteral("edtSumm%1").arg(n));
        e->setMaxLength(16);
        form->addRow(QCoreApplication::translate("brentatest", "Сумма %1:").arg(n), e);
        FEdits.append(e);
    }
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(ok);
    // Loading comes before the parse below so that FSumms reflects the restored texts, not the
    // default 0s.
    LoadFormParams(this);
    // The amounts typed before a restart are parsed again; a bad one shows its error.
    Guarded(nullptr, [this] { UpdateValues(); });
}

// Saving in the destructor keeps the typed texts even when the dialog was closed without OK.
TExPaymentsDialog::~TExPaymentsDialog() { SaveFormParams(this); }

zelmor::Currency TExPaymentsDialog::Summ(int n) const
{
    // A number outside the range gives a default Currency instead of indexing past the vector.
    return n >= FFirst && n <= FLast ? FSumms[n - FFirst] : zelmor::Currency();
}

QLineEdit* TExPaymentsDialog::Edit(int n) const { return n >= FFirst && n <= FLast ? FEdits[n - FFirst] : nullptr; }

void TExPaymentsDialog::UpdateValues()
{
    for (int n = FFirst; n <= FLast; ++n)
        FSumms[n - FFirst] = GetSumm(FEdits[n - FFirst]->text(), FieldCaption(FEdits[n - FFirst], QStringLiteral("Summ%1").arg(n)));
}

void TExPaymentsDialog::accept()
{
    // The dialog closes only when every edit parsed.
    if (Guarded(this, [this] { UpdateValues(); }))
        QDialog::accept();
}

TfmExPayments::TfmExPayments(QWidget* parent) : TExPaymentsDialog(QStringLiteral("fmExPayments"), 3, 13, parent) {}
TfmExPayments2::TfmExPayments2(QWidget* parent) : TExPaymentsDialog(QStringLiteral("fmExPayments2"), 5, 16, parent) {}

TfmExPayments* fmExPayments() { return g_exPayments; }
TfmExPayments2* fmExPayments2() { return g_exPayments2; }

void SetExPaymentsDialogs(TfmExPayments* a, TfmExPayments2* b)
{
    g_exPayments = a;
    g_exPayments2 = b;
}
