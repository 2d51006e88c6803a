#pragma once

#include "ui/reports/DocumentDataDialog.h"

namespace vorn {

// "DOWÓD PRZYJĘCIA": the details of the acceptance document (F00019st).
class TfrmEdDaneOT : public DocumentDataDialog
{
    Q_OBJECT
public:
    TfrmEdDaneOT(const QString& assetName, const Row& details, UserMessages& messages,
                 QWidget* parent = nullptr);
};

} // namespace vorn
