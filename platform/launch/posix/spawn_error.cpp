#include "platform/launch/posix/spawn_error.h"

#include <cerrno>

#include "platform/launch/launch.h"

namespace posbench::launch {

int SpawnErrorResult(int error) {
    switch (error) {
        case ENOENT:
        case ENAMETOOLONG:
        case ELOOP:
            return SE_ERR_FNF;
        case ENOTDIR:
            return SE_ERR_PNF;
        case ENOEXEC:
            return SE_ERR_BAD_FORMAT;
        case ENOMEM:
        case EAGAIN:
            return SE_ERR_OOM;
        default:
            return SE_ERR_ACCESSDENIED;
    }
}

}  // namespace posbench::launch
