#pragma once
// A page of the wizard whose work comes with a later part of the program. It stands in the page
// table under its own class, so navigation by class already holds; it tells the user that the
// step is not available yet and does not go forward.
#include "wizard/shell/parampage.h"

class TPendingPage : public TParamPage {
    Q_OBJECT
public:
    explicit TPendingPage(const QString& caption, QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;
};
