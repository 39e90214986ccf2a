#pragma once
// --help and --version of the windowed programs, answered before any display is opened, so that
// both work over ssh and in scripts. Qt's own options (-platform, -style, ...) pass through.
#include <QString>

enum class InfoOption { None, Help, Version };

// The first --help/-h or --version among the arguments.
InfoOption infoOption(int argc, char** argv);
// "NAME VERSION" with the programs' one version.
QString versionLine(const QString& program);
// Prints the help or the version line to standard output; returns the exit status (0).
int printInfo(InfoOption option, const QString& program, const QString& help);
