#pragma once
// CP866 (the OEM code page of device texts and fixed file formats) and CP1251, by tables of
// our own that follow the standard mappings. Unmappable characters become '?'.
#include <QByteArray>
#include <QString>
#include <QStringView>

// A CP866 byte as the CP1251 byte of the same character; '?' for the 51 characters CP1251
// lacks (box drawing, shades, U+2219, U+221A, U+25A0).
char Char866To1251(char C);
QByteArray Str866To1251(const QByteArray& S);

// Every byte decodes. CP1251 0x98 is unassigned and decodes to U+0098, so that any byte
// string survives a decode and an encode unchanged.
QString Cp866ToUnicode(const QByteArray& S);
QString Cp1251ToUnicode(const QByteArray& S);

// One byte per character; a character the code page lacks (a surrogate pair counts as one)
// becomes '?'.
QByteArray UnicodeToCp866(QStringView S);
QByteArray UnicodeToCp1251(QStringView S);
