#pragma once
// A search for a register on one serial port, run in the background.
#include <QList>
#include <QString>

struct TSearchParamsRec {
    int PortNumber = 0; // COM number
    int Baudrate = 0;   // bit/s; the found speed after a success
    int Timeout = 0;    // ms
};

struct TSearchState {
    bool Finished = false;
    bool Succeded = false;
    QString Text;
    int DeviceID = 0;
    bool Added = false; // the page has listed this result
};

class ISearchDevice {
public:
    virtual ~ISearchDevice() = default;
    virtual void Search() = 0;
    // Asks the search to end; returns at once.
    virtual void Stop() = 0;
    virtual void Added() = 0;
    virtual QString GetName() const = 0;
    virtual QString GetSerial() const = 0;
    virtual TSearchState GetState() const = 0;
    virtual TSearchParamsRec GetParams() const = 0;
    virtual void SetParams(const TSearchParamsRec& params) = 0;
    virtual QList<int> GetBaudrates() const = 0;
};
