#pragma once

#include <QByteArray>
#include <QSharedMemory>
#include <QString>

// A named block of shared memory that either side may create first: setting the size or the
// name releases the block held and, once both are set, creates the block or opens the one that
// exists, for reading and writing. The name is a QSharedMemory key, so any program that opens
// the key with Qt finds the same block.
//
// Failures are kept as the component's messages ("TSharedmemory.create handle error",
// "Tfilemapping map view error", "TFilemapping unmapview error"), which its owner shows.
class TSharedMemory {
public:
    static constexpr char kCreateHandleError[] = "TSharedmemory.create handle error";
    static constexpr char kMapViewError[] = "Tfilemapping map view error";
    static constexpr char kUnmapViewError[] = "TFilemapping unmapview error";

    int BlockSize() const { return m_size; }
    void setBlockSize(int size);
    const QString& BlockName() const { return m_name; }
    void setBlockName(const QString& name);
    // Whether the block already existed when it was opened.
    bool BlockExists() const { return m_exists; }

    bool isOpen() const { return m_memory.isAttached(); }
    // The message of the last failure of opening or releasing; empty when both went well.
    const QString& error() const { return m_error; }
    // Why, in the system's words (for a line under the message).
    QString reason() const { return m_memory.errorString(); }

    // Copies `text`, cut to BlockSize() - 1 bytes, and a NUL into the block. The number of text
    // bytes copied; -1 without a block.
    int write(const QByteArray& text);
    // The block's text up to its first NUL (the whole block when it has none).
    QByteArray read();

private:
    void release();
    void open();

    QSharedMemory m_memory;
    int m_size = 0;
    QString m_name;
    bool m_exists = false;
    QString m_error;
};
