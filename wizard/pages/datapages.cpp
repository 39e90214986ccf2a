/*
 * Each showing of the job page clears the registration parameters and points PrevPage at the
 * owner's first page.
 */
#include "wizard/pages/datapages.h"
#include "wizard/controller/controller.h"

TfmSelectWorkType::TfmSelectWorkType(QWidget* parent) : TPendingPage(QStringLiteral("Выберите тип работы"), parent) {}

void TfmSelectWorkType::OnShow()
{
    TController& c = Controller();
    c.ClearRegParams();
    if (TParamPages* pages = Owner())
        PrevPage = pages->Item(0);
    TPendingPage::OnShow();
}
