/*
 * Registers the compiled-in resources on the first call; later calls do nothing.
 */
#include "platform/Resources.h"

#include <QtGlobal>

// Kept outside the namespace because Q_INIT_RESOURCE declares a global function in the enclosing
// scope.
static void initQuillcastResources()
{
    Q_INIT_RESOURCE(quillcast);
}

namespace quillcast {

void initResources()
{
    static const bool done = [] {
        initQuillcastResources();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace quillcast
