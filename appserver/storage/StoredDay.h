// One day of an operator as a reading hands it over: its OLE day number and its description's
// UTF-8 bytes, viewed in the database's own buffer (valid until the visitor returns).
#pragma once

#include <string_view>

namespace kov::appserver {

struct StoredDay {
    int oleDay;
    std::string_view description;  // empty when NULL in the table
};

}  // namespace kov::appserver
