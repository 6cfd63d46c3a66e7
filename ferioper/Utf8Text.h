// Calendar files are UTF-8: the text of a file, with a leading byte order mark dropped, or its
// refusal naming the first line that is not UTF-8.
#pragma once

#include <QByteArray>
#include <QString>

class TFileReading;

namespace Utf8Text {

// An empty text when refused.
QString Decode(const QByteArray& bytes, TFileReading& reading);

}  // namespace Utf8Text
