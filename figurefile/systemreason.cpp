#include "figurefile/systemreason.h"

#include <cstring>

std::string systemReason(int error)
{
    if (const char *description = strerrordesc_np(error))
        return description;
    return "system error " + std::to_string(error);
}
