#pragma once
// The files of an FN archive unloading (FNSaveArchive): ".crpt", the documents' TLV with a header,
// and ".txt", each document as text. The .crpt layout (all integers little-endian):
//   0   4  "CRPT"
//   4   1  format version, 1
//   5  16  FN serial, ASCII, padded with blanks
//  21   1  flags: bit 0 receipts with marking data only
//  22   4  count of documents
//  26   4  number of the first document, 30 4 number of the last one (0 and 0 when empty)
//  34      the documents, each: 4 number, 4 fiscal sign, 4 time (seconds since 1970 of the
//          register's wall clock), 2 document type, 4 TLV length, the TLV (the whole document)
//  end  4  CRC-32 (reflected, EDB88320h) of every byte before it
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>

namespace zelmor {

struct ArchiveDocument {
    quint32 number = 0;
    int type = 0;
    QDateTime time;
    quint32 fiscalSign = 0;
    QByteArray tlv; // the document's outer STLV
};

struct ArchiveFile {
    QString fnSerial;
    bool markingOnly = false;
    QVector<ArchiveDocument> documents;
};

// The document's number, time and fiscal sign from its TLV; nullopt when it does not parse.
std::optional<ArchiveDocument> archiveDocument(const QByteArray& tlv);
// A receipt (of any kind) that carries marking data: tag 1162 or a marking code (2000).
bool hasMarking(const ArchiveDocument& d);

QByteArray writeCrpt(const ArchiveFile& f);
QString archiveText(const ArchiveFile& f);
// Reads a .crpt back; nullopt, with the reason, for anything that is not one whole and intact.
std::optional<ArchiveFile> readCrpt(const QByteArray& data, QString* error = nullptr);

} // namespace zelmor
