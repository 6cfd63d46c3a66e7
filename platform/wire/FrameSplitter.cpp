// Incremental scan: each byte is looked at once, however the stream is chunked.
#include "FrameSplitter.h"

namespace kov::wire {

namespace {

bool isJsonWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The first position from `pos` holding a byte that ends or escapes a string, or a line feed.
qsizetype skipStringText(const char* bytes, qsizetype pos, qsizetype size) {
    while (pos < size && bytes[pos] != '"' && bytes[pos] != '\\' && bytes[pos] != '\n') ++pos;
    return pos;
}

}  // namespace

FrameSplitter::FrameSplitter(qsizetype maxFrameBytes) : m_maxFrameBytes(maxFrameBytes) {}

void FrameSplitter::append(QByteArrayView bytes) {
    m_buffer.append(bytes);
}

FrameSplitter::Result FrameSplitter::next() {
    if (m_failed) return {Status::TooLong, {}};
    if (m_start < 0 && !startFrame()) {
        compact();
        return {Status::NeedMore, {}};
    }
    const char* const bytes = m_buffer.constData();
    const qsizetype size = m_buffer.size();
    while (m_pos < size) {
        // Most bytes of a large answer lie inside strings: run to the next one that matters.
        if (m_inString && !m_escaped) m_pos = skipStringText(bytes, m_pos, size);
        if (m_pos == size) break;
        const char c = bytes[m_pos];
        if (c == '\n') return endFrame(m_pos, m_pos + 1);
        if (m_shape == Shape::Bracketed && scanBracketed(c)) return endFrame(m_pos + 1, m_pos + 1);
        ++m_pos;
    }
    if (m_pos - m_start > m_maxFrameBytes) {
        m_failed = true;
        return {Status::TooLong, {}};
    }
    compact();
    return {Status::NeedMore, {}};
}

// Skips whitespace up to the first byte of a frame; false when the buffer holds no such byte.
bool FrameSplitter::startFrame() {
    while (m_pos < m_buffer.size() && isJsonWhitespace(m_buffer.at(m_pos))) ++m_pos;
    if (m_pos == m_buffer.size()) return false;
    const char first = m_buffer.at(m_pos);
    m_start = m_pos;
    m_shape = (first == '{' || first == '[') ? Shape::Bracketed : Shape::Line;
    m_depth = 0;
    m_inString = false;
    m_escaped = false;
    return true;
}

FrameSplitter::Result FrameSplitter::endFrame(qsizetype end, qsizetype resumeAt) {
    qsizetype length = end - m_start;
    while (length > 0 && isJsonWhitespace(m_buffer.at(m_start + length - 1))) --length;
    if (length > m_maxFrameBytes) {
        m_failed = true;
        return {Status::TooLong, {}};
    }
    Result result{Status::Frame, m_buffer.mid(m_start, length)};
    m_pos = resumeAt;
    m_start = -1;
    return result;
}

// Feeds one byte of a bracketed frame; true when it closes the outermost bracket.
bool FrameSplitter::scanBracketed(char c) {
    if (m_inString) {
        if (m_escaped) {
            m_escaped = false;
        } else if (c == '\\') {
            m_escaped = true;
        } else if (c == '"') {
            m_inString = false;
        }
        return false;
    }
    switch (c) {
        case '"':
            m_inString = true;
            return false;
        case '{':
        case '[':
            ++m_depth;
            return false;
        case '}':
        case ']':
            return --m_depth == 0;
        default:
            return false;
    }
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
