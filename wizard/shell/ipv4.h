#pragma once
// A typed or announced IPv4 address: four decimal numbers 0..255, nothing else.
#include <QString>

#include <optional>

// "192.168.001.010 " -> "192.168.1.10"; nothing when the text is not four numbers 0..255.
std::optional<QString> NormalizeIPv4(const QString& text);
