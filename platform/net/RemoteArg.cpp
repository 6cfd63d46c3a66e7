/*
 * Encodes dates for the wire at creation; DateRef also keeps the address of the caller's variable,
 * which must outlive the argument.
 */
#include "RemoteArg.h"

#include "wire/DateParam.h"

using kov::wire::DateParam;

TRemoteArg TRemoteArg::Date(TDateTime date) {
    return TRemoteArg(DateParam::toJson(date, DateParam::Passing::ByValue), nullptr);
}

TRemoteArg TRemoteArg::DateRef(TDateTime& date) {
    return TRemoteArg(DateParam::toJson(date, DateParam::Passing::ByReference), &date);
}
