#pragma once
// "Выберите тип работы": the job of this run. Showing it starts a job afresh: the collected data
// are cleared and the way back leads to the connect page.
#include "wizard/controller/controller.h"
#include "wizard/shell/parampage.h"

#include <optional>

class QLabel;
class QListWidget;

class TfmSelectWorkType : public TParamPage {
    Q_OBJECT
public:
    explicit TfmSelectWorkType(QWidget* parent = nullptr);
    void OnShow() override;
    void Next() override;

private:
    // Every job in sight, without an empty tail.
    void FitHeight();
    // The row of the job chosen last time, the first row when it is not offered.
    void SelectChosen();
    void ListJobs(bool ofdEnabled);

    QLabel* lblDevice;
    QListWidget* lbWorkType;
    QList<TWorkJob> FJobs;
    // Kept when the user comes back to the page: the job stays the one chosen.
    std::optional<TWorkJob> FChosen;
};
