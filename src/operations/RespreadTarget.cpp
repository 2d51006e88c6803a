/*
 * Gives the ID of the edited asset row.
 */
#include "operations/RespreadTarget.h"

namespace vorn {

qint64 RespreadTarget::asset() const
{
    return editedAsset.integer(QStringLiteral("ID"));
}

} // namespace vorn
