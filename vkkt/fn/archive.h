#pragma once
// The FN's archive of fiscal documents: a file of one line per document that only grows, and an
// index beside it (document number -> where its line starts, and the size of its TLV) so that a
// start reads neither the archive nor the documents it does not need. The index is rebuilt from
// the archive when it is missing or does not match it; it holds nothing the archive does not.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace vkkt {

struct FnDocument;

// One archive line (defined with the document, in fn.cpp).
QByteArray documentLine(const FnDocument& d);
std::optional<FnDocument> documentFromLine(const QByteArray& line);

class FnArchive {
public:
    FnArchive();
    ~FnArchive();
    FnArchive(const FnArchive&) = delete;
    FnArchive& operator=(const FnArchive&) = delete;

    // Empty, and nothing of it on disk yet.
    void clear();
    // The documents the state counts: the first `count` lines of the file, `bytes` long. Empty
    // when they are there; else why not, naming the file.
    QString load(const QString& path, quint32 count, qint64 bytes);
    // Appends (and syncs) the documents made since; the index follows them.
    bool write(const QString& path);

    quint32 size() const;
    bool isEmpty() const { return size() == 0; }
    // Document n (from 1): read from the file when it is not at hand; nullptr when there is no
    // such document or its line does not read back.
    const FnDocument* document(quint32 number) const;
    const FnDocument* last() const { return document(size()); }
    void append(const FnDocument& d);
    // The TLV size of document n, without reading it.
    qint64 tlvSize(quint32 number) const;

    quint32 committedCount() const;
    qint64 committedBytes() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace vkkt
