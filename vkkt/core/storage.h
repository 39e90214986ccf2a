#pragma once
#include <QByteArray>
#include <QString>

namespace vkkt {

// Replaces the file atomically: a crash leaves either the old or the new content, never a mix.
bool writeFileAtomic(const QString& path, const QByteArray& data);

// Writes data at offset `at` of an append-only file, dropping whatever lies past `at` first (the
// torn tail of a command that did not complete). sync: on disk before it returns, as a fiscal
// document must be.
bool appendAt(const QString& path, qint64 at, const QByteArray& data, bool sync);

} // namespace vkkt
