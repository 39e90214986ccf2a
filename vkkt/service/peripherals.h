#pragma once
// What the register senses beside its commands: the receipt paper, the lid, the cash drawer, the
// receipt presenter (models with one), and the outcome of the last update of the marking-code
// check keys (model 254). The status commands report them; control hooks change them as a hand
// or the key service would.
#include "vkkt/core/device.h"

#include <QDateTime>

namespace vkkt {

class Peripherals : public DeviceModule {
public:
    // A drawer opened by its pulse is pushed shut by the cashier after this long.
    static constexpr qint64 DrawerOpenMs = 5000;

    QString key() const override { return QStringLiteral("peripherals"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;

    bool drawerOpen(const QDateTime& now) const;

    bool receiptPaper = true;
    bool lidOpen = false;
    QDateTime drawerOpened; // register clock; invalid: closed
    // UpdateKeysResultCode: 0 updated, 254 not needed, 255 no server, else an FN error code.
    int keysResult = 0;
    // UpdateKeysStatus (16 bits): bit 0 an update is needed, bit 1 urgently, bits 2 and up the
    // number of keys updated.
    int keysStatus = 0;

    // The presenter: a cut receipt enters its store (the entrance sensor); it is issued to the
    // exit, held in the store, or issued and held at the exit, where both sensors see it.
    bool presenterIn = false;
    bool presenterOut = false;
    bool screenOpen = true; // the shutter in front of the exit
    // Lines printed since the last cut (the IBM status reports the count).
    int linesSinceCut = 0;

    void linePrinted() { ++linesSinceCut; }
    void receiptCut(const ModelProfile& profile);
};

// The model's presenter (model parameters "Презентер" and its commands).
bool hasPresenter(const ModelProfile& profile);

void registerPeripheralCommands(Device& d);

// 0 when the printer can print, else the device's code (no paper, lid open). Handlers run under
// the device lock.
int printerReady(const Device& d);
// A handler that prints: refused before it starts when the printer cannot print.
Handler whenPrinterReady(Device& d, Handler h);

// Control hooks (tests, the server's console); they persist what they change.
void setReceiptPaper(Device& d, bool present);
void setLidOpen(Device& d, bool open);
void closeDrawer(Device& d);
void setKeyUpdate(Device& d, int result, int status);
// The customer takes the receipt at the presenter's exit.
void takeReceipt(Device& d);

} // namespace vkkt
