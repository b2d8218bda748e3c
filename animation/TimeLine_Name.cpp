#include "animation/TimeLine_Name.h"

const char* TimeLine_Name(int32_t)
{
    return "<undefined>";
}
