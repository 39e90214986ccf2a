#pragma once
// The FN's archive of fiscal documents: a file of one line per document that only grows, and an
// index beside it (document number -> where its line starts, and the size of its TLV) so that a
// start reads neither the archive nor the documents it does not need. The index is rebuilt from
// the archive when it is missing or does not match it; it holds nothing the archive does not.
//
// The archive is the register's one commit point: the write that appends a command's documents
// carries, after them, the register's state as it stands with them (the next append drops it).
// A document is made when that write is on disk; a start whose state file counts fewer documents
// takes that state (see FiscalStorage::newerState).
//
// Each line carries a check of its own (vkkt/core/storage.h), verified whenever it is read; a
// line that fails it is never served. Lines written before lines carried the check are the first
// `unchecked` ones, as the state counts them.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace vkkt {

struct FnDocument;

// One archive line, with its check and newline (defined with the document, in fn.cpp).
QByteArray documentLine(const FnDocument& d);
// The document of a line's JSON (its check is the archive's business).
std::optional<FnDocument> documentFromLine(const QByteArray& line);

class FnArchive {
public:
    // The largest archive file and state record taken.
    static constexpr qint64 MaxFileBytes = 16LL << 30;
    static constexpr qint64 MaxStateBytes = 64LL << 20;

    FnArchive();
    ~FnArchive();
    FnArchive(const FnArchive&) = delete;
    FnArchive& operator=(const FnArchive&) = delete;

    // Empty, and nothing of it on disk yet.
    void clear();
    // The documents the state counts: the first `count` lines of the file, `bytes` long, the first
    // `unchecked` of them written before lines had checks. Empty when they are there; else why
    // not, naming the file.
    QString load(const QString& path, quint32 count, qint64 bytes, quint32 unchecked);
    // Appends (and syncs) the documents made since, with `state` after them; the index follows.
    bool write(const QString& path, const QByteArray& state = {});
    // The state record a write left after the counted documents: the last line past `bytes`,
    // when the lines before it are whole documents. Empty when there is none.
    static QByteArray stateAfter(const QString& path, qint64 bytes);

    quint32 size() const;
    bool isEmpty() const { return size() == 0; }
    enum class Read { Ok, Missing, Damaged };
    // Document n (from 1): read from the file when it is not at hand; nullptr when there is no
    // such document (Missing) or its line fails its check or does not read back (Damaged).
    const FnDocument* document(quint32 number, Read* why = nullptr) const;
    const FnDocument* last() const { return document(size()); }
    void append(const FnDocument& d);
    // The TLV size of document n, without reading it.
    qint64 tlvSize(quint32 number) const;

    quint32 committedCount() const;
    qint64 committedBytes() const;
    // The documents and bytes the archive will count once what is pending is written.
    quint32 countAfterWrite() const { return size(); }
    qint64 bytesAfterWrite() const;
    quint32 uncheckedCount() const;
    // Right after load(): whether the newest document's line carries its check.
    bool newestChecked() const;
    QString path() const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace vkkt
