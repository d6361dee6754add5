/*
 * Gives each need status the words shown for it, and an empty string for None.
 */
#include "NeedStatus.h"

const char* NeedStatusText(NeedStatus status) {
    switch (status) {
        case NeedStatus::New:
            return "NEW";
        case NeedStatus::NewBand:
            return "NEW BAND";
        case NeedStatus::NewMode:
            return "NEW MODE";
        case NeedStatus::NewSlot:
            return "NEW SLOT";
        case NeedStatus::Unconfirmed:
            return "UNCONF";
        case NeedStatus::Worked:
            return "WKD";
        case NeedStatus::None:
            break;
    }
    // None and any value outside the enumerators both give "".
    return "";
}
