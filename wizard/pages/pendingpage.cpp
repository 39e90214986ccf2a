/*
 * Shows a centred, wrapped notice that the step is not available yet. Showing the page turns the
 * shared Next button off, and any Next that still arrives is refused with the same notice.
 */
#include "wizard/pages/pendingpage.h"
#include "wizard/controller/controller.h"
#include "wizard/shell/guard.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
const QString NotReady = QStringLiteral("Этот шаг мастера будет доступен в следующей версии программы.");
}

TPendingPage::TPendingPage(const QString& caption, QWidget* parent) : TParamPage(caption, parent)
{
    auto* label = new QLabel(NotReady, this);
    label->setObjectName(QStringLiteral("lblPending"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void TPendingPage::OnShow() { Controller().EnableNext(false); }

// Refuses instead of calling GoOn, so the wizard never moves forward from this page.
void TPendingPage::Next() { RaiseError(NotReady); }
