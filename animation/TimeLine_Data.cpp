/*
 * The index goes unread, so negative ones also get null.
 */
#include "animation/TimeLine_Data.h"

CTimeLine* TimeLine_Data(int32_t)
{
    return nullptr;
}
