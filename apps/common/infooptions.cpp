/*
 * Answers the help and version switches from the raw argument vector and prints the chosen text.
 */
#include "apps/common/infooptions.h"

#include <QTextStream>

#include <cstring>

InfoOption infoOption(int argc, char** argv)
{
    // Starts at 1 to skip the program name. The first match wins, so "--version --help" gives
    // Version.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return InfoOption::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return InfoOption::Version;
    }
    return InfoOption::None;
}

QString versionLine(const QString& program) { return program + u' ' + QStringLiteral(BRENTA_VERSION); }

int printInfo(InfoOption option, const QString& program, const QString& help)
{
    QTextStream out(stdout);
    out << (option == InfoOption::Version ? versionLine(program) : help) << '\n';
    return 0;
}
