#pragma once
#include <QByteArray>
#include <QString>

namespace vkkt {

// Replaces the file atomically: a crash leaves either the old or the new content, never a mix.
bool writeFileAtomic(const QString& path, const QByteArray& data);

} // namespace vkkt
