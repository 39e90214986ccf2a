#pragma once
// The state of a local system service, behind a small interface: on Linux a systemd unit query;
// tests put their own in its place. Any failure counts as not installed (or stopped).
#include <QString>

enum class TServiceState { NotInstalled, Running, Stopped };

class TServiceQuery {
public:
    virtual ~TServiceQuery() = default;
    virtual TServiceState State(const QString& Name) = 0;
};

// The query in use: systemd's unless a test set another (nullptr restores systemd's).
TServiceQuery& ServiceQuery();
void SetServiceQuery(TServiceQuery* Query);
