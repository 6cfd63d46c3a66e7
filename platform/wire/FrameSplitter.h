// Cuts a byte stream into JSON messages: one per line, or several sent back to back.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kov::wire {

// A message that starts with '{' or '[' ends at its matching bracket (brackets inside strings
// do not count) or at a line feed, whichever comes first; any other message ends at a line feed.
// A raw line feed is never valid inside JSON text, so ending there keeps one malformed line from
// swallowing the lines after it. Whitespace between messages is skipped. Frames are returned as
// found, not validated: a frame cut short by a line feed fails later, when it is decoded.
//
// A message longer than the bound (line feed excluded) is an error as soon as it is detected,
// even before its end has arrived; the splitter then stays in that state, since the stream can no
// longer be trusted to resynchronise.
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

private:
    enum class Shape { Bracketed, Line };

    bool startFrame();
    Result endFrame(qsizetype end, qsizetype resumeAt);
    bool scanBracketed(char c);
    void compact();

    qsizetype m_maxFrameBytes;
    QByteArray m_buffer;
    qsizetype m_pos = 0;     // next byte to scan
    qsizetype m_start = -1;  // start of the frame being scanned, -1 between frames
    Shape m_shape = Shape::Line;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    bool m_failed = false;
};

}  // namespace kov::wire
