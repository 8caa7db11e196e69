/*
 * Creates the shared settings record on the first options() call.
 */
#include "editor/options.hpp"

namespace pelto {

Options& options() {
    static Options record;
    return record;
}

}  // namespace pelto
