#include "manager/tools/core/tsharedmemory.h"

#include "manager/tools/core/notification.h"

#include <algorithm>
#include <cstring>

void TSharedMemory::setBlockSize(int size) {
    release();
    m_size = size;
    open();
}

void TSharedMemory::setBlockName(const QString& name) {
    release();
    m_name = name;
    open();
}

void TSharedMemory::release() {
    m_error.clear();
    m_exists = false;
    if (m_memory.isAttached() && !m_memory.detach())
        m_error = QString::fromLatin1(kUnmapViewError);
}

void TSharedMemory::open() {
    if (m_size <= 0 || m_name.isEmpty() || !m_error.isEmpty())
        return;
    // Qt turns any key into a name of its own (a hash), so a path is as good a key as any.
    m_memory.setKey(handoff::userScoped(m_name));
    if (m_memory.create(m_size))
        return;
    if (m_memory.error() != QSharedMemory::AlreadyExists || !m_memory.attach()) {
        m_error = QString::fromLatin1(kCreateHandleError);
        return;
    }
    m_exists = true;
    // A block of that name made smaller by someone else cannot be mapped whole.
    if (m_memory.size() < m_size) {
        m_memory.detach();
        m_exists = false;
        m_error = QString::fromLatin1(kMapViewError);
    }
}

int TSharedMemory::write(const QByteArray& text) {
    if (!m_memory.isAttached())
        return -1;
    const int copied = int(std::min<qsizetype>(text.size(), m_size - 1));
    // The other side locks too; without the lock the copy still goes in, as it always did.
    const bool locked = m_memory.lock();
    char* block = static_cast<char*>(m_memory.data());
    std::memcpy(block, text.constData(), size_t(copied));
    block[copied] = '\0';
    if (locked)
        m_memory.unlock();
    return copied;
}

QByteArray TSharedMemory::read() {
    if (!m_memory.isAttached())
        return {};
    const bool locked = m_memory.lock();
    const auto* block = static_cast<const char*>(m_memory.constData());
    const qsizetype size = std::min<qsizetype>(m_memory.size(), m_size);
    const void* nul = std::memchr(block, '\0', size_t(size));
    QByteArray text(block, nul ? static_cast<const char*>(nul) - block : size);
    if (locked)
        m_memory.unlock();
    return text;
}
