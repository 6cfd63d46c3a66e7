// The HTTP/1.1 request side of one connection, parsed with Node's http-parser (Debian's
// libhttp-parser): bytes in, whole requests out, one at a time, so that pipelined requests wait
// in the buffer until the answer before them has gone.
#pragma once

#include <http_parser.h>

#include <QByteArray>
#include <optional>

#include "net/HttpRequest.h"

namespace kov::appserver {

class HttpRequestParser {
public:
    enum class Status {
        Request,      // request() holds the next one
        NeedMore,     // nothing complete yet
        BadRequest,   // 400: not HTTP
        TooLarge,     // 431: the request line and header fields passed the bound
        BodyRefused,  // 413: a request with a body
    };

    // `maxHeaderBytes`: what the request line and header fields of one request may hold.
    explicit HttpRequestParser(qsizetype maxHeaderBytes);
    HttpRequestParser(const HttpRequestParser&) = delete;
    HttpRequestParser& operator=(const HttpRequestParser&) = delete;

    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    // The next request from what has been appended. After anything but Request or NeedMore the
    // connection is to be answered and closed: nothing more is parsed.
    Status next();
    const HttpRequest& request() const { return m_request; }
    // Whether the connection may carry another request after the one just returned.
    bool keepAlive() const { return m_keepAlive; }
    // Bytes held: appended but not yet parsed, and the request being gathered.
    qsizetype bufferedBytes() const;
    // True between the first byte of a request and its end.
    bool inRequest() const { return m_inRequest; }

private:
    static int onMessageBegin(http_parser* parser);
    static int onUrl(http_parser* parser, const char* at, size_t length);
    static int onHeaderField(http_parser* parser, const char* at, size_t length);
    static int onHeaderValue(http_parser* parser, const char* at, size_t length);
    static int onHeadersComplete(http_parser* parser);
    static int onMessageComplete(http_parser* parser);
    void finishRequest();

    qsizetype m_maxHeaderBytes;
    http_parser m_parser;
    http_parser_settings m_settings;
    QByteArray m_buffer;
    HttpRequest m_request;
    QByteArray m_target;
    QByteArray m_field;
    bool m_lastWasValue = false;
    qsizetype m_headerBytes = 0;
    bool m_inRequest = false;
    bool m_bodyRefused = false;
    bool m_complete = false;
    bool m_failed = false;
    bool m_keepAlive = false;
};

}  // namespace kov::appserver
