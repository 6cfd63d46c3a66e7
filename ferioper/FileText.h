// The text of a calendar file. iCalendar is UTF-8; a CSV is UTF-8 or, as a spreadsheet's default
// CSV on Windows, Windows-1252. A leading byte order mark is dropped.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class TFileReading;

namespace FileText {

QByteArray WithoutByteOrderMark(const QByteArray& bytes);

// The text of bytes that are UTF-8; nothing for bytes that are not.
std::optional<QString> Utf8(const QByteArray& bytes);

// What a spreadsheet wrote: UTF-8 when the whole file is; else read as Windows-1252, and the
// reading notes it for the summary. Refused when the file also has lines of UTF-8 text (two
// encodings mixed; the refusal names the first line that is not UTF-8) or bytes that Windows-1252
// leaves undefined (it names the line of the first). An empty text when refused.
QString Spreadsheet(const QByteArray& bytes, TFileReading& reading);

}  // namespace FileText
