/*
 * Gives each dataset state its enumerator's name as constant text, and "?" for a value outside the
 * enumeration.
 */
#include "DataTypes.h"

const char* StateName(TDataSetState state) {
    switch (state) {
        case TDataSetState::dsInactive:
            return "dsInactive";
        case TDataSetState::dsBrowse:
            return "dsBrowse";
        case TDataSetState::dsEdit:
            return "dsEdit";
        case TDataSetState::dsInsert:
            return "dsInsert";
    }
    return "?";
}
