// Days as CSV (RFC 4180): a header "data,descricao", then one record per day, the day as
// AAAA-MM-DD, fields quoted when they hold a comma, a quote or a line break, lines ended by CRLF,
// UTF-8; a description a spreadsheet would run as a formula gets a leading apostrophe. The reader
// takes what spreadsheets write too: LF line ends, a byte order mark, Windows-1252, ';' between
// fields, a first row naming the columns in any case with or without accents ("Data;Descrição")
// or no header, empty columns at the end of a record and records of separators only, the dates
// DateText::ParseWritten reads; it removes the writer's apostrophe, and puts a description's line
// breaks on one line.
#pragma once

#include <QByteArray>

#include "FileEntry.h"

namespace CsvFormat {

QByteArray Write(const TDayOffList& days);
TFileReading Read(const QByteArray& bytes);

}  // namespace CsvFormat
