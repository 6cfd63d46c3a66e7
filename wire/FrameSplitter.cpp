// Incremental scan: each byte is looked at once, however the stream is chunked.
#include "FrameSplitter.h"

#include <cstring>

namespace kov::wire {

namespace {

bool isJsonWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

FrameSplitter::FrameSplitter(qsizetype maxFrameBytes) : m_maxFrameBytes(maxFrameBytes) {}

void FrameSplitter::append(QByteArrayView bytes) {
    if (!m_failed) m_buffer.append(bytes);
}

FrameSplitter::Result FrameSplitter::next() {
    if (m_failed) return {Status::TooLong, {}};
    if (m_start < 0 && !startFrame()) {
        compact();
        return {Status::NeedMore, {}};
    }
    const char* const bytes = m_buffer.constData();
    const void* lineFeed = std::memchr(bytes + m_pos, '\n', size_t(m_buffer.size() - m_pos));
    if (!lineFeed) {
        m_pos = m_buffer.size();
        if (lineLength(m_pos) > m_maxFrameBytes) return tooLong();
        compact();
        return {Status::NeedMore, {}};
    }
    const qsizetype end = static_cast<const char*>(lineFeed) - bytes;
    if (lineLength(end) > m_maxFrameBytes) return tooLong();
    qsizetype length = end - m_start;
    while (length > 0 && isJsonWhitespace(bytes[m_start + length - 1])) --length;
    Result result{Status::Frame, m_buffer.mid(m_start, length)};
    m_pos = end + 1;
    m_start = -1;
    return result;
}

// Skips whitespace, blank lines included, up to the first byte of a frame; false when the buffer
// holds no such byte.
bool FrameSplitter::startFrame() {
    while (m_pos < m_buffer.size() && isJsonWhitespace(m_buffer.at(m_pos))) ++m_pos;
    if (m_pos == m_buffer.size()) return false;
    m_start = m_pos;
    return true;
}

// The length of the line from the frame's start to `end`, a carriage return before `end` not
// counted. Constant time, so that a line growing a byte at a time costs no more than its bytes.
qsizetype FrameSplitter::lineLength(qsizetype end) const {
    const bool carriageReturn = end > m_start && m_buffer.at(end - 1) == '\r';
    return end - m_start - (carriageReturn ? 1 : 0);
}

FrameSplitter::Result FrameSplitter::tooLong() {
    m_failed = true;
    m_buffer.clear();
    return {Status::TooLong, {}};
}

// Drops the bytes already handed out, keeping the frame in progress.
void FrameSplitter::compact() {
    const qsizetype keepFrom = m_start >= 0 ? m_start : m_pos;
    if (keepFrom == 0) return;
    m_buffer.remove(0, keepFrom);
    m_pos -= keepFrom;
    if (m_start >= 0) m_start = 0;
}

}  // namespace kov::wire
