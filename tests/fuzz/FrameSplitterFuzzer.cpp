// The frame splitter fed the input whole and in chunks (sizes taken from the input's first byte):
// both give the same frames, and every frame is one line's text, trimmed, within the bound.
#include <QByteArray>
#include <QList>

#include "FuzzCheck.h"
#include "wire/FrameSplitter.h"

namespace {

using kov::wire::FrameSplitter;
constexpr qsizetype kBound = 4096;

struct Split {
    QList<QByteArray> frames;
    bool tooLong = false;
};

// Takes every frame the bytes so far can give. NeedMore ends the loop; TooLong has to return by
// itself, and it leaves the frames found before it in the split.
void drain(FrameSplitter& splitter, Split& split) {
    for (FrameSplitter::Result r = splitter.next(); r.status != FrameSplitter::Status::NeedMore;
         r = splitter.next()) {
        if (r.status == FrameSplitter::Status::TooLong) {
            split.tooLong = true;
            return;
        }
        split.frames.append(r.frame);
    }
}

Split splitInChunks(QByteArrayView bytes, qsizetype chunk) {
    FrameSplitter splitter(kBound);
    Split split;
    // The last chunk is cut to what is left: 10 bytes in chunks of 4 go in as 4, 4 and 2. After a
    // TooLong nothing more is fed.
    for (qsizetype at = 0; at < bytes.size() && !split.tooLong; at += chunk) {
        splitter.append(bytes.sliced(at, qMin(chunk, bytes.size() - at)));
        drain(splitter, split);
    }
    return split;
}

bool isWhitespace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const Split whole = splitInChunks(bytes, qMax<qsizetype>(1, bytes.size()));
    // The first byte only picks the chunk size, from 1 to 17: 42 gives 42 % 17 = 8, so 9 bytes at
    // a time.
    const Split chunked = splitInChunks(bytes, 1 + data[0] % 17);
    kov::fuzz::require(whole.frames == chunked.frames && whole.tooLong == chunked.tooLong,
                       "chunking changes the frames");
    for (const QByteArray& frame : whole.frames) {
        kov::fuzz::require(!frame.isEmpty() && frame.size() <= kBound, "frame size");
        kov::fuzz::require(!frame.contains('\n'), "a frame holds a line feed");
        // front() and back() need a frame that is not empty, which the first check has already
        // made sure of.
        kov::fuzz::require(!isWhitespace(frame.front()) && !isWhitespace(frame.back()),
                           "a frame is not trimmed");
    }
    return 0;
}
