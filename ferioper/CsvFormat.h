// Days as CSV (RFC 4180): a header "data,descricao", then one record per day, the day as
// AAAA-MM-DD, fields quoted when they hold a comma, a quote or a line break, lines ended by CRLF,
// UTF-8. The reader also takes LF line ends, a byte order mark, days as DD/MM/AAAA, a file
// without the header, and ';' between fields when the header has it ("data;descricao").
#pragma once

#include <QByteArray>

#include "FileEntry.h"

namespace CsvFormat {

QByteArray Write(const TDayOffList& days);
TFileReading Read(const QByteArray& bytes);

}  // namespace CsvFormat
