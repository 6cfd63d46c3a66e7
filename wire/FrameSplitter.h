// Cuts a byte stream into JSON Lines messages: one message per line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kov::wire {

// A frame is the text of one line, without its line feed and without the JSON whitespace around
// it (so "\r\n" ends a line too); a line holding only whitespace is no frame. Frames are returned
// as found, not validated: a line that is not exactly one JSON value (garbage after it, a second
// value, a value cut short) fails as a whole when it is decoded. A raw line feed is never valid
// inside JSON text, so a malformed line never swallows the lines after it.
//
// A line longer than the bound (whitespace before it and its "\n" or "\r\n" not counted) is an
// error as soon as it is detected, even before its line feed has arrived; the splitter then stays
// in that state, since the stream can no longer be trusted to resynchronise.
class FrameSplitter {
public:
    enum class Status { Frame, NeedMore, TooLong };
    struct Result {
        Status status;
        QByteArray frame;  // set for Status::Frame
    };

    explicit FrameSplitter(qsizetype maxFrameBytes);

    void append(QByteArrayView bytes);
    // Takes the next complete frame out of the buffer. Call until it stops returning Frame.
    Result next();
    // The memory its buffer takes: what has arrived and is not yet taken, and the room around it.
    qsizetype bufferedBytes() const { return m_buffer.capacity(); }

private:
    bool startFrame();
    qsizetype lineLength(qsizetype end) const;
    Result tooLong();
    void compact();

    qsizetype m_maxFrameBytes;
    QByteArray m_buffer;
    qsizetype m_pos = 0;     // next byte to scan
    qsizetype m_start = -1;  // start of the frame being scanned, -1 between frames
    bool m_failed = false;
};

}  // namespace kov::wire
