// http-parser's callbacks hand pieces of the request line and header fields, possibly split
// across reads; they are gathered here. A request's end pauses the parser, so that the bytes
// after it stay in the buffer for the next call.
#include "net/HttpRequestParser.h"

namespace kov::appserver {

namespace {

HttpRequestParser& self(http_parser* parser) {
    return *static_cast<HttpRequestParser*>(parser->data);
}

}  // namespace

HttpRequestParser::HttpRequestParser(qsizetype maxHeaderBytes) : m_maxHeaderBytes(maxHeaderBytes) {
    http_parser_init(&m_parser, HTTP_REQUEST);
    // The callbacks are static, so this pointer is their only way back to the object; it would go
    // stale in a copy, hence the deleted copy operations.
    m_parser.data = this;
    http_parser_settings_init(&m_settings);
    m_settings.on_message_begin = &HttpRequestParser::onMessageBegin;
    m_settings.on_url = &HttpRequestParser::onUrl;
    m_settings.on_header_field = &HttpRequestParser::onHeaderField;
    m_settings.on_header_value = &HttpRequestParser::onHeaderValue;
    m_settings.on_headers_complete = &HttpRequestParser::onHeadersComplete;
    m_settings.on_message_complete = &HttpRequestParser::onMessageComplete;
}

// The second term covers the target, names and values already taken out of the buffer for an
// unfinished request; finishRequest() sets it back to zero.
qsizetype HttpRequestParser::bufferedBytes() const {
    return m_buffer.size() + m_headerBytes;
}

HttpRequestParser::Status HttpRequestParser::next() {
    // The specific status is returned once; after any failure, later calls get BadRequest.
    if (m_failed) return Status::BadRequest;
    while (!m_buffer.isEmpty()) {
        m_complete = false;
        const size_t used = http_parser_execute(&m_parser, &m_settings, m_buffer.constData(),
                                                size_t(m_buffer.size()));
        // With two pipelined requests of 40 bytes each in the buffer, the first call removes 40
        // and leaves 40 for the next.
        m_buffer.remove(0, qsizetype(used));
        const http_errno error = HTTP_PARSER_ERRNO(&m_parser);
        // Tested before the error code, because the pause set at a request's end also reads as an
        // error. Unless the pause is lifted here, the next execute would consume nothing.
        if (m_complete) {
            http_parser_pause(&m_parser, 0);
            return Status::Request;
        }
        if (error == HPE_OK) return Status::NeedMore;
        m_failed = true;
        if (m_bodyRefused) return Status::BodyRefused;
        // A callback that stops at our bound yields only a generic callback error, so the count
        // itself tells this case apart.
        if (error == HPE_HEADER_OVERFLOW || m_headerBytes > m_maxHeaderBytes)
            return Status::TooLarge;
        return Status::BadRequest;
    }
    return Status::NeedMore;
}

// Discards the previous request, so whoever holds the reference from request() must be done with
// it before next() parses further.
int HttpRequestParser::onMessageBegin(http_parser* parser) {
    HttpRequestParser& p = self(parser);
    p.m_request = HttpRequest{};
    p.m_target.clear();
    p.m_field.clear();
    p.m_lastWasValue = false;
    p.m_headerBytes = 0;
    p.m_inRequest = true;
    return 0;
}

int HttpRequestParser::onUrl(http_parser* parser, const char* at, size_t length) {
    HttpRequestParser& p = self(parser);
    p.m_headerBytes += qsizetype(length);
    // With a bound of 100, a total of 100 passes and 101 stops the parser.
    if (p.m_headerBytes > p.m_maxHeaderBytes) return 1;
    p.m_target.append(at, qsizetype(length));
    return 0;
}

int HttpRequestParser::onHeaderField(http_parser* parser, const char* at, size_t length) {
    HttpRequestParser& p = self(parser);
    p.m_headerBytes += qsizetype(length);
    if (p.m_headerBytes > p.m_maxHeaderBytes) return 1;
    // A name piece opens a new entry only after a value or at the first field; otherwise it
    // continues a split name: "Ho" then "st" gives "host".
    if (p.m_lastWasValue || p.m_request.headers.isEmpty()) {
        p.m_request.headers.append({QByteArray(), QByteArray()});
        p.m_lastWasValue = false;
    }
    p.m_request.headers.last().first.append(QByteArray(at, qsizetype(length)).toLower());
    return 0;
}

int HttpRequestParser::onHeaderValue(http_parser* parser, const char* at, size_t length) {
    HttpRequestParser& p = self(parser);
    p.m_headerBytes += qsizetype(length);
    if (p.m_headerBytes > p.m_maxHeaderBytes || p.m_request.headers.isEmpty()) return 1;
    p.m_request.headers.last().second.append(at, qsizetype(length));
    p.m_lastWasValue = true;
    return 0;
}

// The port serves reading requests only: a body, announced by its length or as chunks, ends the
// connection before a byte of it is taken.
int HttpRequestParser::onHeadersComplete(http_parser* parser) {
    HttpRequestParser& p = self(parser);
    const bool chunked = (parser->flags & F_CHUNKED) != 0;
    // ULLONG_MAX is the library's mark for no Content-Length. A length of 0 passes, 5 is refused.
    const bool sized = parser->content_length > 0 && parser->content_length != ULLONG_MAX;
    if (chunked || sized) {
        p.m_bodyRefused = true;
        // Must be negative: from this callback the library takes 1 to mean that no body follows,
        // not an error.
        return -1;
    }
    return 0;
}

int HttpRequestParser::onMessageComplete(http_parser* parser) {
    HttpRequestParser& p = self(parser);
    p.finishRequest();
    http_parser_pause(parser, 1);
    return 0;
}

void HttpRequestParser::finishRequest() {
    m_request.method = http_method_str(static_cast<http_method>(m_parser.method));
    // "/a?x=1#top" gives path "/a" and query "x=1".
    const qsizetype question = m_target.indexOf('?');
    m_request.path = question < 0 ? m_target : m_target.left(question);
    m_request.query = question < 0 ? QByteArray() : m_target.mid(question + 1);
    const qsizetype hash = m_request.query.indexOf('#');
    if (hash >= 0) m_request.query.truncate(hash);
    // Trimmed only now, since a value may have arrived in pieces whose edge spaces belong inside
    // it.
    for (auto& [name, value] : m_request.headers) value = value.trimmed();
    // After an upgrade request, the following bytes need not be HTTP, so the connection takes no
    // further request.
    m_keepAlive = http_should_keep_alive(&m_parser) != 0 && !m_parser.upgrade;
    m_headerBytes = 0;
    m_inRequest = false;
    m_complete = true;
}

}  // namespace kov::appserver
