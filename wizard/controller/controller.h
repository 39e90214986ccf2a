#pragma once
// The wizard's navigation state and the registration record, one per process; pages reach the
// main window only through it.
#include "wizard/controller/flow.h"
#include "wizard/controller/regparams.h"

#include <QList>
#include <QString>

class QObject;
class TParamPage;
struct QMetaObject;

// What the main window offers the controller.
class IWizardShell {
public:
    virtual ~IWizardShell() = default;
    virtual void Next() = 0; // clicks "Далее >" when it is enabled
    virtual void Prev() = 0;
    virtual void Home() = 0;
    virtual void EnableNext(bool enable) = 0;
    virtual void EnablePrev(bool enable) = 0;
    virtual void EnableHome(bool enable) = 0;
    virtual void EnableSettings(bool enable) = 0;
    virtual TParamPage* FindPageByClass(const QMetaObject* cls) const = 0;
};

class TController {
public:
    // The page the forward step shows; set by GoOn from the flow table (any class in tests).
    const QMetaObject* NextPageClass = nullptr;
    TParamPage* CurrentPage = nullptr;
    bool IsOFDSettingMode = false;
    QString IP;
    bool DHCP = false;
    int TCPPort = 0;
    QString KKTName;
    QString KKTSN;
    bool Yur = false;
    bool IsRNDIS = false;
    int NetType = 0; // 0 Ethernet, 1 WiFi, 2 RNDIS
    bool IsComConnection = false;
    TRegParams RegParams;
    bool X5Mode = false;
    // The job chosen on the work-type page; none before.
    std::optional<TWorkJob> Job;

    // Without a main window these do nothing.
    void Next();
    void Prev();
    void Home();
    void EnableNext(bool enable);
    void EnablePrev(bool enable);
    void EnableHome(bool enable);
    void EnableSettings(bool enable);
    void ClearRegParams();
    // The wizard is connected to the register named so: when it is another one than before,
    // everything read from or entered for the previous one is forgotten.
    void SetDevice(const QString& name, const QString& serial);
    TParamPage* FindPageByClass(const QMetaObject* cls) const;
    // What the flow's rows look at.
    TFlowState FlowState() const { return {Job, X5Mode, IsOFDSettingMode}; }
    // The page decided `branch`: the flow names the following page in NextPageClass.
    void GoOn(const QObject* page, TBranch branch = TBranch::On);

    void SetShell(IWizardShell* shell) { FShell = shell; }
    IWizardShell* Shell() const { return FShell; }
    // Back to the state of a fresh start (tests).
    void Reset();

private:
    IWizardShell* FShell = nullptr;
};

TController& Controller();

// The jobs of the work-type page in its order; "Настройка связи с ОФД" only when the device has
// an OFD parameters table.
QList<TWorkJob> WorkJobs(bool ofdEnabled);
QString WorkJobText(TWorkJob job);
// Sets the job and its flags on the controller; the flow then knows the page that follows the
// work-type page.
void ApplyWorkJob(TController& c, TWorkJob job);
